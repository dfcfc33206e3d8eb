// The velocity-depth graph: its picture, its read-out and the entry of a model
// by clicks in the main window.

#include "app/application.h"
#include "ui/main/form1.h"
#include "ui/widgets/fenetres.h"
#include "ui/widgets/panel.h"
#include "core/model/graphe.h"
#include "core/model/ondess.h"
#include "core/model/reference.h"

#include <QAction>
#include <QLabel>
#include <QTest>
#include <cmath>
#include <limits>

using namespace vellaro;

namespace {

constexpr QRgb kFond = 0xFFFFFFCC;
constexpr QRgb kNoir = 0xFF000000;
constexpr QRgb kBleu = 0xFF0000FF;
const QSize kTaille(250, 270);

TableV rempli(double v)
{
    TableV t;
    t.fill(v);
    return t;
}

// The clicked velocity of a row: pixels over the depth axis divided by the scale.
double celerite(int Y)
{
    return (250 - Y) / (230.0 / 14.0);
}

} // namespace

class TstGraphe : public QObject {
    Q_OBJECT

    TForm1* f = nullptr;

    void clic(int X, int Y) { f->grapheMouseDown(Qt::LeftButton, X, Y); }

private slots:
    void initTestCase();
    void init();

    void fondAxesEtGraduations();
    void courbeDuModeleUniforme();
    void courbeAuxValeursAberrantes();
    void saisieParClics();
    void clicsHorsSaisieSansEffet();
    void indiceBorneA250();
    void lectureFlottante_data();
    void lectureFlottante();
    void lectureDansLePanneau();
    void menus();
};

void TstGraphe::initTestCase()
{
    creerFenetres();
    f = fenetres().Form1;
}

void TstGraphe::init()
{
    QLocale::setDefault(QLocale(QLocale::French));
    f->V[1].fill(f->Celer0);
    f->Modele = 1;
    f->DefMod->setChecked(false);
    f->FormActivate();
}

void TstGraphe::fondAxesEtGraduations()
{
    QImage img;
    const AxesGraphe a = dessineFondGraphe(img, kTaille, MargesGraphe{});
    QCOMPARE(img.size(), kTaille);
    QCOMPARE(a.X0Axe, 20);
    QCOMPARE(a.Y0Axe, 250);
    QCOMPARE(a.EchVertGraphe, 230.0 / 14.0);
    QCOMPARE(a.EchHorzGraphe, 230.0 / 6370.0);

    QCOMPARE(img.pixel(120, 120), kFond);
    // Velocity axis from row 250 up to row 15, depth axis to the right edge.
    QCOMPARE(img.pixel(20, 15), kNoir);
    QCOMPARE(img.pixel(20, 200), kNoir);
    QCOMPARE(img.pixel(20, 14), kFond);
    QCOMPARE(img.pixel(100, 250), kNoir);
    QCOMPARE(img.pixel(249, 250), kNoir);
    QCOMPARE(img.pixel(100, 251), kFond);
    for (int y : {250, 217, 184, 151, 119, 86, 53, 20}) {
        QCOMPARE(img.pixel(15, y), kNoir);
        QCOMPARE(img.pixel(18, y + 1) == kNoir, false);
    }
    for (int x : {20, 56, 92, 128, 164, 201, 237}) {
        QCOMPARE(img.pixel(x, 255), kNoir);
        QVERIFY(img.pixel(x + 1, 253) != kNoir);
    }
    // The grey quarter circle passes through (250 - 230 cos 45°, 250 - 230 sin 45°).
    const QRgb arc = img.pixel(87, 87);
    QVERIFY(qRed(arc) < 0xF0 && qRed(arc) == qGreen(arc));
    QCOMPARE(img.pixel(100, 100), kFond);
    // Labels: "Célérité (km/s)" at the top left, "6000" under the last tick.
    auto encre = [&](QRect r) {
        for (int y = r.top(); y <= r.bottom(); ++y)
            for (int x = r.left(); x <= r.right(); ++x)
                if (qGray(img.pixel(x, y)) < 0x80)
                    return true;
        return false;
    };
    QVERIFY(encre(QRect(1, 1, 60, 12)));
    QVERIFY(encre(QRect(226, 257, 22, 12)));
    QVERIFY(encre(QRect(150, 234, 95, 12)));  // "Profondeur (km)"
}

