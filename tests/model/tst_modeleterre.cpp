/*
 * Reads Earth models from .tvel and .nd files and checks them at three levels: the points parsed
 * by litModeleTerre, the sampled row and stored model made by chargeModeleTerre or
 * chargeFichierModele, and travel times computed from both. Refused content is written to a
 * temporary folder by ecrit() and must leave the caller's points, row and store as they were. The
 * three supplied models are opened by relative path, so the program has to run in the directory
 * that holds modeles/. init() brings the shared store back to the usual models before each row.
 */
#include "core/globe/courbeexacte.h"
#include "core/globe/faisceaurais.h"
#include "core/model/fichiers.h"
#include "core/model/modeles.h"
#include "core/model/modeleterre.h"
#include "core/model/reference.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>

using namespace vellaro;

class TstModeleTerre : public QObject {
    Q_OBJECT
private slots:
    void init();
    void fichiersLivres_data();
    void fichiersLivres();
    void fichiersRefuses_data();
    void fichiersRefuses();
    void chargeCommeUnModeleTexte();
    void faisceauDansChaqueModele_data();
    void faisceauDansChaqueModele();

private:
    QTemporaryDir dossier;
    QString ecrit(const QString& nom, const QByteArray& contenu)
    {
        const QString chemin = dossier.filePath(nom);
        QFile f(chemin);
        // write() may only fill QFile's buffer, so flush() is what reveals a failed write. A short
        // fixture would let a refusal test pass for the wrong reason, hence the abort.
        if (!f.open(QIODevice::WriteOnly) || f.write(contenu) != contenu.size() || !f.flush())
            qFatal("cannot write the fixture");
        return chemin;
    }
};

namespace {
MagasinModeles magasin;
}

void TstModeleTerre::init()
{
    TableV reference{}, entre{};
    installeModelesUsuels(magasin, reference, entre, 119, 6.72);
}

void TstModeleTerre::fichiersLivres_data()
{
    QTest::addColumn<QString>("nom");
    QTest::addColumn<int>("points");
    QTest::addColumn<double>("vitesseSurface");
    QTest::addColumn<double>("vitesseCentre");
    // Data lines of each file; PREM's three discontinuity names are not points.
    QTest::newRow("ak135") << "modeles/ak135.tvel" << 136 << 5.8 << 11.2622;
    QTest::newRow("iasp91") << "modeles/iasp91.tvel" << 138 << 5.8 << 11.2409;
    QTest::newRow("PREM") << "modeles/prem.nd" << 88 << 5.8 << 11.2622;
}

void TstModeleTerre::fichiersLivres()
{
    QFETCH(QString, nom);
    QFETCH(int, points);
    QFETCH(double, vitesseSurface);
    QFETCH(double, vitesseCentre);
    ModeleTerre m;
    const ResultatFichier r = litModeleTerre(nom, m);
    QVERIFY2(r, qPrintable(r.message));
    QCOMPARE(int(m.points.size()), points);
    QCOMPARE(m.rayon(), 6371.0);
    QCOMPARE(m.points.front().celeriteP, vitesseSurface);
    QCOMPARE(m.points.back().celeriteP, vitesseCentre);
    // The core-mantle boundary is a jump: two points at one depth.
    int sauts = 0;
    // Writing k + 1 < size keeps the unsigned bound from wrapping on an empty list. The factor 0.7
    // counts only a fall of more than 30 % at one depth, so smaller jumps and rises elsewhere are
    // left out.
    for (std::size_t k = 0; k + 1 < m.points.size(); ++k)
        if (m.points[k].profondeur == m.points[k + 1].profondeur
            && m.points[k + 1].celeriteP < 0.7 * m.points[k].celeriteP)
            ++sauts;
    QCOMPARE(sauts, 1);
}

