/*
 * Checks where a data file is looked up: first in the current folder, then in two fallback folders
 * in their listed order. Before each case the three folders are rebuilt empty and the first is
 * made current; the case then puts small files in some of them and compares the path returned with
 * the expected place. The current folder and the fallback list belong to the whole process, so
 * they are set anew for each case and given up after it.
 */
#include "core/model/donnees.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

// Three folders stand for the working folder, the installed share/vellaro and the
// source tree's data/; each case puts the file in some of them.
class TestDonnees : public QObject {
    Q_OBJECT
private:
    QTemporaryDir Racine;
    QString DossierInitial;

    QString dossier(const QString& nom) const { return QDir(Racine.path()).filePath(nom); }

    // Makes the missing parent folders first, as modeles/ak135.tvel needs, and flushes so that a
    // failed write shows in the result and not at closing.
    static bool ecrit(const QString& chemin)
    {
        QDir().mkpath(QFileInfo(chemin).path());
        QFile f(chemin);
        return f.open(QIODevice::WriteOnly) && f.write("x") == 1 && f.flush();
    }

private slots:
    void initTestCase() { DossierInitial = QDir::currentPath(); }
    void init()
    {
        QVERIFY(Racine.isValid());
        // This removes the root too; the mkpath calls below make it again with its subfolders. A
        // file left by an earlier case would change the folder found.
        QDir(Racine.path()).removeRecursively();
        for (const char* d : {"travail", "installe", "source"})
            QVERIFY(QDir().mkpath(dossier(QString::fromLatin1(d))));
        QVERIFY(QDir::setCurrent(dossier("travail")));
        vellaro::fixeDossiersSecours(QStringList{dossier("installe"), dossier("source")});
    }
    void cleanup()
    {
        // travail must be left before the next init deletes it.
        QDir::setCurrent(DossierInitial);
        vellaro::fixeDossiersSecours(std::nullopt);
    }

    void ordre_data()
    {
        QTest::addColumn<QString>("relatif");
        QTest::addColumn<QStringList>("presents");
        QTest::addColumn<QString>("attendu");
        QTest::newRow("travail seul") << "info0.txt" << QStringList{"travail"} << "travail";
        QTest::newRow("travail avant installe")
            << "info0.txt" << QStringList{"travail", "installe", "source"} << "travail";
        QTest::newRow("installe") << "info2.txt" << QStringList{"installe", "source"} << "installe";
        QTest::newRow("source") << "info3.txt" << QStringList{"source"} << "source";
        QTest::newRow("sous-dossier installe")
            << "modeles/ak135.tvel" << QStringList{"installe"} << "installe";
        QTest::newRow("absent") << "info1.txt" << QStringList{} << "";
        // Here the file written is named autre. An empty name joined to a folder gives the folder
        // itself, which exists but must not be returned.
        QTest::newRow("nom vide") << "" << QStringList{"travail"} << "";
    }
    void ordre()
    {
        QFETCH(QString, relatif);
        QFETCH(QStringList, presents);
        QFETCH(QString, attendu);
        for (const QString& d : presents)
            QVERIFY(ecrit(QDir(dossier(d)).filePath(relatif.isEmpty() ? "autre" : relatif)));
        const QString chemin = vellaro::cheminDonnees(relatif);
        if (attendu.isEmpty()) {
            QVERIFY2(chemin.isEmpty(), qPrintable(chemin));
            return;
        }
        const QString voulu = QDir(dossier(attendu)).filePath(relatif);
        // Canonical paths are compared because the temporary folder may lie behind a symbolic
        // link. The wanted file exists, so its canonical path is not empty and a missing file
        // cannot match it.
        QCOMPARE(QFileInfo(chemin).canonicalFilePath(), QFileInfo(voulu).canonicalFilePath());
        // A bare "info0.txt" would resolve in the current folder and pass the comparison above, so
        // this check is what rules out a relative path.
        QVERIFY(QFileInfo(chemin).isAbsolute());
    }

    // A folder that bears the file's name is not the file.
    void dossierHomonyme()
    {
        QVERIFY(QDir().mkpath(dossier("travail/info0.txt")));
        QVERIFY(ecrit(dossier("source/info0.txt")));
        QCOMPARE(QFileInfo(vellaro::cheminDonnees("info0.txt")).canonicalFilePath(),
                 QFileInfo(dossier("source/info0.txt")).canonicalFilePath());
    }

    // One file of a set in the working folder makes it the folder of the whole set.
    void ensembleDUnSeulLieu()
    {
        const QStringList textes{"info0.txt", "info1.txt"};
        QVERIFY(ecrit(dossier("installe/info0.txt")));
        QVERIFY(ecrit(dossier("installe/info1.txt")));
        QCOMPARE(vellaro::dossierDonnees(textes), QFileInfo(dossier("installe")).canonicalFilePath());
        QVERIFY(ecrit(dossier("travail/info1.txt")));
        QCOMPARE(vellaro::dossierDonnees(textes), QFileInfo(dossier("travail")).canonicalFilePath());
        QVERIFY(vellaro::dossierDonnees({"info9.txt"}).isEmpty());
    }
};

QTEST_GUILESS_MAIN(TestDonnees)
#include "tst_donnees.moc"
