// Model files: the line parser, text and table readers, the writer, and the
// "Charger" / "Sauvegarder" commands of the main window.

#include "app/application.h"
#include "ui/widgets/errorbox.h"
#include "ui/main/form1.h"
#include "ui/widgets/fenetres.h"
#include "core/model/fichiers.h"
#include "core/model/modeles.h"
#include "core/model/reference.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QTest>
#include <bit>
#include <cmath>
#include <cstring>
#include <limits>
#include <csignal>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace vellaro;

namespace {

// A failed check here returns from this helper only: the test is marked as failed, but its caller
// goes on. The file is closed on return, so the data is complete for the reader that follows.
void ecrit(const QString& nom, const QByteArray& contenu)
{
    QFile f(nom);
    QVERIFY(f.open(QIODevice::WriteOnly));
    QCOMPARE(f.write(contenu), contenu.size());
}

// Builds the expected file content without the writer under test. The shifts give the low byte
// first whatever the machine: 1.0 is 0x3FF0000000000000 and becomes six zero bytes, then F0, then
// 3F.
QByteArray octetsTable(const TableV& t)
{
    QByteArray b;
    for (double v : t) {
        const auto bits = std::bit_cast<std::uint64_t>(v);
        for (int i = 0; i < 8; ++i)
            b.append(static_cast<char>((bits >> (8 * i)) & 0xFF));
    }
    return b;
}

// Compares memory, because == holds -0.0 equal to 0.0 and a NaN different from itself.
bool memesBits(const TableV& a, const TableV& b)
{
    return std::memcmp(a.data(), b.data(), sizeof(double) * a.size()) == 0;
}

TableV rempli(double v)
{
    TableV t;
    t.fill(v);
    return t;
}

// The store that the loads under test fill, as the application's would be.
MagasinModeles magasin;

// Puts the store back to its usual models, with the first one current. Tests count on this start:
// the next model loaded gets number 2 and brings the size to 3. The two tables filled on the way
// are dropped.
void reinitialiseModeles()
{
    TableV r, e;
    installeModelesUsuels(magasin, r, e, 119, 6.72);
}

const QByteArray kTroisLignes = "0 6.0 3.5\n100 8.0 4.5\n6370 10.0 5.0\n";

} // namespace

// Covers two ways into a row of 251 samples. A text model is parsed line by line, added to the
// store and then sampled into the row; a table is read as raw doubles. chargeFichierModele picks
// the way from the file extension, and the other functions are also called directly to test one
// stage alone. Each test row starts from a fresh store, but the temporary folder is shared.
class TstFichiers : public QObject {
    Q_OBJECT

    QTemporaryDir dossier;
    // Files stay in the folder until the object is destroyed, so names meant to be missing, such
    // as absent.txt, must not be written by another test.
    QString chemin(const QString& nom) const { return dossier.filePath(nom); }

private slots:
    void init() { reinitialiseModeles(); }
    // traduitChaine changes the default locale of the whole process; without this, later tests
    // would run under the last one it set.
    void cleanup() { QLocale::setDefault(QLocale::c()); }

    void traduitChaine_data();
    void traduitChaine();
    void modeleTexte_data();
    void modeleTexte();
    void deuxChargementsFontDeuxModeles();
    void extension_data();
    void extension();
    void allerRetourTableBitABit();
    void tableCourteOuLongue_data();
    void tableCourteOuLongue();
    void tableAdmise_data();
    void tableAdmise();
    void ecritureGardeLeMode();
    void ecritureCourte();
    void erreursDeChargement_data();
    void erreursDeChargement();
    void sauvegardeEchoueeGardeAncienFichier();
    void robustesseLecteurTexte_data();
    void robustesseLecteurTexte();
    void robustesseAleatoire();
    void commandesDeLaFenetre();
    void exemplesFournis();
};