void TstModeleTerre::fichiersRefuses_data()
{
    QTest::addColumn<QString>("nom");
    QTest::addColumn<QByteArray>("contenu");
    QTest::addColumn<QString>("message");
    const QByteArray tete = "modele\nP S\n";
    QTest::newRow("profondeur qui diminue")
        << "a.tvel" << tete + "0 5.8 3.4\n20 6.0 3.5\n10 6.1 3.6\n" << "ligne 5, la profondeur diminue";
    QTest::newRow("colonne manquante") << "a.tvel" << tete + "0 5.8 3.4\n20 6.0\n" << "ligne 4";
    QTest::newRow("champ non numérique") << "a.tvel" << tete + "0 5.8 3.4\n20 6,0 3.5\n" << "ligne 4";
    QTest::newRow("célérité nulle") << "a.tvel" << tete + "0 5.8 3.4\n20 0 3.5\n" << "ligne 4";
    QTest::newRow("célérité négative") << "a.nd" << QByteArray("0 5.8 3.4 2.7\n20 -6 3.5 2.8\n")
                                       << "ligne 2";
    QTest::newRow("densité manquante en .nd") << "a.nd" << QByteArray("# PREM\n0 5.8 3.4\n")
                                              << "ligne 2";
    QTest::newRow("aucun point") << "a.tvel" << tete + "\n\n" << "aucun point";
    QTest::newRow("commentaire refusé en .tvel")
        << "a.tvel" << tete + "0 5.8 3.4\n# fin\n" << "ligne 4";
    QTest::newRow("plus de 1 Mio") << "a.nd" << QByteArray(1024 * 1024 + 1, ' ') << "1 Mio";
    // The empty name and the content <dir> are markers: fichiersRefuses() then writes no file, or
    // makes a folder of that name.
    QTest::newRow("absent") << "" << QByteArray() << "n'existe pas";
    QTest::newRow("dossier") << "d.nd" << QByteArray("<dir>") << "c'est un dossier";
    // The exact curve and the sampled table would put the surface apart.
    QTest::newRow("première profondeur non nulle")
        << "a.tvel" << tete + "30 6.5 3.7\n6371 11 3.5\n" << "ligne 3, la première profondeur vaut 30 km";
    QTest::newRow("célérité P démesurée")
        << "a.nd" << QByteArray("0 5.8 3.4 2.7\n20 1002887 3.5 2.8\n") << "ligne 2, la célérité P vaut";
    // 5e-324 is the smallest positive double: it passes a test for being above zero, so only a
    // lower bound can refuse it.
    QTest::newRow("célérité P infime")
        << "a.tvel" << tete + "0 5.8 3.4\n20 5e-324 3.5\n" << "ligne 4, la célérité P vaut";
    QTest::newRow("célérité S démesurée")
        << "a.tvel" << tete + "0 5.8 3.4\n20 6 2000\n" << "ligne 4, la célérité S vaut 2000 km/s";
    const QString large = QStringLiteral("\uFEFFak135\nP S\n0 5.8 3.4\n");
    QTest::newRow("UTF-16") << "a.tvel"
                            << QByteArray(reinterpret_cast<const char*>(large.utf16()), 2 * large.size())
                            << "encodé en UTF-16";
    // The explicit length 8 keeps the embedded zero bytes, and \x35 is used for the digit 5
    // because \05 would be read as one octal escape.
    QTest::newRow("UTF-16 sans marque") << "a.nd" << QByteArray("0\0 \0\x35\0\n\0", 8) << "UTF-16";
    // A field is quoted readably and briefly, whatever it holds.
    QTest::newRow("champ binaire")
        << "a.tvel" << tete + QByteArray("0 5.8 3.4\n20 \x01\x02\xff" "ab 3.5\n") << "« ???ab » n'est pas";
    // At 500 000 characters the file is still below the 1 Mio limit, so the field reaches the
    // number check, and the message quotes 40 characters of it.
    QTest::newRow("champ de 500 ko")
        << "a.tvel" << tete + "0 5.8 3.4\n20 " + QByteArray(500000, 'x') + " 3.5\n"
        << "« " + QString(40, u'x') + "… » n'est pas un nombre.";
}

void TstModeleTerre::fichiersRefuses()
{
    QFETCH(QString, nom);
    QFETCH(QByteArray, contenu);
    QFETCH(QString, message);
    QString chemin = nom.isEmpty() ? dossier.filePath("absent.tvel") : dossier.filePath(nom);
    if (contenu == "<dir>")
        QVERIFY(QDir().mkpath(chemin));
    else if (!nom.isEmpty())
        chemin = ecrit(nom, contenu);
    ModeleTerre m;
    // One dummy point makes a change visible: a reader that clears or appends before failing would
    // alter the count.
    m.points.push_back({0, 1, 1});
    QVERIFY(!litModeleTerre(chemin, m));
    QCOMPARE(m.points.size(), std::size_t(1)); // nothing half-loaded

    TableV ligne;
    ligne.fill(4.0);
    const std::size_t modeles = magasin.Modeles.size();
    const ResultatFichier r = chargeFichierModele(magasin, chemin, ligne);
    QVERIFY(!r);
    QVERIFY2(r.message.contains(message) && r.message.size() < 200, qPrintable(r.message));
    QCOMPARE(ligne[100], 4.0);
    QCOMPARE(magasin.Modeles.size(), modeles);
}

