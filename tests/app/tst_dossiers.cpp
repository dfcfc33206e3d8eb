#include "ui/widgets/dossiers.h"
#include "ui/widgets/errorbox.h"
#include "ui/main/form1.h"
#include "ui/widgets/fenetres.h"
#include "app/application.h"

#include <QAbstractFileIconProvider>
#include <QDir>
#include <QFile>
#include <QListView>
#include <QSettings>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QUrl>

// The settings live in a temporary XDG_CONFIG_HOME (tests/support); Documents is
// pointed into a temporary folder through the user-dirs file found there.
class TestDossiers : public QObject {
    Q_OBJECT
private:
    QTemporaryDir Dossier;
    QString Documents;
    QString Configuration;

    QString chemin(const QString& nom) const { return QDir(Dossier.path()).filePath(nom); }

private slots:
    void initTestCase()
    {
        QVERIFY(Dossier.isValid());
        Configuration = qEnvironmentVariable("XDG_CONFIG_HOME");
        QVERIFY(!Configuration.isEmpty());
        QVERIFY(!Configuration.startsWith(QDir::homePath() + "/.config"));
        QVERIFY(QDir().mkpath(Configuration));
        Documents = chemin("Mes documents");
        QFile dirs(QDir(Configuration).filePath("user-dirs.dirs"));
        QVERIFY(dirs.open(QIODevice::WriteOnly | QIODevice::Text));
        QVERIFY(dirs.write(("XDG_DOCUMENTS_DIR=\"" + Documents + "\"\n").toUtf8()) > 0);
        QVERIFY(dirs.flush());
        dirs.close();
        vellaro::creerFenetres();
    }
    void cleanupTestCase() { vellaro::detruireFenetres(); }

    // Documents while it exists, else the home folder.
    // The type column of the file dialogs names folders in French.
    void typeDossierEnFrancais()
    {
        vellaro::prepareApplication(*qApp);
        QAbstractFileIconProvider icones;
        QCOMPARE(icones.type(QFileInfo(Dossier.path())), QStringLiteral("Dossier"));
    }

    void premiereOuverture()
    {
        QSettings(QStringLiteral("Vellaro"), QStringLiteral("vellaro")).clear();
        QCOMPARE(vellaro::dossierDialogue(), QDir::homePath());
        QVERIFY(QDir().mkpath(Documents));
        QCOMPARE(vellaro::dossierDialogue(), Documents);
    }

    // The folder of the last file chosen through "Sauvegarder" or "Charger" comes next,
    // also in a later run; a cancelled dialog keeps it.
    void dernierDossier()
    {
        TForm1* f = vellaro::fenetres().Form1;
        QStringList erreurs;
        const auto ancien = vellaro::setErreurHook([&](const QString& m) { erreurs << m; });
        QVERIFY(QDir().mkpath(chemin("eleve")));
        QVERIFY(QDir().mkpath(chemin("classe")));
        QString choix = chemin("eleve/modele.sgv");
        f->ChoixFichierSauver = [&] { return choix; };
        f->ChoixFichierCharger = [&] { return choix; };
        f->SauveModClick();
        QCOMPARE(vellaro::dossierDialogue(), chemin("eleve"));

        choix = chemin("classe/copie.sgv");
        QVERIFY(QFile::copy(chemin("eleve/modele.sgv"), choix));
        f->ChargerModClick();
        QCOMPARE(vellaro::dossierDialogue(), chemin("classe"));
        choix.clear();
        f->ChargerModClick();
        f->SauveModClick();
        QCOMPARE(vellaro::dossierDialogue(), chemin("classe"));
        // A shipped model (tests run in data/) does not become the next save's folder.
        choix = QDir::current().absoluteFilePath("exemple.sgv");
        f->ChargerModClick();
        QCOMPARE(vellaro::dossierDialogue(), chemin("classe"));
        QVERIFY(erreurs.isEmpty());

        // Kept in the settings file, not only in memory.
        QCOMPARE(QSettings(QStringLiteral("Vellaro"), QStringLiteral("vellaro"))
                     .value("dialogues/dernierDossier").toString(),
                 chemin("classe"));
        QVERIFY(QFile::exists(Configuration + "/Vellaro/vellaro.conf"));

        // Nor does one remembered by an earlier version.
        QSettings(QStringLiteral("Vellaro"), QStringLiteral("vellaro"))
            .setValue("dialogues/dernierDossier", QDir::currentPath());
        QCOMPARE(vellaro::dossierDialogue(), Documents);
        choix = chemin("classe/copie.sgv");
        f->ChargerModClick();

        // A folder removed since falls back to Documents.
        QVERIFY(QDir(chemin("classe")).removeRecursively());
        QCOMPARE(vellaro::dossierDialogue(), Documents);

        f->ChoixFichierSauver = nullptr;
        f->ChoixFichierCharger = nullptr;
        vellaro::setErreurHook(ancien);
    }

    // The real dialog opens there and offers the shipped models in its side bar.
    void dialogue()
    {
        vellaro::retientDossier(chemin("eleve/modele.sgv"));
        QFileDialog d;
        vellaro::prepareDialogue(d);
        QCOMPARE(d.directory().absolutePath(), chemin("eleve"));
        // Tests run in data/, which holds the sample models.
        const QUrl fournis = QUrl::fromLocalFile(QDir::current().canonicalPath());
        QVERIFY(d.sidebarUrls().contains(fournis));
        QVERIFY(d.sidebarUrls().contains(QUrl::fromLocalFile(Documents)));
        auto* barre = d.findChild<QListView*>(QStringLiteral("sidebar"));
        QVERIFY(barre);
        // The caption must outlive the dialog's own refresh of its folders once shown.
        d.show();
        const auto noms = [barre] {
            QStringList n;
            for (int i = 0; i < barre->model()->rowCount(); ++i)
                n << barre->model()->index(i, 0).data().toString();
            return n;
        };
        QTest::qWait(500);
        QVERIFY2(noms().contains(QStringLiteral("Modèles fournis")), qPrintable(noms().join(", ")));
    }
};

QTEST_MAIN(TestDossiers)
#include "tst_dossiers.moc"
