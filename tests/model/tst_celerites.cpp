// The velocity rule that readers and engines share.

#include "core/model/celerites.h"

#include <QTest>
#include <cmath>
#include <limits>

using namespace vellaro;

class TstCelerites : public QObject {
    Q_OBJECT
private slots:
    void regle_data();
    void regle();
};

// Each row gives one speed and the verdicts expected from the rule; the limits 0.1 and 1000 are
// themselves admitted.
void TstCelerites::regle_data()
{
    QTest::addColumn<double>("v");
    QTest::addColumn<bool>("p");      // a valid P velocity
    QTest::addColumn<bool>("s");      // a valid S velocity
    QTest::addColumn<bool>("pLue");   // admitted as read for P (-1 marks no value)
    const double inf = std::numeric_limits<double>::infinity();
    QTest::newRow("croûte") << 6.74 << true << true << true;
    QTest::newRow("borne basse") << 0.1 << true << true << true;
    QTest::newRow("sous la borne basse") << 0.0999 << false << false << false;
    QTest::newRow("borne haute") << 1000.0 << true << true << true;
    QTest::newRow("au-delà") << 1000.001 << false << false << false;
    // Zero is a valid speed for S alone, since shear waves do not cross a liquid; for P it is
    // refused.
    QTest::newRow("liquide") << 0.0 << false << true << false;
    QTest::newRow("plus petit dénormal") << 5e-324 << false << false << false;
    // A reader may hand on -1 although it is no valid speed: it gives false, false, true, where -5
    // gives false three times.
    QTest::newRow("absente") << -1.0 << false << false << true;
    QTest::newRow("négative") << -5.0 << false << false << false;
    // NaN fails both < and >, so a rule made only of two rejections would let it pass.
    QTest::newRow("NaN") << std::nan("") << false << false << false;
    QTest::newRow("infinie") << inf << false << false << false;
    QTest::newRow("1e308") << 1e308 << false << false << false;
}

void TstCelerites::regle()
{
    QFETCH(double, v);
    QFETCH(bool, p);
    QFETCH(bool, s);
    QFETCH(bool, pLue);
    QCOMPARE(celeriteValide(v, Onde::P), p);
    QCOMPARE(celeriteValide(v, Onde::S), s);
    QCOMPARE(celeriteLueAdmise(v, Onde::P), pLue);
    QCOMPARE(refusCelerite(v, Onde::P).isEmpty(), pLue);
    // The table has no column for S as read, so the verdict is derived: -1 has s false but must
    // give no refusal text, while -5 must give one.
    QCOMPARE(refusCelerite(v, Onde::S).isEmpty(), s || v == -1.0);
}

QTEST_GUILESS_MAIN(TstCelerites)
#include "tst_celerites.moc"
