// vellaro-cli convert: loads as "Charger" and writes as "Sauvegarder", so these
// cases reach the model reader and writer under the faults a teacher meets:
// odd files, closed folders, protected files, a full disk.

#include "lancecli.h"

#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <cmath>
#include <cstring>
#include <sys/stat.h>
#include <unistd.h>

namespace {

const QByteArray kTroisLignes = "0 6.0 3.5\n100 8.0 4.5\n6370 10.0 5.0\n";
const QByteArray kAncien = "ancien contenu";

struct Resultat {
    int code = -1;  // -1: crashed or hung
    QString erreur;
};

// Runs the command; `ordinaire` runs it as an ordinary user when the suite runs
// as root (CI does), since the superuser ignores file permissions.
Resultat lance(const QStringList& args, bool ordinaire = false)
{
    QProcess p;
    if (ordinaire && ::geteuid() == 0)
        p.start(QStringLiteral("setpriv"),
                QStringList{"--reuid=65534", "--regid=65534", "--clear-groups", VELLARO_CLI} + args);
    else
        p.start(QStringLiteral(VELLARO_CLI), args);
    Resultat r;
    if (!p.waitForFinished(20000)) {
        p.kill();
        p.waitForFinished();
        return r;
    }
    r.erreur = QString::fromUtf8(p.readAllStandardError());
    if (p.exitStatus() == QProcess::NormalExit)
        r.code = rapportSanitizer(r.erreur).isEmpty() ? p.exitCode() : kCodeRapportSanitizer;
    return r;
}

QByteArray contenu(const QString& nom)
{
    QFile f(nom);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<illisible>");
}

void ecrit(const QString& nom, const QByteArray& octets)
{
    QFile f(nom);
    QVERIFY(f.open(QIODevice::WriteOnly));
    QCOMPARE(f.write(octets), octets.size());
    QVERIFY(f.flush());
}

// A model and a folder "sorties" for out.sgv, inside a folder that a child
// run without the superuser's rights may enter.
struct DossierDeSortie {
    struct Chemins {
        QString modele, sorties, out;
    };
    QTemporaryDir dir;
    Chemins chemins{dir.filePath(QStringLiteral("m.txt")), dir.filePath(QStringLiteral("sorties")),
                    dir.filePath(QStringLiteral("sorties/out.sgv"))};
    bool pret = false;

    DossierDeSortie()
    {
        QFile f(chemins.modele);
        pret = QFile::setPermissions(dir.path(), QFileDevice::Permissions(0x7777))
               && f.open(QIODevice::WriteOnly) && f.write(kTroisLignes) == kTroisLignes.size()
               && f.flush() && QDir().mkpath(chemins.sorties);
    }
};

double echantillon(const QByteArray& table, int i)
{
    double v = NAN;
    if (table.size() >= 8 * (i + 1))
        std::memcpy(&v, table.constData() + 8 * i, 8);  // little-endian machine
    return v;
}

// Something the English system texts say and a French message never does.
bool toutEnFrancais(const QString& m)
{
    for (const char* mot : {"denied", "No such", "No space", "Permission", "Read-only", "error"})
        if (m.contains(QLatin1String(mot), Qt::CaseInsensitive))
            return false;
    return true;
}

} // namespace

class TstCliConvert : public QObject {
    Q_OBJECT
private slots:
    void conversion_data();
    void conversion();
    void arguments_data();
    void arguments();
    void droits_data();
    void droits();
    void disquePlein();
    void enPlace_data();
    void enPlace();
    void peripheriqueRefuse();
};

void TstCliConvert::conversion_data()
{
    // "<fifo>" a named pipe, "<zero>" a link to /dev/zero, "<dir>" a folder,
    // "<absent>" nothing.
    QTest::addColumn<QString>("nom");
    QTest::addColumn<QByteArray>("entree");
    QTest::addColumn<QString>("sortie");
    QTest::addColumn<int>("code");
    QTest::addColumn<QString>("message");
    QTest::addColumn<double>("premier");  // sample 0 written on success
    QTest::newRow("texte") << "m.txt" << kTroisLignes << "out.sgv" << 0 << "" << 6.0;
    QTest::newRow("texte avec marque UTF-8") << "m.txt" << QByteArray("\xEF\xBB\xBF") + kTroisLignes
                                             << "out.sgv" << 0 << "" << 6.0;
    QByteArray table;
    for (int i = 0; i < 251; ++i) {
        const double v = 5.0 + i / 100.0;
        table.append(reinterpret_cast<const char*>(&v), 8);
    }
    QTest::newRow("table") << "m.sgv" << table << "out.sgv" << 0 << "" << 5.0;
    QTest::newRow("UTF-16") << "m.txt" << QByteArray("\xFF\xFE" "0\0 \0" "6\0\n\0", 10)
                            << "out.sgv" << 1 << "UTF-16" << 0.0;
    QTest::newRow("tube") << "m.txt" << QByteArray("<fifo>") << "out.sgv" << 1
                          << "pas un fichier ordinaire" << 0.0;
    QTest::newRow("/dev/zero derrière un lien") << "m.sgv" << QByteArray("<zero>") << "out.sgv"
                                                << 1 << "pas un fichier ordinaire" << 0.0;
    QTest::newRow("dossier") << "m.txt" << QByteArray("<dir>") << "out.sgv" << 1 << "dossier" << 0.0;
    QTest::newRow("plus de 1 Mio") << "m.txt" << kTroisLignes + QByteArray(1 << 20, '#')
                                   << "out.sgv" << 1 << "1 Mio" << 0.0;
    QTest::newRow("absent") << "m.txt" << QByteArray("<absent>") << "out.sgv" << 1
                            << "n'existe pas" << 0.0;
    QTest::newRow("dossier de sortie absent") << "m.txt" << kTroisLignes << "nulle/part/out.sgv"
                                              << 1 << "le dossier n'existe pas" << 0.0;
}