void TstModeleTerre::chargeCommeUnModeleTexte()
{
    // Comments, names and Windows line ends in a .nd file; the shallow point
    // at 77.5 km rounds to 78 km for the sampling only.
    const QString nd = ecrit("petit.ND", "# essai\r\n// encore\r\n0 8.04 4.4 3.3\r\n77.5 8.045 4.5 3.3\r\n"
                                         "mantle\r\n77.5 9 5 3.5\r\n6371 13 7 5\r\n");
    TableV ligne{};
    ModeleTerre points;
    const ResultatFichier r = chargeModeleTerre(magasin, nd, ligne, &points);
    QVERIFY2(r, qPrintable(r.message));
    // Four points remain of the seven lines: the two comments and the name mantle are skipped. The
    // double depth at 77.5 km is kept.
    QCOMPARE(points.points.size(), std::size_t(4));
    QCOMPARE(points.points[1].profondeur, 77.5);
    QCOMPARE(magasin.NumModeleCourant, std::int32_t(magasin.Modeles.size() - 1));
    QCOMPARE(magasin.Modeles.back()[1].Prof, 78);
    // Sample 2 lies at Round(2 * 637 / 25) = 51 km: 8.04 + 0.005 * 51 / 78.
    QCOMPARE(float(ligne[2]), float(8.04 + 0.005 * 51.0 / 78.0));
    // Sample 4 at 102 km lies below the jump, on the line from 9 to 13 km/s.
    QCOMPARE(float(ligne[4]), float(9.0 + 4.0 * (102 - 78) / (6371.0 - 78)));
    // Sample 250 at 6370 km, one km above the last point.
    QCOMPARE(float(ligne[250]), float(9.0 + 4.0 * (6370 - 78) / (6371.0 - 78)));

    // The shared loader takes Earth models too.
    TableV ak{};
    QVERIFY(chargeFichierModele(magasin, QStringLiteral("modeles/ak135.tvel"), ak));
    QCOMPARE(float(ak[0]), 5.8f);
    QCOMPARE(float(ak[250]), 11.2622f);
}

void TstModeleTerre::faisceauDansChaqueModele_data()
{
    QTest::addColumn<QString>("nom");
    QTest::newRow("ak135") << "modeles/ak135.tvel";
    QTest::newRow("iasp91") << "modeles/iasp91.tvel";
    QTest::newRow("PREM") << "modeles/prem.nd";
}

void TstModeleTerre::faisceauDansChaqueModele()
{
    // The stepwise fan through the sampled Earth model ends, and its 5 s
    // steps land within a few percent of the exact curve of the file's points.
    QFETCH(QString, nom);
    TableV ligne{};
    ModeleTerre points;
    QVERIFY(chargeModeleTerre(magasin, nom, ligne, &points));
    // The fan runs on the sampled row, the exact curve on the file's points; both results are
    // indexed by degrees of distance.
    const std::vector<std::int32_t> pas = tempsParcours(ligne, 2001);
    const CourbeExacte exacte = calculeCourbeExacte(modeleDepuisTerre(points));
    for (const int voulu : {30, 60, 90}) {
        // Even that fan leaves the odd degree empty: take the nearest one reached.
        int d = voulu;
        // Once a reached degree is found the later offsets change nothing: with 60 empty and 61
        // reached, d stays 61. If all five are empty, d ends at voulu - 2 and the check below
        // fails.
        for (const int ecart : {1, -1, 2, -2})
            if (pas[d] <= 0)
                d = voulu + ecart;
        QVERIFY(pas[d] > 0);
        // 3 % of an exact 600 s is 18 s, a little over three 5 s steps.
        QVERIFY2(std::abs(pas[d] - exacte[d].temps) < 0.03 * exacte[d].temps,
                 qPrintable(QStringLiteral("%1: %2 / %3").arg(d).arg(pas[d]).arg(exacte[d].temps)));
    }
}

// A core application without GUI is enough, so no display is needed.
QTEST_GUILESS_MAIN(TstModeleTerre)
#include "tst_modeleterre.moc"