void TstGraphe::courbeDuModeleUniforme()
{
    // The start-up entered model, 6.72 km/s, is the row 140 line in the window.
    const QImage& img = f->graphe->bitmap();
    QCOMPARE(img.size(), kTaille);
    for (int x = 20; x <= 249; ++x)
        QCOMPARE(img.pixel(x, 140), kBleu);
    QVERIFY(img.pixel(19, 140) != kBleu);
    QVERIFY(img.pixel(100, 139) != kBleu);
    QVERIFY(img.pixel(100, 141) != kBleu);
}

void TstGraphe::courbeAuxValeursAberrantes()
{
    // What a table file may hold: nothing is checked on loading.
    TableV t = rempli(6.72);
    t[100] = 1e300;
    t[150] = -std::numeric_limits<double>::infinity();
    t[200] = std::numeric_limits<double>::quiet_NaN();
    t[220] = -1e9;
    QImage img;
    dessineGraphe(img, kTaille, t, MargesGraphe{});
    // The spike of sample 100 (column 112) runs straight up through the picture.
    QCOMPARE(img.pixel(111, 50), kBleu);
    QCOMPARE(img.pixel(113, 50), kBleu);
    QCOMPARE(img.pixel(160, 140), kBleu);
    QCOMPARE(img.pixel(240, 140), kBleu);
}

void TstGraphe::saisieParClics()
{
    f->V[1].fill(9.0);
    f->DefModClick();
    QCOMPARE(f->V[1][0], 6.72);
    QCOMPARE(f->V[1][1], 9.0);  // kept until the first click
    QCOMPARE(f->Axes.CY0, 140);

    clic(135, 119);  // index 125
    const double v = celerite(119);
    QCOMPARE(f->Axes.PX0, 125);
    for (int j = 125; j <= 250; ++j)
        QCOMPARE(f->V[1][j], v);
    QCOMPARE(f->V[1][62], 6.72 + 62 * (v - 6.72) / 125);
    QCOMPARE(f->V[1][0], 6.72);
    QCOMPARE(f->graphe->bitmap().pixel(200, 119), kBleu);

    // Same index again: the new velocity replaces, no slope between.
    clic(135, 150);
    QCOMPARE(f->V[1][125], celerite(150));
    QCOMPARE(f->V[1][124], 6.72 + 124 * (v - 6.72) / 125);

    // Rightmost column: index 249, samples 249 and 250.
    clic(249, 200);
    QCOMPARE(f->Axes.PX0, 249);
    QCOMPARE(f->V[1][249], celerite(200));
    QCOMPARE(f->V[1][250], celerite(200));

    // Below the depth axis: 0.01 km/s.
    clic(200, 262);
    QCOMPARE(f->Axes.PX0, 196);
    QCOMPARE(f->V[1][196], 0.01);
    QCOMPARE(f->V[1][250], 0.01);

    // On the velocity axis: start over from the surface.
    clic(20, 100);
    QCOMPARE(f->V[1], rempli(6.72));
    QCOMPARE(f->Axes.PX0, 0);
    clic(56, 100);
    QCOMPARE(f->Axes.PX0, 39);
    clic(5, 200);  // left of the axis as well
    QCOMPARE(f->V[1], rempli(6.72));
}

void TstGraphe::clicsHorsSaisieSansEffet()
{
    clic(135, 119);
    QCOMPARE(f->V[1], rempli(6.72));
}

void TstGraphe::indiceBorneA250()
{
    const MargesGraphe m;
    QCOMPARE(indiceClic(399, 400, calculeAxesGraphe(QSize(400, 270), m), m), 249);
    // Past the row's end (a pointer beyond the graph's width) the last sample is meant.
    TableV t = rempli(6.0);
    std::int32_t PX0 = 0;
    cliqueModele(t, PX0, 260, 8.0, 6.72);
    QCOMPARE(PX0, 250);
    QCOMPARE(t[250], 8.0);
    QCOMPARE(t[125], 7.0);
}