void TstFichiers::traduitChaine_data()
{
    QTest::addColumn<QLocale>("locale");
    QTest::addColumn<QString>("ligne");
    QTest::addColumn<int>("prof");
    QTest::addColumn<float>("vitP");
    QTest::addColumn<float>("vitS");

    struct Cas {
        const char* nom;
        const char* ligne;
        int prof;
        float p, s;
    };
    // -1 means no value. A line without a readable Vp loses its depth as well, since it makes no
    // point; one without Vs keeps its point with VitS at -1. In "25.5 7.0 4.0" the depth is a
    // whole number and stops at 25, the 5 after the point is then taken as Vp, 7.0 as Vs, and 4.0
    // is left over.
    const Cas cas[] = {
        {"point", "0 6.74 3.72", 0, 6.74f, 3.72f},
        {"tabulations et virgules", "100\t8,05\t4,5", 100, 8.05f, 4.5f},
        {"sans Vs", "150 7.9", 150, 7.9f, -1},
        {"sans Vp", "200", -1, -1, -1},
        {"unite collee", "250 8.1km/s 4.4", -1, -1, 4.4f},
        {"points-virgules", "300;8.2;4.5", -1, -1, -1},
        {"profondeur decimale", "25.5 7.0 4.0", 25, 5.0f, 7.0f},
        {"deux separateurs", "12 1.2.3 4", -1, -1, 4},
        {"Vs illisible", "40 7,5 x", 40, 7.5f, -1},
        {"exposant", "60 1e1 2", 60, 10.0f, 2.0f},
        {"hors float", "70 1e60 3", -1, -1, 3.0f},
        {"profondeur maximale", "2147483647 9", 2147483647, 9.0f, -1},
        {"profondeur trop grande", "2147483648 9", -1, -1, -1},
        {"zeros en tete", "0000000000000000042 6", 42, 6.0f, -1},
        // A sign or a word before the digits belongs to the value: reading
        // the digits alone would give another number.
        {"Vp negative", "100 -5", -1, -1, -1},
        {"Vp avec plus", "100 +5 3", -1, -1, 3.0f},
        {"mot avant Vp", "200 nan 4.5", -1, -1, -1},
        {"Vs negative", "0 6 -3.5", 0, 6.0f, -1},
        {"mot avant Vs", "0 6 inf 3.5", 0, 6.0f, -1},
    };
    // Each line is read under both locales, because a comma and a point must both work as decimal
    // separator whatever the default locale is.
    for (const auto& [nomLocale, locale] :
         {std::pair{"fr", QLocale(QLocale::French)}, std::pair{"en", QLocale(QLocale::English)}})
        for (const Cas& c : cas)
            QTest::addRow("%s %s", nomLocale, c.nom)
                << locale << QString::fromLatin1(c.ligne) << c.prof << c.p << c.s;
}

void TstFichiers::traduitChaine()
{
    QFETCH(QLocale, locale);
    QFETCH(QString, ligne);
    QFETCH(int, prof);
    QFETCH(float, vitP);
    QFETCH(float, vitS);
    QLocale::setDefault(locale);
    // Starts at true so that the test also shows the flag being cleared for lines whose depth
    // fits.
    bool trop = true;
    const TCeler p = TraduitChaine(ligne, &trop);
    QCOMPARE(p.Prof, prof);
    // Without a depth there is no point, so the speeds are not compared for those rows.
    if (prof >= 0) {
        QCOMPARE(p.VitP, vitP);
        QCOMPARE(p.VitS, vitS);
    }
    // The flag singles out a depth beyond int: 2147483648 is one above the largest value, while
    // the other rows with depth -1 are merely unreadable and must leave it false.
    QCOMPARE(trop, ligne.startsWith(QStringLiteral("2147483648")));
}

void TstFichiers::modeleTexte_data()
{
    QTest::addColumn<QByteArray>("contenu");
    QTest::newRow("LF") << kTroisLignes;
    // The last line has no line end and must still give its point, or the model would stop at 100
    // km.
    QTest::newRow("CRLF sans fin de ligne")
        << QByteArray("0 6.0 3.5\r\n100 8.0 4.5\r\n6370 10.0 5.0");
    QTest::newRow("CR seuls") << QByteArray("0 6.0 3.5\r100 8.0 4.5\r6370 10.0 5.0\r");
    // Saved "as UTF-8" by some editors: the mark must not hide the first line.
    QTest::newRow("marque d'ordre UTF-8") << QByteArray("\xEF\xBB\xBF") + kTroisLignes;
    QTest::newRow("Vs nulle d'un liquide") << QByteArray("0 6.0 3.5\n100 8.0 0\n6370 10.0 0\n");
    // Three points stand among five lines that are not empty, which satisfies the rule that at
    // least half be points. Counting the five empty lines too would make it 3 of 10 and refuse the
    // file.
    QTest::newRow("en-tete, lignes vides, blancs")
        << QByteArray("Profondeur Vp Vs\n\n  0\t6,0\t3,5  \n\n# note\n100 8.0 4.5\n\n"
                      "6370 10.0 5.0\n\n\n");
}

