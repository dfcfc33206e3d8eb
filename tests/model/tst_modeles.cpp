/*
 * Checks depth-to-velocity lookup in the model store, the sampled reference row, the reset to the
 * two usual models and the choice of the row to trace. Qt Test calls init() before each test
 * function and each data row, so the shared store starts again with seven models and a test may
 * append to it or shrink it. A slot ending in _data fills the table that the slot of the same name
 * reads.
 */
#include "core/model/modeles.h"
#include "core/model/reference.h"

#include <QtTest>

using namespace vellaro;

class TstModeles : public QObject {
    Q_OBJECT
private slots:
    void init();
    void vitesseP_data();
    void vitesseP();
    void vitessePModeleAbsentOuVide();
    void vitessePArrondiFlottant();
    void tableReference_data();
    void tableReference();
    void installeModelesUsuels();
    void ligneTracee_data();
    void ligneTracee();
};

namespace {
MagasinModeles magasin;
}

void TstModeles::init()
{
    // The data rows address models by index, so the two usual ones must be alone in the store
    // before the five below take 2 to 6. The rows r and e are required arguments and are dropped
    // here.
    magasin = {};
    TableV r{}, e{};
    vellaro::installeModelesUsuels(magasin, r, e, 119, 6.72);
    magasin.Modeles.push_back({{0, 6.0f, 0}, {100, 8.0f, 0}});                             // 2: ramp
    magasin.Modeles.push_back({{0, 6.0f, 0}, {100, 6.0f, 0}, {100, 8.0f, 0}, {200, 8.0f, 0}}); // 3: jump
    magasin.Modeles.push_back({{10, 6.0f, 0}, {50, 8.0f, 0}});                            // 4: starts deep
    magasin.Modeles.push_back({{0, 5.5f, 0}});                                            // 5: one point
    magasin.Modeles.push_back({});                                                        // 6: empty
}

void TstModeles::vitesseP_data()
{
    QTest::addColumn<int>("modele");
    QTest::addColumn<int>("profondeur");
    QTest::addColumn<float>("attendu");
    QTest::newRow("uniforme surface") << 1 << 0 << 6.74f;
    QTest::newRow("uniforme 3000") << 1 << 3000 << 6.74f;
    QTest::newRow("uniforme 6370") << 1 << 6370 << 6.74f;
    QTest::newRow("uniforme sous le centre") << 1 << 7000 << 6.74f;
    QTest::newRow("rampe milieu") << 2 << 50 << 7.0f;
    QTest::newRow("rampe dernier point") << 2 << 100 << 8.0f;
    // Beyond the deepest point the last velocity holds; extending the slope would give 9.0 here.
    QTest::newRow("rampe au-dela") << 2 << 150 << 8.0f;
    QTest::newRow("saut juste au-dessus") << 3 << 99 << 6.0f;
    // Of two points at one depth the second counts from that depth on, so the jump belongs to the
    // lower layer.
    QTest::newRow("saut a sa profondeur") << 3 << 100 << 8.0f;
    // A depth above the first point also gets the last point's velocity, 8.0, not the first one's
    // 6.0.
    QTest::newRow("au-dessus du premier point") << 4 << 5 << 8.0f;
    QTest::newRow("un seul point") << 5 << 1234 << 5.5f;
    QTest::newRow("reference noyau") << 0 << 2887 << 7.98f;
    QTest::newRow("reference juste avant le noyau") << 0 << 2886 << 13.64f;
}

void TstModeles::vitesseP()
{
    QFETCH(int, modele);
    QFETCH(int, profondeur);
    QFETCH(float, attendu);
    QCOMPARE(magasin.VitesseP(modele, profondeur), attendu);
}

void TstModeles::vitessePModeleAbsentOuVide()
{
    QCOMPARE(magasin.VitesseP(6, 10), -1.0f);
    QCOMPARE(magasin.VitesseP(7, 10), -1.0f);
    // Index 5 was valid until this shrink to indices 0 to 2, so the answer must follow the current
    // size.
    magasin.Modeles.resize(3);
    QCOMPARE(magasin.VitesseP(5, 10), -1.0f);
}