void TstCliConvert::conversion()
{
    QFETCH(QString, nom);
    QFETCH(QByteArray, entree);
    QFETCH(QString, sortie);
    QFETCH(int, code);
    QFETCH(QString, message);
    QFETCH(double, premier);
    QTemporaryDir dir;
    const QString modele = dir.filePath(nom);
    const QString out = dir.filePath(sortie);
    if (entree == "<fifo>")
        QCOMPARE(::mkfifo(QFile::encodeName(modele).constData(), 0600), 0);
    else if (entree == "<zero>")
        QVERIFY(QFile::link(QStringLiteral("/dev/zero"), modele));
    else if (entree == "<dir>")
        QVERIFY(QDir().mkpath(modele));
    else if (entree != "<absent>")
        ecrit(modele, entree);
    if (!sortie.contains(u'/'))
        ecrit(out, kAncien);

    // A pipe with no writer would block a reader for ever: the timeout shows it.
    const Resultat r = lance({"convert", "--model", modele, "--out", out});
    QCOMPARE(r.code, code);
    if (code == 0) {
        const QByteArray ecrit = contenu(out);
        QCOMPARE(ecrit.size(), 2008);
        QCOMPARE(echantillon(ecrit, 0), premier);
        if (nom.endsWith(QStringLiteral(".sgv")))
            QCOMPARE(ecrit, entree);  // a table goes through bit for bit
        else
            QCOMPARE(echantillon(ecrit, 250), 10.0);
    } else {
        QVERIFY2(r.erreur.contains(message) && toutEnFrancais(r.erreur), qPrintable(r.erreur));
        if (!sortie.contains(u'/'))
            QCOMPARE(contenu(out), kAncien);
    }
}

void TstCliConvert::arguments_data()
{
    QTest::addColumn<QStringList>("args");
    QTest::newRow("sans --out") << QStringList{"convert", "--model", "exemple.txt"};
    QTest::newRow("sans --model") << QStringList{"convert", "--out", "x.sgv"};
    QTest::newRow("valeur manquante") << QStringList{"convert", "--model", "exemple.txt", "--out"};
    // "Charger" would read any other name as something else than a table.
    QTest::newRow("sortie .txt") << QStringList{"convert", "--model", "exemple.txt", "--out", "x.txt"};
    QTest::newRow("option inconnue")
        << QStringList{"convert", "--model", "exemple.txt", "--out", "x.sgv", "--vite"};
}

void TstCliConvert::arguments()
{
    QFETCH(QStringList, args);
    const Resultat r = lance(args);
    QCOMPARE(r.code, 2);
    QVERIFY(!QFile::exists(QStringLiteral("x.sgv")));
    QVERIFY(!QFile::exists(QStringLiteral("x.txt")));
}

void TstCliConvert::droits_data()
{
    QTest::addColumn<bool>("dossierOuvert");   // the output folder is writable
    QTest::addColumn<bool>("fichierOuvert");   // the old output file is writable
    QTest::addColumn<int>("code");
    QTest::addColumn<QString>("message");
    QTest::newRow("fichier protégé") << true << false << 1 << "le fichier est protégé en écriture";
    // No temporary file can be made beside it: it is written in place.
    QTest::newRow("dossier protégé, fichier ouvert") << false << true << 0 << "";
    QTest::newRow("tout protégé") << false << false << 1 << "le fichier est protégé en écriture";
    QTest::newRow("dossier fermé en lecture") << true << true << 1 << "accès refusé";
}