void TstFichiers::modeleTexte()
{
    QFETCH(QByteArray, contenu);
    const QString nom = chemin(QStringLiteral("trois.txt"));
    ecrit(nom, contenu);
    TableV ligne = rempli(1.5);
    const ResultatFichier r = chargeFichierModele(magasin, nom, ligne);
    QVERIFY2(r.reussi, qPrintable(r.message));
    QCOMPARE(ligne[0], 6.0);
    // Sample i lies at i × 6370 / 250 km, so sample 2 is at 50.96, taken as 51. Between 6.0 at 0
    // km and 8.0 at 100 km this gives 6 + 2 × 51 / 100 = 7.02. The speeds are floats, hence the
    // cast: the double 7.02 differs by more than QCOMPARE tolerates.
    QCOMPARE(ligne[2], static_cast<double>(7.02f));  // 51 km
    QCOMPARE(ligne[250], 10.0);
    QCOMPARE(magasin.Modeles.size(), std::size_t{3});
    QCOMPARE(magasin.Modeles[2].size(), std::size_t{3});
    QCOMPARE(magasin.NumModeleCourant, 2);
}

void TstFichiers::deuxChargementsFontDeuxModeles()
{
    const QString a = chemin(QStringLiteral("a.txt"));
    const QString b = chemin(QStringLiteral("b.txt"));
    ecrit(a, kTroisLignes);
    ecrit(b, "0 5.0\n6370 5.0\n");
    TableV ligne{};
    QVERIFY(chargeFichierModele(magasin, a, ligne).reussi);
    QVERIFY(chargeFichierModele(magasin, b, ligne).reussi);
    QCOMPARE(magasin.Modeles.size(), std::size_t{4});
    QCOMPARE(magasin.Modeles[2].size(), std::size_t{3});
    QCOMPARE(magasin.Modeles[3].size(), std::size_t{2});
    QCOMPARE(magasin.NumModeleCourant, 3);
    // The second load must overwrite the whole row; a sample left from the first model would
    // differ from 5.
    QCOMPARE(ligne, rempli(5.0));
}

void TstFichiers::extension_data()
{
    QTest::addColumn<QString>("nom");
    QTest::addColumn<bool>("texte");
    QTest::newRow(".txt") << "m.txt" << true;
    QTest::newRow(".TXT") << "m.TXT" << true;
    QTest::newRow(".tXt") << "m.tXt" << true;
    QTest::newRow(".text") << "m.text" << false;
    QTest::newRow("sans extension") << "m" << false;
    QTest::newRow(".sgv") << "m.sgv" << false;
    QTest::newRow("txt dans le nom") << "txt.sgv" << false;
}

void TstFichiers::extension()
{
    QFETCH(QString, nom);
    QFETCH(bool, texte);
    QCOMPARE(estModeleTexte(nom), texte);
    // The same bytes read as a point list or as raw samples.
    const QString fichier = chemin(nom);
    // Six bytes are enough to tell the two readers apart: as text they make one valid point, as a
    // table they fall far short of 2008 bytes.
    ecrit(fichier, "0 6.0\n");
    TableV ligne{};
    const ResultatFichier r = chargeFichierModele(magasin, fichier, ligne);
    if (texte)
        QVERIFY(r.reussi && ligne[0] == 6.0);
    else
        QVERIFY2(r.message.contains(QStringLiteral("fichier incomplet (6 octets")), qPrintable(r.message));
}

void TstFichiers::allerRetourTableBitABit()
{
    // The fractions 1 / (i + 3) fill most mantissas to the last bit, so a value that passed
    // through float or decimal text would not come back the same.
    TableV t;
    for (int i = 0; i < kNbEchantillons; ++i)
        t[i] = 1.0 / (i + 3) + i;
    t[0] = 1.0;
    t[1] = -0.0;
    t[2] = std::numeric_limits<double>::denorm_min();
    t[3] = std::bit_cast<double>(std::uint64_t{0x7FF8000000000123});  // NaN with a payload
    t[4] = std::numeric_limits<double>::infinity();
    const QString nom = chemin(QStringLiteral("rt.sgv"));
    QVERIFY(ecritTable(nom, t).reussi);

    QFile f(nom);
    QVERIFY(f.open(QIODevice::ReadOnly));
    const QByteArray octets = f.readAll();
    // 251 samples of 8 bytes, with no header.
    QCOMPARE(octets.size(), 2008);
    QCOMPARE(octets.left(8), QByteArray::fromHex("000000000000f03f"));  // 1.0, low byte first
    QCOMPARE(octets, octetsTable(t));

    // The writer keeps any value bit for bit; the reader takes back only
    // speeds, and 0 (here -0), the undefined row's mark.
    TableV lue = rempli(9.0);
    QVERIFY(!litTable(nom, lue).reussi);
    // The three values the reader refuses give way to the lowest speed, the highest and an
    // ordinary one. The -0.0 in t[1] stays: it equals 0 and is admitted, and its sign bit must
    // survive the round trip.
    t[2] = 0.1;
    t[3] = 1000.0;
    t[4] = 1e-300 + 7.25;
    QVERIFY(ecritTable(nom, t).reussi);
    QVERIFY(litTable(nom, lue).reussi);
    QVERIFY(memesBits(lue, t));
}