void TstGraphe::lectureFlottante_data()
{
    QTest::addColumn<QLocale>("locale");
    QTest::addColumn<int>("X");
    QTest::addColumn<int>("Y");
    QTest::addColumn<QString>("texte");  // empty: hidden
    const QLocale fr(QLocale::French);
    QTest::newRow("exemple") << fr << 63 << 143
                             << "Célérité : 6,51Km/s ; Profondeur : 1191 Km";
    QTest::newRow("anglais") << QLocale(QLocale::English) << 63 << 143
                             << "Célérité : 6.51Km/s ; Profondeur : 1191 Km";
    QTest::newRow("sans decimale") << fr << 20 << 135 << "Célérité : 7Km/s ; Profondeur : 0 Km";
    QTest::newRow("une decimale") << fr << 20 << 227 << "Célérité : 1,4Km/s ; Profondeur : 0 Km";
    QTest::newRow("6315 km") << fr << 248 << 143 << "Célérité : 6,51Km/s ; Profondeur : 6315 Km";
    QTest::newRow("6342 km") << fr << 249 << 143 << "";
    QTest::newRow("14,97 km/s") << fr << 63 << 4 << "Célérité : 14,97Km/s ; Profondeur : 1191 Km";
    QTest::newRow("15,03 km/s") << fr << 63 << 3 << "";
    QTest::newRow("0 km/s") << fr << 63 << 250 << "";
    QTest::newRow("gauche de l'axe") << fr << 19 << 143 << "";
}

void TstGraphe::lectureFlottante()
{
    QFETCH(QLocale, locale);
    QFETCH(int, X);
    QFETCH(int, Y);
    QFETCH(QString, texte);
    QLocale::setDefault(locale);
    f->TextXY->hide();
    f->grapheMouseMove(Qt::NoButton, X, Y);
    QCOMPARE(!f->TextXY->isHidden(), !texte.isEmpty());
    if (texte.isEmpty())
        return;
    QCOMPARE(f->TextXY->text(), texte);
    QCOMPARE(f->TextXY->pos(), QPoint(88 + X, 48 + 20 + Y));
    f->grapheMouseLeave();
    QVERIFY(f->TextXY->isHidden());
}

void TstGraphe::lectureDansLePanneau()
{
    f->DefModClick();
    f->TextXY->show();
    f->grapheMouseMove(Qt::NoButton, 63, 143);
    QVERIFY(f->TextXY->isHidden());
    QCOMPARE(f->LCelerS->text(), QStringLiteral("Célérité : 6,51Km/s"));
    QCOMPARE(f->LProfS->text(), QStringLiteral("Profondeur : 1191 Km"));
    QVERIFY(f->LCelerS->width() >= f->LCelerS->sizeHint().width());
    // Out of bounds the labels keep their text.
    f->grapheMouseMove(Qt::NoButton, 63, 260);
    QCOMPARE(f->LCelerS->text(), QStringLiteral("Célérité : 6,51Km/s"));
    f->BOKModClick();
}

void TstGraphe::menus()
{
    f->graphe->hide();
    f->legraphe->setChecked(false);
    f->legraphe->trigger();  // as the menu does: Qt toggles the mark first
    QVERIFY(!f->graphe->isHidden());
    QVERIFY(f->legraphe->isChecked());
    f->legrapheClick();  // called directly
    QVERIFY(f->graphe->isHidden());
    QVERIFY(!f->legraphe->isChecked());

    f->DefMod->trigger();
    QVERIFY(f->DefMod->isChecked());
    QVERIFY(f->legraphe->isChecked());
    QVERIFY(!f->graphe->isHidden());
    QVERIFY(!f->PanelTraceMod->isHidden());
    QCOMPARE(f->PanelTraceMod->pos(), QPoint(343, 67));
    f->BOKModClick();
    QVERIFY(f->PanelTraceMod->isHidden());
    QVERIFY(!f->DefMod->isChecked());
    QVERIFY(!f->graphe->isHidden());

    // "Modèle usuel" draws the reference row, with its S row and the legend;
    // "Modèle entré" the entered one.
    f->ModusuClick();
    QCOMPARE(f->Modele, 0);
    QImage attendue;
    const AxesGraphe axes = dessineGraphe(attendue, kTaille, f->V[0], MargesGraphe{});
    dessineCourbe(attendue, axes, tableSReference(kNNoyau), kRT, kCouleurCourbeS);
    dessineLegendeGraphe(attendue);
    QCOMPARE(f->graphe->bitmap(), attendue);
    f->ModUtiClick();
    QCOMPARE(f->Modele, 1);
    QCOMPARE(f->graphe->bitmap().pixel(100, 140), kBleu);
}

QTEST_MAIN(TstGraphe)
#include "tst_graphe.moc"
