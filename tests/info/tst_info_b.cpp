#include "app/application.h"
#include "ui/widgets/errorbox.h"
#include "ui/main/form1.h"
#include "ui/widgets/fenetres.h"
#include "core/info/illustration.h"
#include "ui/info/info_b.h"
#include "core/model/donnees.h"
#include "ui/widgets/imageview.h"

#include <QAction>
#include <QDir>
#include <QFile>
#include <QPlainTextEdit>
#include <QTemporaryDir>
#include <QTest>

class TestInfo_b : public QObject {
    Q_OBJECT
private:
    QStringList Erreurs;
    QString DossierDonnees;

private slots:
    void initTestCase()
    {
        DossierDonnees = QDir::currentPath();
        vellaro::setErreurHook([this](const QString& m) { Erreurs << m; });
    }
    void init()
    {
        Erreurs.clear();
        QDir::setCurrent(DossierDonnees);
        vellaro::fixeDossiersSecours(std::nullopt);
    }

    void pages_data()
    {
        QTest::addColumn<int>("page");
        QTest::addColumn<QString>("titre");
        QTest::newRow("0") << 0 << "ZONE D'OMBRE ET STRUCTURE DU GLOBE";
        QTest::newRow("1") << 1 << "LES RAIS SISMIQUES";
        QTest::newRow("2") << 2 << "LA RECHERCHE DU MOHO";
        QTest::newRow("3") << 3 << "LA LVZ";
        QTest::newRow("4") << 4 << "L'HODOCHRONE";
        QTest::newRow("5") << 5 << "LES ONDES S ET LE NOYAU LIQUIDE";
    }
    void pages()
    {
        QFETCH(int, page);
        QFETCH(QString, titre);
        TInfo_b w;
        QAction* items[] = {w.MPresentation, w.MRais, w.MMoho, w.MLVZ, w.MHodochrone, w.MOndesS};
        w.Affiche(page == 2 ? 0 : 2);
        items[page]->trigger();
        QVERIFY(w.Texte->toPlainText().startsWith(titre));
        // Accents come through as UTF-8.
        QVERIFY(w.Texte->toPlainText().contains(QStringLiteral("é")));
        QCOMPARE(w.Illustration->isHidden(), page != 2);
        QVERIFY(Erreurs.isEmpty());
        QCOMPARE(items[page]->data().toInt(), page);
    }

    void fenetre()
    {
        TInfo_b w;
        QCOMPARE(w.windowTitle(), QStringLiteral("Informations"));
        QCOMPARE(w.centralWidget()->minimumSize(), QSize(676, 439));
        QCOMPARE(w.pos(), QPoint(294, 146));
        QVERIFY(w.Texte->isReadOnly());
        QCOMPARE(w.MLVZ->iconText(), QStringLiteral("La LVZ"));
        w.Affiche(2);
        w.show();
        QCOMPARE(w.Illustration->height(), 210);
        QCOMPARE(w.Illustration->width(), w.centralWidget()->width());
        QCOMPARE(w.Illustration->y() + 210, w.centralWidget()->height());
    }

    void illustration()
    {
        const QImage image = vellaro::illustrationMoho();
        QCOMPARE(image.size(), QSize(499, 210));
        QCOMPARE(qRed(image.pixel(60, 56)), 255);  // the focus disc
        QCOMPARE(qGreen(image.pixel(60, 56)), 0);
        QVERIFY(qGray(image.pixel(300, 112)) < 80);  // the Moho line
        int sombres = 0;  // the formula's text
        for (int y = 146; y < 162; ++y)
            for (int x = 8; x < 300; ++x)
                sombres += qGray(image.pixel(x, y)) < 100;
        QVERIFY(sombres > 100);
    }

    void fichierAbsent()
    {
        QTemporaryDir dossier;
        QVERIFY(QFile::copy(DossierDonnees + "/info0.txt", dossier.filePath("info0.txt")));
        QDir::setCurrent(dossier.path());
        vellaro::fixeDossiersSecours(QStringList{});
        TInfo_b w;
        w.Affiche(0);
        QVERIFY(!w.Affiche(1));
        QCOMPARE(Erreurs.size(), 1);
        QVERIFY(Erreurs[0].contains(QStringLiteral("info1.txt")));
        QVERIFY(w.Texte->toPlainText().isEmpty());
        QVERIFY(!w.Affiche(2));
        QVERIFY(!w.Illustration->isHidden());
        QVERIFY(w.Affiche(0));
        QVERIFY(!w.Texte->toPlainText().isEmpty());

        // The teacher's set in the working folder is never completed from the shipped one...
        vellaro::fixeDossiersSecours(QStringList{DossierDonnees});
        Erreurs.clear();
        QVERIFY(!w.Affiche(3));
        QCOMPARE(Erreurs.size(), 1);
        // ...which serves whole when the working folder holds no text.
        QTemporaryDir vide;
        QDir::setCurrent(vide.path());
        Erreurs.clear();
        QVERIFY(w.Affiche(3));
        QVERIFY(w.Texte->toPlainText().startsWith(QStringLiteral("LA LVZ")));
        QVERIFY(Erreurs.isEmpty());
    }

    void depuisLaFenetrePrincipale()
    {
        vellaro::creerFenetres();
        TForm1* f = vellaro::fenetres().Form1;
        TInfo_b* info = vellaro::fenetres().Info_b;
        info->move(10, 10);
        info->Affiche(2);
        // The placement uses the heights of the moment (a first showing may change them).
        const QRect cadre = f->frameGeometry();
        const QPoint attendu(cadre.x() + f->globe->x() + f->globe->width() + 15,
                             cadre.y() + (cadre.height() - info->frameGeometry().height()) / 2);
        f->InformationsClick();
        QVERIFY(info->isVisible());
        QVERIFY(info->Illustration->isHidden());
        QVERIFY(info->Texte->toPlainText().startsWith(QStringLiteral("ZONE D'OMBRE")));
        QCOMPARE(info->frameGeometry().topLeft(), attendu);

        // A missing text: the window is moved but not shown.
        info->hide();
        QTemporaryDir vide;
        QDir::setCurrent(vide.path());
        vellaro::fixeDossiersSecours(QStringList{});
        info->move(10, 10);
        const int hauteur = info->frameGeometry().height();
        // Showing a window that is transient for the main window gave the
        // main window its frame: place from the frame it has now.
        const QRect cadreMaintenant = f->frameGeometry();
        f->InformationsClick();
        QCOMPARE(Erreurs.size(), 1);
        QVERIFY(!info->isVisible());
        QCOMPARE(info->frameGeometry().topLeft(),
                 QPoint(cadreMaintenant.x() + f->globe->x() + f->globe->width() + 15,
                        cadreMaintenant.y() + (cadreMaintenant.height() - hauteur) / 2));
        vellaro::detruireFenetres();
    }
};

QTEST_MAIN(TestInfo_b)
#include "tst_info_b.moc"