void TstFichiers::tableCourteOuLongue_data()
{
    QTest::addColumn<int>("taille");
    QTest::newRow("exacte") << 2008;
    QTest::newRow("trop longue") << 3000;
}

void TstFichiers::tableCourteOuLongue()
{
    // Bytes past the 251 samples are ignored.
    QFETCH(int, taille);
    TableV t;
    for (int i = 0; i < kNbEchantillons; ++i)
        t[i] = 5.0 + i / 64.0;
    QByteArray octets = octetsTable(t);
    // Brings the content to 2008 + 992 = 3000 bytes, which left() then cuts to the size asked for.
    // Eight bytes 7F make a double near 1e306, so reading the tail as samples would end in a
    // refusal.
    octets.append(QByteArray(992, '\x7f'));
    const QString nom = chemin(QStringLiteral("long.sgv"));
    ecrit(nom, octets.left(taille));
    TableV lue = rempli(9.0);
    QVERIFY(litTable(nom, lue).reussi);
    QVERIFY(memesBits(lue, t));
}

void TstFichiers::tableAdmise_data()
{
    // An all-zero table is the undefined row, which the tracing replaces by
    // the reference; -1 is what an empty text model samples to.
    QTest::addColumn<double>("valeur");
    QTest::newRow("zéros") << 0.0;
    QTest::newRow("-1 partout") << -1.0;
    // The limit has to be compared as a double: 0.1f is slightly above 0.1 and would refuse this
    // table.
    QTest::newRow("bornes basses") << 0.1;
    QTest::newRow("bornes hautes") << 1000.0;
}

void TstFichiers::tableAdmise()
{
    QFETCH(double, valeur);
    const QString nom = chemin(QStringLiteral("admise.sgv"));
    ecrit(nom, octetsTable(rempli(valeur)));
    TableV lue = rempli(9.0);
    const ResultatFichier r = litTable(nom, lue);
    QVERIFY2(r.reussi, qPrintable(r.message));
    QCOMPARE(lue, rempli(valeur));
}