void TstCliConvert::droits()
{
    QFETCH(bool, dossierOuvert);
    QFETCH(bool, fichierOuvert);
    QFETCH(int, code);
    QFETCH(QString, message);
    if (QStandardPaths::findExecutable(QStringLiteral("setpriv")).isEmpty() && ::geteuid() == 0)
        QSKIP("setpriv is needed to drop the superuser's rights");
    const DossierDeSortie d;
    QVERIFY(d.pret);
    const auto& [modele, sorties, out] = d.chemins;
    ecrit(out, kAncien);
    const bool lectureFermee = QTest::currentDataTag() == QByteArray("dossier fermé en lecture");
    const QString lu = lectureFermee ? sorties + QStringLiteral("/m.txt") : modele;
    if (lectureFermee)
        QVERIFY(QFile::copy(modele, lu));
    const auto tous = [](bool ecriture) {
        QFileDevice::Permissions p = QFileDevice::ReadOwner | QFileDevice::ReadGroup
                                     | QFileDevice::ReadOther;
        if (ecriture)
            p |= QFileDevice::WriteOwner | QFileDevice::WriteGroup | QFileDevice::WriteOther;
        return p;
    };
    const auto exe = QFileDevice::ExeOwner | QFileDevice::ExeGroup | QFileDevice::ExeOther;
    QVERIFY(QFile::setPermissions(out, tous(fichierOuvert)));
    QVERIFY(QFile::setPermissions(sorties, lectureFermee ? QFileDevice::Permissions{}
                                                         : tous(dossierOuvert) | exe));
    const auto rouvre = qScopeGuard([&] { QFile::setPermissions(sorties, tous(true) | exe); });

    const Resultat r = lance({"convert", "--model", lu, "--out", lectureFermee ? modele + ".sgv" : out},
                             true);
    QCOMPARE(r.code, code);
    QVERIFY2(r.erreur.contains(message) && toutEnFrancais(r.erreur), qPrintable(r.erreur));
    QVERIFY(QFile::setPermissions(sorties, tous(true) | exe));
    const QByteArray apres = contenu(out);
    if (code == 0) {
        QCOMPARE(apres.size(), 2008);
        QCOMPARE(echantillon(apres, 0), 6.0);
    } else {
        QCOMPARE(apres, kAncien);
    }
}

void TstCliConvert::disquePlein()
{
    // A 64 KB tmpfs, filled up, in a private mount namespace (as root, or as
    // an ordinary user mapped to root where user namespaces are allowed), so
    // nothing outlives the test. The old file must come out intact.
    if (QStandardPaths::findExecutable(QStringLiteral("unshare")).isEmpty())
        QSKIP("unshare is not installed");
    QTemporaryDir dir;
    const QString disque = dir.filePath(QStringLiteral("disque"));
    const QString ancien = dir.filePath(QStringLiteral("ancien.sgv"));
    const QString modele = dir.filePath(QStringLiteral("m.txt"));
    QVERIFY(QDir().mkpath(disque));
    QByteArray table;
    for (int i = 0; i < 251; ++i) {
        const double v = 7.0;
        table.append(reinterpret_cast<const char*>(&v), 8);
    }
    ecrit(ancien, table);
    ecrit(modele, kTroisLignes);
    const QString script = QStringLiteral(
        "mount -t tmpfs -o size=64k vellaro \"$1\" || exit 77\n"
        "cp \"$2\" \"$1/m.sgv\" || exit 78\n"
        "cat /dev/zero > \"$1/plein\" 2>/dev/null\n"
        "\"$3\" convert --model \"$4\" --out \"$1/m.sgv\"\n"
        "echo \"code=$?\"\n"
        "cmp -s \"$2\" \"$1/m.sgv\" && echo intact\n"
        "echo \"fichiers=$(ls -A \"$1\" | wc -l)\"\n");
    QStringList args{"-m", "--propagation", "private"};
    if (::geteuid() != 0)
        args.prepend(QStringLiteral("-r"));
    args << "sh" << "-c" << script << "sh" << disque << ancien << VELLARO_CLI << modele;
    QProcess p;
    p.start(QStringLiteral("unshare"), args);
    QVERIFY(p.waitForFinished(30000));
    QCOMPARE(p.exitStatus(), QProcess::NormalExit);
    const QString sortie = QString::fromUtf8(p.readAllStandardOutput());
    const QString erreur = QString::fromUtf8(p.readAllStandardError());
    if (p.exitCode() == 77 || (p.exitCode() != 0 && sortie.isEmpty()))
        QSKIP(qPrintable(QStringLiteral("no private tmpfs here: ") + erreur));
    QVERIFY2(sortie.contains(QStringLiteral("code=1\n")), qPrintable(sortie + erreur));
    QVERIFY2(sortie.contains(QStringLiteral("intact\n")), qPrintable(sortie + erreur));
    QVERIFY2(sortie.contains(QStringLiteral("fichiers=2\n")), qPrintable(sortie));  // no leftover
    QVERIFY2(erreur.contains(QStringLiteral("le disque est plein")) && toutEnFrancais(erreur),
             qPrintable(erreur));
}

