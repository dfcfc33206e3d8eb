// The "Localisation" window on a lesson whose picks were worked out by hand
// from straight chords in a sphere of one velocity.

#include "boule.h"
#include "core/lecon/lecon.h"
#include "core/localisation/carte.h"
#include "ui/localisation/flocalisation.h"

#include <QAction>
#include <QLabel>
#include <QPushButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QTableWidget>
#include <QtTest>

using namespace vellaro;
using namespace boule;

namespace {

// One record per station, placed by its header, with the chord times picked.
template <std::size_t N>
void prepareLecon(Lecon& lecon, const Lieu (&lieux)[N], int nbStations, double vitesse = kVp)
{
    ModeleExact m = modeleBoule();
    for (PointTerre& p : m.points) {
        p.celeriteP = vitesse;
        p.celeriteS = vitesse / 1.75;
    }
    lecon.fixeModele({m, QStringLiteral("boule"), {}, {}});
    std::vector<Enregistrement> enrs;
    for (int i = 0; i < nbStations; ++i) {
        Enregistrement e;
        e.station = QString::fromLatin1(lieux[i].code);
        e.composante = QStringLiteral("BHZ");
        e.pas = 1;
        e.segments.push_back({kOrigine - 10, std::vector<float>(400, 0.f)});
        e.latitudeStation = lieux[i].lat;
        e.longitudeStation = lieux[i].lon;
        enrs.push_back(e);
    }
    lecon.remplaceEnregistrements(enrs);
    const auto pointes = pointesBoule(lieux, {45.9, 6.6}, 10);
    for (int i = 0; i < nbStations; ++i)
        for (const PointeLocalisation& p : pointes)
            if (p.station == lecon.enregistrements()[static_cast<std::size_t>(i)].station)
                lecon.pointe(lecon.identite(static_cast<std::size_t>(i)), QString(QLatin1Char(p.phase)), p.instant);
}

} // namespace

class TstFLocalisation : public QObject {
    Q_OBJECT
private slots:
    void cerclesEtEpicentre();
    void refusEnFrancais();
    void clicEtGlissement();
    void raccourcis();
    void nouvelleCoupe();
};

void TstFLocalisation::cerclesEtEpicentre()
{
    Lecon lecon;
    prepareLecon(lecon, kAlpes, 8);
    TFLocalisation w(lecon);
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    w.attendCalcul();
    QCOMPARE(static_cast<int>(w.cercles().size()), 8);
    QVERIFY(!w.localisation());
    QVERIFY(!w.BAdopter->isEnabled());
    QTest::mouseClick(w.BCalculer, Qt::LeftButton);
    w.attendCalcul();
    QVERIFY(w.localisation());
    const PointGeo trouve = w.localisation()->epicentre;
    QVERIFY2(km(trouve, {45.9, 6.6}) < 5, qPrintable(w.LResultat->text()));
    QVERIFY(w.BAdopter->isEnabled());
    QVERIFY2(w.LResultat->text().contains(QStringLiteral("Épicentre")), qPrintable(w.LResultat->text()));
    QCOMPARE(w.Residus->rowCount(), 16);

    // The star sits on the map where the epicentre projects.
    const QImage carte = w.BitmapCopie();
    const auto ici = projette(carte.size(), w.donneesCarte().vue, trouve);
    QVERIFY(ici);
    const QColor c = carte.pixelColor(ici->toPoint());
    QVERIFY2(c.red() > 150 && c.green() < 100 && c.blue() < 100, qPrintable(c.name()));

    // Another model: the epicentre is computed again, and moves.
    const double origineAvant = w.localisation()->origine;
    ModeleExact rapide = lecon.modele()->exact;
    for (PointTerre& p : rapide.points) {
        p.celeriteP *= 1.1;
        p.celeriteS *= 1.0;
    }
    lecon.fixeModele({rapide, QStringLiteral("rapide"), {}, {}});
    w.attendCalcul();
    QVERIFY(w.localisation());
    QVERIFY(km(w.localisation()->epicentre, trouve) > 1 || std::abs(w.localisation()->origine - origineAvant) > 0.5);

    // Adopted, the epicentre becomes the lesson's event.
    QTest::mouseClick(w.BAdopter, Qt::LeftButton);
    QVERIFY(lecon.evenement());
    QCOMPARE(lecon.evenement()->latitude, w.localisation()->epicentre.latitude);
}

