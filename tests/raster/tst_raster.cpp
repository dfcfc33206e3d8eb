/*
 * Exercises the raster layer at pixel level: stacked image layers, mouse positions, antialiased
 * lines and text, and rounding to integers. Drawing tests start from a bitmap of one colour and
 * probe pixels on both sides of an expected edge, so a shift of one pixel fails. Lines are tested
 * through two routes, a QPainter and a TraceurLignes writing to the image, with the same end-pixel
 * rule. The line tracer also accumulates the area it has changed until that area is taken.
 */
#include "core/raster/draw.h"
#include "ui/widgets/imageview.h"
#include "core/raster/rounding.h"
#include "core/raster/traceur.h"

#include <QSignalSpy>
#include <QtTest>

using namespace vellaro;

class TstRaster : public QObject {
    Q_OBJECT
private slots:
    void calquesComposesAvecAlpha();
    void calquePremierPlan();
    void sourisEnPixelsImage();
    void ligneAvecOuSansDernierPixel();
    void texteCoinHautGauche();
    void traceurDirect();
    void arrondiBorne_data();
    void arrondiBorne();
};

void TstRaster::calquesComposesAvecAlpha()
{
    ImageView view;
    view.resize(10, 10);
    view.setBitmap(makeBitmap(10, 10, 0xFF0000FF));
    ImageLayer* layer = view.addLayer();
    layer->Bitmap = makeBitmap(10, 10, 0x00FFFFFF);
    layer->Bitmap.setPixel(2, 2, 0xFFFFFF00);
    // Alpha 128 over opaque blue gives roughly 128 red and 127 blue, hence the loose thresholds of
    // 100 below.
    layer->Bitmap.setPixelColor(3, 3, QColor(255, 0, 0, 128));
    QImage c = view.composed();
    QCOMPARE(c.pixel(0, 0), 0xFF0000FFu);  // transparent layer pixel lets the view show
    QCOMPARE(c.pixel(2, 2), 0xFFFFFF00u);
    QVERIFY(qRed(c.pixel(3, 3)) > 100 && qBlue(c.pixel(3, 3)) > 100);  // half blended
    layer->Visible = false;
    QCOMPARE(view.composed().pixel(2, 2), 0xFF0000FFu);
    QCOMPARE(view.bitmap().pixel(2, 2), 0xFF0000FFu);  // the view's own bitmap is untouched
}

// The layer added last is composed on top. Both layers are opaque, so the pixel read shows which
// one is in front.
void TstRaster::calquePremierPlan()
{
    ImageView view;
    view.setBitmap(makeBitmap(4, 4, 0xFF000000));
    ImageLayer* a = view.addLayer();
    ImageLayer* b = view.addLayer();
    a->Bitmap = makeBitmap(4, 4, 0xFFFF0000);
    b->Bitmap = makeBitmap(4, 4, 0xFF00FF00);
    QCOMPARE(view.composed().pixel(1, 1), 0xFF00FF00u);
    view.bringToFront(a);
    QCOMPARE(view.composed().pixel(1, 1), 0xFFFF0000u);
}

void TstRaster::sourisEnPixelsImage()
{
    QWidget parent;
    parent.resize(300, 300);
    ImageView view(&parent);
    // The offset inside the parent exposes a mix-up of coordinate systems: (63, 43) in the view
    // would be (151, 91) in the parent.
    view.setGeometry(88, 48, 100, 100);
    view.setBitmap(makeBitmap(100, 100, 0xFF000000));
    parent.show();
    // Mouse events are sent only once the window is exposed, and the spies are connected before
    // the first one so that none is missed.
    QVERIFY(QTest::qWaitForWindowExposed(&parent));
    QSignalSpy moved(&view, &ImageView::mouseMoved);
    QSignalSpy pressed(&view, &ImageView::mousePressed);
    QTest::mouseMove(&view, QPoint(63, 43));
    // The move may arrive later through the event loop, so the test waits for it, then reads the
    // last signal in case there were several.
    QTRY_VERIFY(!moved.isEmpty());
    QCOMPARE(moved.last().at(1).toInt(), 63);
    QCOMPARE(moved.last().at(2).toInt(), 43);
    QTest::mouseClick(&view, Qt::LeftButton, {}, QPoint(5, 7));
    QCOMPARE(pressed.size(), 1);
    QCOMPARE(pressed.first().at(1).toInt(), 5);
    QCOMPARE(pressed.first().at(2).toInt(), 7);
}

// The final flag decides whether the end point is painted: from 2 to 10, columns 2 to 10 with it
// and 2 to 9 without. Leaving it out lets a following segment start on that pixel without painting
// it twice.
void TstRaster::ligneAvecOuSansDernierPixel()
{
    QImage with = makeBitmap(20, 5, 0xFF000000);
    QImage without = with.copy();
    QPainter p;
    beginPainter(p, with);
    drawLineAA(p, 2, 2, 10, 2, 0xFFFF0000, true);
    p.end();
    beginPainter(p, without);
    drawLineAA(p, 2, 2, 10, 2, 0xFFFF0000, false);
    // The painter is ended before the pixels are read, and above before it is reused on the second
    // image.
    p.end();
    QCOMPARE(with.pixel(2, 2), 0xFFFF0000u);
    QCOMPARE(with.pixel(10, 2), 0xFFFF0000u);
    QCOMPARE(with.pixel(11, 2), 0xFF000000u);
    QCOMPARE(without.pixel(2, 2), 0xFFFF0000u);
    QCOMPARE(without.pixel(9, 2), 0xFFFF0000u);
    QCOMPARE(without.pixel(10, 2), 0xFF000000u);
    QCOMPARE(with.pixel(5, 1), 0xFF000000u);  // one pixel wide
}