void TstCliConvert::enPlace_data()
{
    // A writable file in a folder closed to writing is rewritten in place.
    QTest::addColumn<QString>("cas");
    QTest::addColumn<QString>("message");
    // A file size limit cuts the write short, as a full disk does: the old
    // content, held in memory, goes back.
    QTest::newRow("écriture coupée")
        << "coupee" << " ; l'ancien contenu du fichier a été rétabli.";
    // Holding more than 64 MB to undo a failure is refused up front.
    QTest::newRow("ancien fichier de plus de 64 Mo") << "gros" << "de plus de 64 Mo";
}

void TstCliConvert::enPlace()
{
    QFETCH(QString, cas);
    QFETCH(QString, message);
    if (QStandardPaths::findExecutable(QStringLiteral("setpriv")).isEmpty() && ::geteuid() == 0)
        QSKIP("setpriv is needed to drop the superuser's rights");
    const DossierDeSortie d;
    QVERIFY(d.pret);
    const auto& [modele, sorties, out] = d.chemins;
    QByteArray ancien = kAncien;
    if (cas == QStringLiteral("gros")) {
        QFile f(out);
        QVERIFY(f.open(QIODevice::WriteOnly));
        QVERIFY(f.resize(64 * 1024 * 1024 + 1));  // sparse: costs no disk
    } else {
        ecrit(out, ancien);
    }
    QVERIFY(QFile::setPermissions(out, QFileDevice::Permissions(0x6666)));
    QVERIFY(QFile::setPermissions(sorties, QFileDevice::Permissions(0x5555)));
    const auto rouvre = qScopeGuard([&] { QFile::setPermissions(sorties, QFileDevice::Permissions(0x7777)); });

    QStringList commande{VELLARO_CLI, "convert", "--model", modele, "--out", out};
    if (::geteuid() == 0)
        commande = QStringList{"setpriv", "--reuid=65534", "--regid=65534", "--clear-groups"} + commande;
    // An ignored SIGXFSZ turns the limit into a short write instead of a kill.
    const QString limite = cas == QStringLiteral("coupee") ? QStringLiteral("trap '' XFSZ; ulimit -f 1; ")
                                                           : QString();
    QProcess p;
    p.start(QStringLiteral("sh"), QStringList{"-c", limite + QStringLiteral("exec \"$@\""), "sh"} + commande);
    QVERIFY(p.waitForFinished(20000));
    QCOMPARE(p.exitStatus(), QProcess::NormalExit);
    const QString erreur = QString::fromUtf8(p.readAllStandardError());
    QVERIFY2(rapportSanitizer(erreur).isEmpty(), qPrintable(erreur));
    QCOMPARE(p.exitCode(), 1);
    QVERIFY2(erreur.contains(message) && toutEnFrancais(erreur), qPrintable(erreur));
    if (cas == QStringLiteral("gros"))
        QCOMPARE(QFileInfo(out).size(), 64 * 1024 * 1024 + 1);
    else
        QCOMPARE(contenu(out), ancien);
}

void TstCliConvert::peripheriqueRefuse()
{
    // A device behind a .sgv name is refused before anything is written, in
    // French: /dev/full would swallow the table. The unprivileged short-write
    // case is enPlace's "écriture coupée" row.
    if (QStandardPaths::findExecutable(QStringLiteral("setpriv")).isEmpty() && ::geteuid() == 0)
        QSKIP("setpriv is needed to drop the superuser's rights");
    if (!QFileInfo::exists(QStringLiteral("/dev/full")))
        QSKIP("no /dev/full here");
    QTemporaryDir dir;
    QVERIFY(QFile::setPermissions(dir.path(), QFileDevice::Permissions(0x7755)));
    const QString modele = dir.filePath(QStringLiteral("m.txt"));
    ecrit(modele, kTroisLignes);
    QVERIFY(QFile::setPermissions(modele, QFileDevice::Permissions(0x4444)));
    const QString plein = dir.filePath(QStringLiteral("plein.sgv"));
    QVERIFY(QFile::link(QStringLiteral("/dev/full"), plein));
    const Resultat r = lance({"convert", "--model", modele, "--out", plein}, true);
    QCOMPARE(r.code, 1);
    QVERIFY2(r.erreur.contains(QStringLiteral("périphérique")) && toutEnFrancais(r.erreur),
             qPrintable(r.erreur));
}

QTEST_GUILESS_MAIN(TstCliConvert)
#include "tst_cliconvert.moc"