void TstFLocalisation::refusEnFrancais()
{
    Lecon lecon;
    prepareLecon(lecon, kAlpes, 2);
    TFLocalisation w(lecon);
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    w.CalculeEpicentre();
    w.attendCalcul();
    QVERIFY(!w.localisation());
    QVERIFY2(w.LResultat->text().contains(QStringLiteral("au moins trois stations")), qPrintable(w.LResultat->text()));
    // The Wadati diagram has its two points and its line.
    QCOMPARE(static_cast<int>(w.wadati().points.size()), 2);
    QVERIFY(w.wadati().vpvs);
    QVERIFY(std::abs(*w.wadati().vpvs - 1.75) < 0.01);
}

void TstFLocalisation::clicEtGlissement()
{
    Lecon lecon;
    prepareLecon(lecon, kAlpes, 8);
    TFLocalisation w(lecon);
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    w.attendCalcul();
    // A click on the map tries the epicentre under it.
    const QSize taille = w.Carte->size();
    const auto ici = projette(taille, w.donneesCarte().vue, {45.9, 6.6});
    QVERIFY(ici);
    QTest::mouseClick(w.Carte, Qt::LeftButton, {}, ici->toPoint());
    QVERIFY(w.donneesCarte().essai);
    QVERIFY(km(*w.donneesCarte().essai, {45.9, 6.6}) < 10);
    QCOMPARE(w.Residus->rowCount(), 16);
    QVERIFY(w.LTableau->text().startsWith(QStringLiteral("Épicentre d'essai")));
    // At the true epicentre every residual is small (the click is within a pixel).
    for (int r = 0; r < w.Residus->rowCount(); ++r)
        QVERIFY(std::abs(QLocale().toDouble(w.Residus->item(r, 5)->text())) < 2);
    // Dragging turns the globe; the wheel zooms.
    const VueCarte avant = w.donneesCarte().vue;
    QTest::mousePress(w.Carte, Qt::LeftButton, {}, QPoint(100, 100));
    QMouseEvent deplace(QEvent::MouseMove, QPointF(160, 130), w.Carte->mapToGlobal(QPointF(160, 130)), Qt::NoButton,
                        Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(w.Carte, &deplace);
    QTest::mouseRelease(w.Carte, Qt::LeftButton, {}, QPoint(160, 130));
    QVERIFY(w.donneesCarte().vue.centre.longitude != avant.centre.longitude);
    QVERIFY(km(*w.donneesCarte().essai, {45.9, 6.6}) < 10);  // a drag is not a click
    const double zoom = w.donneesCarte().vue.zoom;
    QWheelEvent molette(QPointF(200, 200), w.Carte->mapToGlobal(QPointF(200, 200)), QPoint(), QPoint(0, 120),
                        Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(w.Carte, &molette);
    QVERIFY(w.donneesCarte().vue.zoom > zoom);
}

void TstFLocalisation::raccourcis()
{
    Lecon lecon;
    TFLocalisation w(lecon);
    QCOMPARE(w.MCopier->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_C));
    QCOMPARE(w.MImprimer->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_P));
    QCOMPARE(w.MFermer->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_W));
    QCOMPARE(w.MInfo->shortcut(), QKeySequence(Qt::Key_F1));
    // Without picks the window says what to do.
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    QVERIFY(w.LEtat->text().contains(QStringLiteral("Pointez P et S")));
}

void TstFLocalisation::nouvelleCoupe()
{
    // New records are a new exercise: the old epicentre goes, and the depth
    // starts from the one their files give.
    Lecon lecon;
    prepareLecon(lecon, kAlpes, 8);
    TFLocalisation w(lecon);
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    w.CalculeEpicentre();
    w.attendCalcul();
    QVERIFY(w.localisation());
    std::vector<Enregistrement> enrs = lecon.enregistrements();
    for (Enregistrement& e : enrs)
        e.profondeurEvenement = 33;
    lecon.remplaceEnregistrements(enrs);
    w.attendCalcul();
    QVERIFY(!w.localisation());
    QVERIFY(!w.BAdopter->isEnabled());
    QCOMPARE(w.Profondeur->value(), 33);
    QCOMPARE(w.Residus->rowCount(), 0);
    QVERIFY2(w.LResultat->text().isEmpty(), qPrintable(w.LResultat->text()));
}

QTEST_MAIN(TstFLocalisation)
#include "tst_flocalisation.moc"