void TstFichiers::erreursDeChargement_data()
{
    QTest::addColumn<QString>("nom");
    // "<dir>" makes a folder, "<absent>" nothing, "<fifo>" a named pipe,
    // "<zero>" a link to /dev/zero, "<interdit>" a file in a folder closed to us.
    QTest::addColumn<QByteArray>("contenu");
    QTest::addColumn<QString>("raison");
    QTest::newRow("texte absent") << "absent.txt" << QByteArray("<absent>") << "n'existe pas";
    QTest::newRow("table absente") << "absente.sgv" << QByteArray("<absent>") << "n'existe pas";
    QTest::newRow("dossier .sgv") << "d.sgv" << QByteArray("<dir>") << "dossier";
    QTest::newRow("dossier .txt") << "d.txt" << QByteArray("<dir>") << "dossier";
    QTest::newRow("profondeur trop grande")
        << "prof.txt" << QByteArray("0 6.0\n99999999999999999999 7.0\n100 8.0\n")
        << "ligne 2 dépasse";
    // Neither line is a point, so the rule of half would fail as well; the message must give the
    // plainer reason.
    QTest::newRow("aucun point") << "vide.txt" << QByteArray("Profondeur Vp Vs\n200\n")
                                 << "aucun point";
    QTest::newRow("fichier vide") << "rien.txt" << QByteArray() << "aucun point";
    // Reading these would block the window, or never end.
    QTest::newRow("tube .txt") << "tube.txt" << QByteArray("<fifo>") << "pas un fichier ordinaire";
    QTest::newRow("tube .sgv") << "tube.sgv" << QByteArray("<fifo>") << "pas un fichier ordinaire";
    QTest::newRow("/dev/zero .txt") << "zero.txt" << QByteArray("<zero>") << "pas un fichier ordinaire";
    QTest::newRow("/dev/zero .sgv") << "zero.sgv" << QByteArray("<zero>") << "pas un fichier ordinaire";
    // The six bytes of the first line put the file just over 1,048,576 bytes.
    QTest::newRow("plus de 1 Mio")
        << "gros.txt" << QByteArray("0 6.0\n").append(QByteArray(1 << 20, ' ')) << "1 Mio";
    // What a QString holds, on a little-endian machine, behind its mark.
    const QString utf16 = QStringLiteral("\uFEFF0 6.0\n100 8.0\n");
    QTest::newRow("UTF-16 LE") << "utf16.txt"
                               << QByteArray(reinterpret_cast<const char*>(utf16.utf16()), 2 * utf16.size())
                               << "UTF-16";
    QTest::newRow("UTF-16 BE") << "utf16be.txt" << QByteArray("\xFE\xFF\0000\0 \0006") << "UTF-16";
    // Without a mark, the zero bytes give the encoding away.
    QTest::newRow("UTF-16 LE sans marque")
        << "utf16sm.txt" << QByteArray("0\0 \0\x36\0.\0\x30\0\n\0", 12) << "UTF-16";
    // The length is passed because the text begins with a zero byte, which would otherwise end it
    // at once.
    QTest::newRow("UTF-16 BE sans marque")
        << "utf16bsm.txt" << QByteArray("\0\x30\0 \0\x36\0.", 8) << "UTF-16";
    // This mark, FF FE 00 00, begins with the UTF-16 LE mark FF FE, so the longer one has to be
    // tried first.
    QTest::newRow("UTF-32 LE") << "utf32.txt"
                               << QByteArray("\xFF\xFE\0\0\x30\0\0\0 \0\0\0", 12) << "UTF-32";
    QTest::newRow("UTF-32 LE sans marque")
        << "utf32sm.txt" << QByteArray("\x30\0\0\0 \0\0\0\x36\0\0\0", 12) << "UTF-32";
    QTest::newRow("dossier interdit .txt") << "interdit.txt" << QByteArray("<interdit>")
                                           << "accès refusé";
    QTest::newRow("dossier interdit .tvel") << "interdit.tvel" << QByteArray("<interdit>")
                                            << "accès refusé";
    // A cut table would be traced as a model made of its last value.
    QTest::newRow("table vide") << "vide.sgv" << QByteArray() << "fichier incomplet (0 octet au lieu de 2008)";
    // The message agrees in number as French does: 0 and 1 take the singular "octet", 2007 the
    // plural.
    QTest::newRow("table d'un octet") << "un.sgv" << QByteArray("\x40") << "fichier incomplet (1 octet au lieu de 2008)";
    QTest::newRow("table coupée") << "coupee.sgv" << octetsTable(rempli(6.0)).left(2007)
                                  << "fichier incomplet (2007 octets au lieu de 2008)";
    // Speeds that stall or overflow the engines.
    const auto tableAvec = [](int i, double v) {
        // One bad sample among 250 good ones: the message has to find it and name its place.
        TableV t = rempli(6.0);
        t[i] = v;
        return octetsTable(t);
    };
    // Sample 3 lies at 3 × 25.48 = 76.44 km, shown as 76.
    QTest::newRow("table infime") << "infime.sgv" << tableAvec(3, 5e-324)
                                  << "échantillon 3 (profondeur 76 km), la célérité P vaut";
    QTest::newRow("table NaN") << "nan.sgv" << tableAvec(250, std::nan(""))
                               << "échantillon 250 (profondeur 6370 km), la célérité P n'est pas un nombre fini";
    QTest::newRow("table 1e308") << "grand.sgv" << tableAvec(0, 1e308) << "échantillon 0";
    QTest::newRow("texte Vp nulle") << "nulle.txt" << QByteArray("# modèle\n0 6.0\n100 0\n")
                                    << "ligne 3, la célérité P vaut 0 km/s, hors des valeurs possibles "
                                       "(0,1 à 1000 km/s)";
    QTest::newRow("texte Vp démesurée") << "vite.txt" << QByteArray("0 6.0\n100 1002887\n")
                                        << "ligne 2, la célérité P vaut";
    QTest::newRow("texte Vs démesurée") << "vs.txt" << QByteArray("0 6.0 3\r\n100 8 1001\r\n")
                                        << "ligne 2, la célérité S vaut 1001 km/s";
    // Not a model: a binary file, and a text whose lines are mostly not points.
    QByteArray aleatoire(512 * 1024, '\0');
    // The fixed seed gives the same bytes on each run. 512 KiB stays below the 1 MiB limit, so the
    // content and not the size must cause the refusal.
    QRandomGenerator gen(3);
    for (char& c : aleatoire)
        c = static_cast<char>(gen.bounded(256));
    QTest::newRow("octets aléatoires") << "hasard.txt" << aleatoire << "ce n'est pas un fichier texte";
    QTest::newRow("octet nul") << "nul.txt" << QByteArray("0 6.0\n\0\n100 8.0\n", 15)
                               << "ce n'est pas un fichier texte";
    // "3 pages" opens with a depth but has no readable speed, so only "0 6.0" counts as a point.
    QTest::newRow("surtout autre chose") << "lettre.txt"
                                         << QByteArray("Cher collègue,\n0 6.0\n3 pages\nBien à vous\n")
                                         << "moins de la moitié de ses lignes (1 sur 4)";
}