void TstModeles::vitessePArrondiFlottant()
{
    // 6.0 + 2.0 * 51 / 100 = 7.02 once rounded to a 32-bit float.
    magasin.Modeles.push_back({{0, 6.0f, 3.5f}, {100, 8.0f, 4.5f}, {6370, 10.0f, 5.0f}});
    const int n = static_cast<int>(magasin.Modeles.size()) - 1;
    QCOMPARE(magasin.VitesseP(n, 51), 7.02f);
}

void TstModeles::tableReference_data()
{
    QTest::addColumn<int>("i");
    QTest::addColumn<double>("attendu");
    const QList<QPair<int, double>> rows = {
        {0, 6.7400},   {8, 7.7800},   {9, 7.8971},   {29, 10.2400},  {36, 10.8613},
        {53, 11.7400}, {100, 13.0730}, {113, 13.4416}, {118, 13.4700}, {119, 7.9100},
        {120, 7.9557}, {132, 8.5043}, {150, 9.1254},  {176, 9.7983},  {196, 9.9640},
        {202, 10.5083}, {209, 10.7814}, {241, 10.7447}, {249, 10.6088}, {250, 10.5900},
    };
    for (const auto& [i, v] : rows)
        QTest::newRow(qPrintable(QString::number(i))) << i << v;
}

void TstModeles::tableReference()
{
    QFETCH(int, i);
    QFETCH(double, attendu);
    const TableV t = vellaro::tableReference(119);
    // QCOMPARE tolerates about one part in 1e12 on doubles, so the interpolated sample is first
    // rounded to the four decimals of the table.
    QCOMPARE(std::round(t[i] * 10000) / 10000, attendu);
}

void TstModeles::installeModelesUsuels()
{
    // A store that already holds loaded models comes back to the two usual ones.
    MagasinModeles store;
    store.Modeles.resize(5);
    // Index 4 would point past the end once two models are left, so the reset must bring the
    // current number back as well.
    store.NumModeleCourant = 4;
    TableV r{}, e{};
    vellaro::installeModelesUsuels(store, r, e, 119, 6.72);
    const std::vector<ModeleCeler>& m = store.Modeles;
    QCOMPARE(store.NumModeleCourant, 0);
    QCOMPARE(m.size(), std::size_t(2));
    QCOMPARE(m[0].size(), std::size_t(18));
    QCOMPARE(m[1].size(), std::size_t(2));
    QCOMPARE(m[0][17].Prof, 6730);
    QCOMPARE(m[0][17].VitS, 3.50f);
    QCOMPARE(r[118], 13.47);
    QCOMPARE(r[119], 7.91);
    for (double v : e)
        QCOMPARE(v, 6.72);
    // Every sample is set: the core's drop lies between 118 and 119 only.
    for (int i = 1; i <= 250; ++i) {
        // r starts at zero, so a sample left unset fails the 6.0 floor; r[0] is covered by the
        // step to r[1].
        QVERIFY(r[i] > 6.0);
        if (i != 119 && i != 2 && i != 5 && i != 7)
            QVERIFY2(std::fabs(r[i] - r[i - 1]) < 0.7, qPrintable(QString::number(i)));
    }
}

void TstModeles::ligneTracee_data()
{
    QTest::addColumn<int>("Modele");
    QTest::addColumn<double>("surface");
    QTest::addColumn<double>("centre");
    QTest::addColumn<int>("attendue");
    QTest::newRow("reference chosen") << 0 << 6.0 << 0.0 << 0;
    QTest::newRow("entered row filled") << 1 << 6.0 << 11.0 << 1;
    QTest::newRow("entered row empty at the centre") << 1 << 6.0 << 0.0 << 0;
    // Only the centre sample tells an unfilled row; a zero elsewhere is the
    // pupil's own (and refused later as an impossible velocity).
    QTest::newRow("zero at the surface only") << 1 << 0.0 << 11.0 << 1;
}

void TstModeles::ligneTracee()
{
    QFETCH(int, Modele);
    QFETCH(double, surface);
    QFETCH(double, centre);
    TableV entre;
    // The samples between the two ends stay at 8.0, so the rows differ only in Modele and in the
    // end values.
    entre.fill(8.0);
    entre.front() = surface;
    entre.back() = centre;
    QTEST(vellaro::ligneTracee(Modele, entre), "attendue");
}

QTEST_APPLESS_MAIN(TstModeles)
#include "tst_modeles.moc"