void TstRaster::texteCoinHautGauche()
{
    QImage image = makeBitmap(60, 30, 0xFFFFFFFF);
    QPainter p;
    beginPainter(p, image);
    drawTextAA(p, 10, 8, QStringLiteral("TT"), rasterFont(defaultFamily(), 12, true), 0xFF000000);
    p.end();
    // Starting values lie just outside the image, so if no dark pixel is found they stay at 60 and
    // 30 and the checks below fail.
    int minX = 60, minY = 30;
    for (int y = 0; y < 30; ++y)
        for (int x = 0; x < 60; ++x)
            if (qRed(image.pixel(x, y)) < 128) {
                minX = std::min(minX, x);
                minY = std::min(minY, y);
            }
    QVERIFY(minX >= 10 && minX <= 12);
    // The given y is the top of the text, not its baseline, which would put ink above row 8. The
    // slack allows for the font's own spacing around the glyph.
    QVERIFY(minY >= 8 && minY <= 13);
}

void TstRaster::traceurDirect()
{
    QImage image = makeBitmap(20, 10, 0xFF000000);
    TraceurLignes t(image);
    QVERIFY(t.prendZoneModifiee().isEmpty());
    t.ligne(2, 2, 10, 2, 0xFFFF0000, true);
    QCOMPARE(image.pixel(2, 2), 0xFFFF0000u);
    QCOMPARE(image.pixel(10, 2), 0xFFFF0000u);
    QCOMPARE(image.pixel(11, 2), 0xFF000000u);
    t.ligne(2, 5, 10, 5, 0xFFFF0000, false);
    QCOMPARE(image.pixel(9, 5), 0xFFFF0000u);
    QCOMPARE(image.pixel(10, 5), 0xFF000000u);
    // A diagonal shares its coverage between two pixels of a column.
    t.ligne(0, 0, 4, 2, 0xFFFF0000, true);
    // Halfway down its slope at x = 1 the line passes y = 0.5, so rows 0 and 1 each get part of
    // the red and neither gets all of it.
    QVERIFY(qRed(image.pixel(1, 0)) > 60 && qRed(image.pixel(1, 1)) > 60);
    QVERIFY(qRed(image.pixel(1, 0)) < 255 && qRed(image.pixel(1, 1)) < 255);
    // The area is the union of the three lines so far, with inclusive corners: the diagonal gives
    // (0, 0), the first line column 10 and the second row 5. Taking it also resets it, as the next
    // check shows.
    QCOMPARE(t.prendZoneModifiee(), QRect(QPoint(0, 0), QPoint(10, 5)));
    QVERIFY(t.prendZoneModifiee().isEmpty());
    // Off the bitmap: skipped, not written.
    t.ligne(-5, -5, 30, 30, 0xFFFF0000, true);
    // The line has slope 1 and the bitmap is 10 rows high, so only (0, 0) to (9, 9) is touched and
    // reported.
    QCOMPARE(t.prendZoneModifiee(), QRect(QPoint(0, 0), QPoint(9, 9)));
    // A wild end point (a NaN rounded to an integer) draws across, no further.
    t.ligne(5, 5, std::numeric_limits<int>::min(), std::numeric_limits<int>::max(), 0xFFFF0000, true);
    // contains() is false for a null rectangle, so this also requires that the line left some
    // trace.
    QVERIFY(QRect(0, 0, 20, 10).contains(t.prendZoneModifiee()));
}

// Each value has two expected results because the 32-bit and 64-bit roundings clamp at different
// limits. Ties go to the even neighbour, and NaN gives 0 in both.
void TstRaster::arrondiBorne_data()
{
    QTest::addColumn<double>("x");
    QTest::addColumn<int>("attendu");
    QTest::addColumn<qint64>("attendu64");
    constexpr int imax = std::numeric_limits<int>::max(), imin = std::numeric_limits<int>::min();
    constexpr qint64 lmax = std::numeric_limits<qint64>::max(), lmin = std::numeric_limits<qint64>::min();
    QTest::newRow("moitié vers le pair bas") << 2.5 << 2 << qint64(2);
    QTest::newRow("moitié vers le pair haut") << 3.5 << 4 << qint64(4);
    QTest::newRow("moitié négative") << -2.5 << -2 << qint64(-2);
    QTest::newRow("plus grand entier") << 2147483647.4 << imax << qint64(imax);
    // Rounds to 2147483648, one more than an int holds: the int result clamps while the 64-bit one
    // keeps the exact value.
    QTest::newRow("juste au-delà") << 2147483647.6 << imax << qint64(2147483648LL);
    QTest::newRow("plus petit entier") << -2147483648.4 << imin << qint64(imin);
    QTest::newRow("1e30") << 1e30 << imax << lmax;
    QTest::newRow("-1e30") << -1e30 << imin << lmin;
    QTest::newRow("infini") << std::numeric_limits<double>::infinity() << imax << lmax;
    QTest::newRow("NaN") << std::numeric_limits<double>::quiet_NaN() << 0 << qint64(0);
}

void TstRaster::arrondiBorne()
{
    // Out-of-range conversions are undefined behaviour: they clamp instead.
    QFETCH(double, x);
    QFETCH(int, attendu);
    QFETCH(qint64, attendu64);
    QCOMPARE(vellaro::roundEven(x), attendu);
    QCOMPARE(qint64(vellaro::roundEven64(x)), attendu64);
}

// The tests create widgets and draw text, which need the application object this macro sets up.
QTEST_MAIN(TstRaster)
#include "tst_raster.moc"