void TstFichiers::erreursDeChargement()
{
    QFETCH(QString, nom);
    QFETCH(QByteArray, contenu);
    QFETCH(QString, raison);
    QString fichier = chemin(nom);
    const QString ferme = chemin(QStringLiteral("ferme"));
    // Runs on every way out, a failed check or a skip included. Without it the second row for a
    // closed folder could not write its file, and the temporary folder could not be emptied.
    const auto rouvre = qScopeGuard([&] {
        QFile::setPermissions(ferme, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    });
    if (contenu == "<dir>") {
        QVERIFY(QDir().mkpath(fichier));
    } else if (contenu == "<fifo>") {
        // Opening a pipe for reading waits for a writer, and there is none here; the loader must
        // look at the kind of file before it opens it.
        QCOMPARE(::mkfifo(QFile::encodeName(fichier).constData(), 0600), 0);
    } else if (contenu == "<zero>") {
        QVERIFY(QFile::link(QStringLiteral("/dev/zero"), fichier));
    } else if (contenu == "<interdit>") {
        // The superuser enters any folder; the command-line test covers it.
        if (::geteuid() == 0)
            QSKIP("root enters every folder");
        QVERIFY(QDir().mkpath(ferme));
        fichier = ferme + QStringLiteral("/") + nom;
        // Has to be written before the folder is closed. With no permission left on the folder,
        // even asking whether the file exists fails, and this must not be reported as a missing
        // file.
        ecrit(fichier, kTroisLignes);
        QVERIFY(QFile::setPermissions(ferme, {}));
    } else if (contenu != "<absent>") {
        ecrit(fichier, contenu);
    }
    TableV ligne = rempli(1.5);
    const ResultatFichier r = chargeFichierModele(magasin, fichier, ligne);
    QVERIFY(!r.reussi);
    QVERIFY2(r.message.contains(nom) && r.message.contains(raison), qPrintable(r.message));
    // A refused file must not touch the row, not even the samples that come before the bad one.
    QCOMPARE(ligne, rempli(1.5));
    // The messages are in French, so no system text such as "Permission denied" or "No such file"
    // may slip into them.
    QVERIFY2(!r.message.contains(QStringLiteral("denied")) && !r.message.contains(QStringLiteral("No ")),
             qPrintable(r.message));
    // An empty model is still a completed read; a failed read leaves the number.
    QCOMPARE(magasin.NumModeleCourant, raison == QStringLiteral("aucun point") ? 2 : 0);
}

void TstFichiers::sauvegardeEchoueeGardeAncienFichier()
{
    // The name fits, but the temporary name beside it does not: the write
    // fails at its very end, after the data went out.
    QVERIFY(QDir().mkpath(chemin(QStringLiteral("sauvegarde"))));
    // The name has 246 + 4 = 250 bytes, under the usual limit of 255; a temporary name that adds
    // six or more goes past it.
    const QString nom = chemin(QStringLiteral("sauvegarde/") + QString(246, u'a') + QStringLiteral(".sgv"));
    ecrit(nom, "ancien");
    const ResultatFichier r = ecritTable(nom, rempli(6.0));
    QVERIFY(!r.reussi);
    QVERIFY2(r.message.contains(QStringLiteral("aaaa.sgv")), qPrintable(r.message));
    QFile f(nom);
    QVERIFY(f.open(QIODevice::ReadOnly));
    QCOMPARE(f.readAll(), QByteArray("ancien"));
    // Only the old file may be there: a failed write leaves no temporary file beside it.
    QCOMPARE(QDir(chemin(QStringLiteral("sauvegarde"))).entryList(QDir::Files).size(), 1);

    // The folder nulle does not exist, and the writer reports this instead of making it.
    const ResultatFichier sansDossier =
        ecritTable(chemin(QStringLiteral("nulle/part.sgv")), rempli(6.0));
    QVERIFY(!sansDossier.reussi);
    QVERIFY2(sansDossier.message.contains(QStringLiteral("part.sgv")), qPrintable(sansDossier.message));
}

void TstFichiers::ecritureGardeLeMode()
{
    // As root a protected file can be replaced: it must stay protected.
    const auto modes = ::geteuid() == 0 ? QList<int>{0640, 0444} : QList<int>{0640};
    for (const int mode : modes) {
        // The mode is put in the name in octal, as in mode640.sgv, so each pass has its own file.
        const QString nom = chemin(QStringLiteral("mode%1.sgv").arg(mode, 0, 8));
        ecrit(nom, "ancien");
        // Set explicitly, because the mode of a newly made file depends on the process's umask.
        QCOMPARE(::chmod(QFile::encodeName(nom).constData(), mode), 0);
        const ResultatFichier r = ecritTable(nom, rempli(6.0));
        QVERIFY2(r.reussi, qPrintable(r.message));
        struct stat etat {};
        QCOMPARE(::stat(QFile::encodeName(nom).constData(), &etat), 0);
        // The mask drops the file type and keeps the permission bits. A writer that replaces the
        // file by a new one has to carry the mode over, or the new file gets the default.
        QCOMPARE(int(etat.st_mode & 07777), mode);
        QCOMPARE(QFileInfo(nom).size(), 2008);
    }
}

void TstFichiers::ecritureCourte()
{
    // A file size limit makes the system write part of the data and then stop,
    // as a nearly full disk does, without reaching for root or a real disk.
    const QString nom = chemin(QStringLiteral("court.sgv"));
    ecrit(nom, "ancien");
    rlimit avant {};
    QCOMPARE(::getrlimit(RLIMIT_FSIZE, &avant), 0);
    // By default this signal ends the process when a write passes the limit; once it is ignored,
    // the write returns an error that the writer can report.
    const auto signalAvant = std::signal(SIGXFSZ, SIG_IGN);
    rlimit limite = avant;
    // Only the soft limit goes down, so an ordinary user may raise it again. 1000 bytes hold less
    // than half of the 2008 to be written.
    limite.rlim_cur = 1000;
    QCOMPARE(::setrlimit(RLIMIT_FSIZE, &limite), 0);
    const ResultatFichier r = ecritTable(nom, rempli(6.0));
    ::setrlimit(RLIMIT_FSIZE, &avant);
    // Limit and signal are put back before the first check: a failing check returns at once, and
    // the tests after it would be held to 1000 bytes a file.
    std::signal(SIGXFSZ, signalAvant);
    QVERIFY(!r.reussi);
    // The system reports "file too large" here; a real full disk is the
    // tmpfs tests' business.
    QVERIFY2(r.message.contains(QStringLiteral("court.sgv » : erreur d'écriture sur le disque.")),
             qPrintable(r.message));
    QFile f(nom);
    QVERIFY(f.open(QIODevice::ReadOnly));
    QCOMPARE(f.readAll(), QByteArray("ancien"));
}

void TstFichiers::robustesseLecteurTexte_data()
{
    QTest::addColumn<QByteArray>("contenu");
    QByteArray binaire(200000, '\0');
    QRandomGenerator gen(7);
    for (char& c : binaire)
        c = static_cast<char>(gen.bounded(256));
    QTest::newRow("binaire") << binaire;
    // One huge line, but still under 1 MiB, so the parser gets it instead of the size check
    // refusing it.
    QTest::newRow("ligne de 900 ko") << QByteArray("0 6.5 3.5").append(QByteArray(900000, ' '))
                                                              .append("8.0\n100 7.0\n");
    QTest::newRow("separateurs seuls") << QByteArray("1").append(QByteArray(100000, ';')) + "\n";
    // The length keeps the zero bytes in the content: one after a depth, two alone on a line and
    // one inside a speed.
    QTest::newRow("octets nuls") << QByteArray("0\0 6.5\n\0\0\n100 7\0.0\n", 19);
}

void TstFichiers::robustesseLecteurTexte()
{
    QFETCH(QByteArray, contenu);
    const QString nom = chemin(QStringLiteral("bizarre.txt"));
    ecrit(nom, contenu);
    std::int32_t n = -1;
    ChargeModele(magasin, nom, n);
    // The result is not checked, as some of these contents may be refused. Either way a new model
    // is added after the two usual ones and its number is returned.
    QCOMPARE(n, 2);
    for (const TCeler& p : magasin.Modeles[2]) {
        QVERIFY(p.Prof >= 0);
        QVERIFY(std::isfinite(p.VitP) && p.VitP >= 0);
    }
}

void TstFichiers::robustesseAleatoire()
{
    // Text made of what a data line is made of, and of what it must survive.
    static const char alphabet[] = "0123456789012345678901234567890123456789.,.,  \t\t;:-+eE/kmxz\r\n\n\x01\xe9";
    const QString nom = chemin(QStringLiteral("aleatoire.txt"));
    for (quint32 graine = 1; graine <= 40; ++graine) {
        // The seed is the loop counter, so a failing file can be made again from its number.
        QRandomGenerator gen(graine);
        QByteArray contenu;
        const int taille = gen.bounded(1, 4000);
        // Digits fill 40 places of the alphabet, so many lines come close to being points. The - 1
        // leaves out the zero that ends the literal.
        for (int i = 0; i < taille; ++i)
            contenu.append(alphabet[gen.bounded(int(sizeof alphabet) - 1)]);
        ecrit(nom, contenu);
        std::int32_t n = -1;
        const ResultatFichier r = ChargeModele(magasin, nom, n);
        // Random text may be refused, but only for a depth too large, content that is not text,
        // too few points or a speed out of range. Another message, such as a read error, fails the
        // test.
        const bool refusConnu = r.message.contains(QStringLiteral("dépasse"))
                                || r.message.contains(QStringLiteral("pas un fichier texte"))
                                || r.message.contains(QStringLiteral("moins de la moitié"))
                                || r.message.contains(QStringLiteral("la célérité"));
        QVERIFY2(r.reussi || refusConnu, qPrintable(r.message));
        // The store is not reset between the 40 files and grows by one model each time, refused or
        // not, so the number is compared with the last index.
        QCOMPARE(std::size_t(n), magasin.Modeles.size() - 1);
        for (const TCeler& p : magasin.Modeles.back()) {
            QVERIFY(p.Prof >= 0);
            // The speeds are floats, so the lower limit is written 0.1f to compare like with like.
            QVERIFY(std::isfinite(p.VitP) && p.VitP >= 0.1f && p.VitP <= 1000);
            QVERIFY(p.VitS == -1.0f || p.VitS == 0 || (p.VitS >= 0.1f && p.VitS <= 1000));
        }
    }
}

void TstFichiers::commandesDeLaFenetre()
{
    creerFenetres();
    TForm1* f = fenetres().Form1;
    QStringList erreurs;
    // The hooks stand in for the error box and the two file dialogs, so no window waits for an
    // answer. An empty choix plays a cancelled dialog.
    const ErreurHook ancien = setErreurHook([&](const QString& m) { erreurs << m; });
    QString choix;
    f->ChoixFichierCharger = [&] { return choix; };
    f->ChoixFichierSauver = [&] { return choix; };

    // The reference table saved and loaded back becomes the entered row.
    f->Modele = 0;
    choix = chemin(QStringLiteral("usuel.sgv"));
    f->SauveModClick();
    // Row 1 is spoiled after the save, so that finding it equal to row 0 proves the load filled
    // it.
    f->V[1].fill(6.72);
    f->ChargerModClick();
    QCOMPARE(f->Modele, 1);
    QVERIFY(memesBits(f->V[1], f->V[0]));

    // Cancelled dialogs change nothing.
    choix.clear();
    f->V[1].fill(4.0);
    f->ChargerModClick();
    f->SauveModClick();
    QCOMPARE(f->V[1], rempli(4.0));
    QVERIFY(erreurs.isEmpty());

    // A failed load leaves the row and tells the pupil.
    f->Modele = 0;
    choix = chemin(QStringLiteral("introuvable.sgv"));
    f->ChargerModClick();
    QCOMPARE(f->Modele, 1);
    QCOMPARE(f->V[1], rempli(4.0));
    QCOMPARE(erreurs.size(), 1);
    QVERIFY(erreurs[0].contains(QStringLiteral("introuvable.sgv")));

    // A failed save too.
    choix = chemin(QStringLiteral("nulle/part.sgv"));
    f->SauveModClick();
    QCOMPARE(erreurs.size(), 2);

    // The hooks hold references to erreurs and choix, which end with this function, so they must
    // be taken away before it returns.
    setErreurHook(ancien);
    f->ChoixFichierCharger = nullptr;
    f->ChoixFichierSauver = nullptr;
}

void TstFichiers::exemplesFournis()
{
    // The sample table was saved by the program right after loading the sample text.
    TableV texte{};
    TableV table{};
    // The names are relative: the test has to run in the folder that holds the two sample files.
    const ResultatFichier rt = chargeFichierModele(magasin, QStringLiteral("exemple.txt"), texte);
    QVERIFY2(rt.reussi, qPrintable(rt.message));
    QCOMPARE(magasin.Modeles.back().size(), std::size_t{10});
    QCOMPARE(QFileInfo(QStringLiteral("exemple.sgv")).size(), 2008);
    QVERIFY(litTable(QStringLiteral("exemple.sgv"), table).reussi);
    // Equality is to the last bit, so a change in the order or precision of the sampling
    // arithmetic shows here even when the speeds look the same.
    QVERIFY(memesBits(table, texte));
}

// The window test creates forms, so this program needs the full GUI application and not the
// guiless one.
QTEST_MAIN(TstFichiers)
#include "tst_fichiers.moc"
