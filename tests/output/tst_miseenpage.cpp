/*
 * Checks the page layout computed for printing an image of a given height/width ratio as a grid of
 * copies on a sheet. Tests fill a MiseEnPage and pass it to verifieMiseEnPage, which writes copy
 * size and centred margins back into that object. The preview and print rectangles are then read
 * from the same object, so the check has to run first.
 */
#include "core/output/miseenpage.h"

#include <QtTest>

using namespace vellaro;

class TstMiseEnPage : public QObject {
    Q_OBJECT
private slots:
    void verification_data();
    void verification();
    void secondeVerificationInchangee();
    void apercu();
    void rectangles();
    void gris();
};

// With 10 mm margins on 210 x 297, 0,75 in 2 x 3 gives (190 - 2 x 5) / 3 = 60 wide and 45 high.
// The rows take 95 of 277 mm, and half the remaining 182 goes to each side: 10 + 91 = 101.
void TstMiseEnPage::verification_data()
{
    QTest::addColumn<double>("coef");
    QTest::addColumn<bool>("paysage");
    QTest::addColumn<int>("lignes");
    QTest::addColumn<int>("colonnes");
    QTest::addColumn<int>("espace");
    QTest::addColumn<bool>("correcte");
    QTest::addColumn<QList<int>>("attendu");  // larg, haut, gauche, droite, haut, bas
    QTest::newRow("808 x 200 portrait") << 200.0 / 808 << false << 1 << 1 << 5 << true
                                        << QList<int>{190, 47, 10, 10, 125, 125};
    QTest::newRow("0,75 en 2 x 3") << 0.75 << false << 2 << 3 << 5 << true
                                   << QList<int>{60, 45, 10, 10, 101, 101};
    QTest::newRow("rapport 2 paysage") << 2.0 << true << 1 << 1 << 5 << true
                                       << QList<int>{95, 190, 101, 101, 10, 10};
    // Nine gaps of 15 mm leave 55 mm for ten columns, about 5 mm each: refused, with size 0 and
    // margins untouched.
    QTest::newRow("10 colonnes, 15 mm") << 1.0 << false << 1 << 10 << 15 << false
                                        << QList<int>{0, 0, 10, 10, 10, 10};
    QTest::newRow("trop plate") << 0.01 << false << 1 << 1 << 5 << false
                                << QList<int>{0, 0, 10, 10, 10, 10};
}

void TstMiseEnPage::verification()
{
    QFETCH(double, coef);
    QFETCH(bool, paysage);
    QFETCH(int, lignes);
    QFETCH(int, colonnes);
    QFETCH(int, espace);
    QFETCH(bool, correcte);
    QFETCH(QList<int>, attendu);
    MiseEnPage m;
    m.CoefHautSLarg = coef;
    // Landscape exists only as swapped sheet dimensions, so the swap must precede the check.
    if (paysage)
        std::swap(m.LargeurPage, m.HauteurPage);
    m.NbrLig = lignes;
    m.NbrCol = colonnes;
    m.EspaceMM = espace;
    const Verification v = verifieMiseEnPage(m);
    QCOMPARE(v.correcte, correcte);
    // The outer parentheses keep the commas in the braces from splitting the macro's arguments.
    QCOMPARE((QList<int>{m.LargDocMM, m.HautDocMM, m.MargeGaucheMM, m.MargeDroiteMM,
                         m.MargeHautMM, m.MargeBasMM}),
             attendu);
}

// The first check leaves 125 mm margins, so the second starts from its own result and must move
// nothing.
void TstMiseEnPage::secondeVerificationInchangee()
{
    MiseEnPage m;
    m.CoefHautSLarg = 200.0 / 808;
    verifieMiseEnPage(m);
    const MiseEnPage apres = m;
    const Verification v = verifieMiseEnPage(m);
    QVERIFY(v.correcte);
    QVERIFY(!v.margesLaterales && !v.margesVerticales);
    QCOMPARE(m.MargeHautMM, apres.MargeHautMM);
    QCOMPARE(m.HautDocMM, apres.HautDocMM);
}

void TstMiseEnPage::apercu()
{
    MiseEnPage m;
    m.CoefHautSLarg = 200.0 / 808;
    verifieMiseEnPage(m);
    const QImage a = apercuPage(m, 130, 183);
    const QRgb gris = 0xFFBFBFBF, blanc = 0xFFFFFFFF;
    // The left edge is 10 x 130 / 210 = 6.2 and the top 125 x 183 / 297 = 77.02, so grey starts at
    // (6, 77).
    QCOMPARE(a.pixel(6, 77), gris);
    QCOMPARE(a.pixel(122, 105), gris);
    QCOMPARE(a.pixel(5, 77), blanc);
    QCOMPARE(a.pixel(123, 90), blanc);
    QCOMPARE(a.pixel(60, 76), blanc);
    QCOMPARE(a.pixel(60, 106), blanc);
}

void TstMiseEnPage::rectangles()
{
    MiseEnPage m;
    m.CoefHautSLarg = 0.75;
    m.NbrLig = 2;
    m.NbrCol = 3;
    verifieMiseEnPage(m);
    const auto r = rectanglesImpression(m, 10.0);  // 10 device pixels per mm
    QCOMPARE(int(r.size()), 6);
    QCOMPARE(r[0], QRect(100, 1010, 600, 450));
    QCOMPARE(r[1], QRect(750, 1010, 600, 450));   // columns first, gap 5 mm
    QCOMPARE(r[3], QRect(100, 1510, 600, 450));   // then the next row
}

void TstMiseEnPage::gris()
{
    QImage image(2, 1, QImage::Format_ARGB32_Premultiplied);
    image.setPixel(0, 0, qRgb(200, 100, 50));
    image.setPixel(1, 0, qRgb(255, 255, 255));
    convertitEnGris(image);
    // (12200 + 17400 + 1050) div 256 = 119. The weights total 256, which keeps white at 255.
    QCOMPARE(image.pixel(0, 0), qRgb(119, 119, 119));  // (61 R + 174 G + 21 B) div 256
    QCOMPARE(image.pixel(1, 0), qRgb(255, 255, 255));
}

QTEST_APPLESS_MAIN(TstMiseEnPage)
#include "tst_miseenpage.moc"
