#include "app/application.h"
#include "ui/widgets/errorbox.h"
#include "ui/main/form1.h"
#include "ui/widgets/fenetres.h"
#include "core/model/donnees.h"

#include <QAction>
#include <QMenu>
#include <QScrollBar>
#include <QSpinBox>
#include <QtTest>

using namespace vellaro;

class TstModeleTerreFenetre : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase();
    void menuDesModelesDeLaTerre();
    void modeleDeLaCourbeExacte();
    void chargerOffreLesModelesDeLaTerre();

private:
    QStringList erreurs;
    static QAction* action(const QString& texte)
    {
        for (QAction* a : fenetres().Form1->ModelesTerre->actions())
            if (a->text() == texte)
                return a;
        return nullptr;
    }
};

void TstModeleTerreFenetre::initTestCase()
{
    prepareApplication(*qApp);
    creerFenetres();
    setErreurHook([this](const QString& m) { erreurs << m; });
    fenetres().Form1->ScrollBar1->setValue(20); // 41 rays keep the tracings short
    fenetres().Form1->VitTrace->setValue(1000);
}

void TstModeleTerreFenetre::cleanupTestCase()
{
    setErreurHook({});
    detruireFenetres();
}

void TstModeleTerreFenetre::menuDesModelesDeLaTerre()
{
    QCOMPARE(fenetres().Form1->ModelesTerre->title(), QStringLiteral("Modèles de la Terre"));
    QVERIFY(fenetres().Form1->ChoisirMod->actions().contains(fenetres().Form1->ModelesTerre->menuAction()));
    QStringList noms;
    for (QAction* a : fenetres().Form1->ModelesTerre->actions())
        noms << a->text();
    QCOMPARE(noms, (QStringList{"ak135", "iasp91", "PREM"}));
    QVERIFY(!cheminDonnees(QStringLiteral("modeles/prem.nd")).isEmpty());
    QVERIFY(cheminDonnees(QStringLiteral("modeles/absent.nd")).isEmpty());

    // One click loads the model into the entered row and traces it.
    fenetres().Form1->Modele = 0;
    fenetres().Form1->Trace.FlgRTr = false;
    action(QStringLiteral("PREM"))->trigger();
    QVERIFY(erreurs.isEmpty());
    QCOMPARE(fenetres().Form1->Modele, 1);
    QCOMPARE(float(fenetres().Form1->V[1][0]), 5.8f);
    // Sample 1 at Round(637 / 25) = 25 km, just below PREM's Moho at 24.4 km (rounded to 24).
    QVERIFY(fenetres().Form1->V[1][1] > 8.1 && fenetres().Form1->V[1][1] < 8.111);
    QVERIFY(fenetres().Form1->Trace.FlgRTr);
    QCOMPARE(int(fenetres().Form1->Trace.TempsParc.size()), 181);
}

void TstModeleTerreFenetre::modeleDeLaCourbeExacte()
{
    action(QStringLiteral("ak135"))->trigger();
    ModeleExact m = fenetres().Form1->modeleExactCourant();
    QCOMPARE(m.rayon, 6371.0);
    QCOMPARE(int(m.points.size()), 136);
    QCOMPARE(m.points[4].profondeur, 35.0); // full precision, not the sampled row

    // The reference row in use: its 251 samples.
    fenetres().Form1->ModusuClick();
    m = fenetres().Form1->modeleExactCourant();
    QCOMPARE(m.rayon, 6370.0);
    QCOMPARE(int(m.points.size()), 251);

    // Back to the entered row, still the Earth model.
    fenetres().Form1->ModUtiClick();
    QCOMPARE(int(fenetres().Form1->modeleExactCourant().points.size()), 136);

    // Entering a model rewrites row 1: the Earth model's points no longer apply.
    fenetres().Form1->DefModClick();
    fenetres().Form1->BOKModClick();
    m = fenetres().Form1->modeleExactCourant();
    QCOMPARE(int(m.points.size()), 251);
    QCOMPARE(m.points[0].celeriteP, fenetres().Form1->Celer0);
}

void TstModeleTerreFenetre::chargerOffreLesModelesDeLaTerre()
{
    const std::size_t avant = fenetres().Form1->modeles().Modeles.size();
    fenetres().Form1->ChoixFichierCharger = [] { return QStringLiteral("modeles/iasp91.tvel"); };
    fenetres().Form1->ChargerModClick();
    QCOMPARE(int(fenetres().Form1->modeleExactCourant().points.size()), 138);

    // A text model replaces it.
    fenetres().Form1->ChoixFichierCharger = [] { return QStringLiteral("exemple.txt"); };
    fenetres().Form1->ChargerModClick();
    QCOMPARE(int(fenetres().Form1->modeleExactCourant().points.size()), 251);
    fenetres().Form1->ChoixFichierCharger = {};
    QVERIFY(erreurs.isEmpty());

    // Both loads went into the program's store, which a new program starts afresh.
    QCOMPARE(fenetres().Form1->modeles().Modeles.size(), avant + 2);
    QCOMPARE(fenetres().Form1->modeles().courant().size(), std::size_t{10});
    detruireFenetres();
    creerFenetres();
    QCOMPARE(fenetres().Form1->modeles().Modeles.size(), std::size_t{2});
}

QTEST_MAIN(TstModeleTerreFenetre)
#include "tst_modeleterre_fenetre.moc"
