/*
 * Checks the Moho depth calculation and its texts without any window. Each calculation test fills
 * an EntreesMoho, passes it to calculeMoho() and reads the ResultatMoho. In delay mode the two
 * arrival times come out of the crust speed and the delay; in time mode (ModeTA) the delay and the
 * crust speed come out of the two times. Further tests cover the error messages, the number
 * formats and the clamping to box ranges. The expected decimal commas depend on the French default
 * locale set before the first test.
 */
#include "core/moho/calculmoho.h"

#include <QTest>
#include <cmath>

using namespace vellaro::moho;

class TestCalculMoho : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { QLocale::setDefault(QLocale(QLocale::French)); }

    void modeDecalage_data()
    {
        QTest::addColumn<int>("foyer");
        QTest::addColumn<int>("distance");
        QTest::addColumn<double>("delai");
        QTest::addColumn<double>("profondeur");
        QTest::addColumn<QString>("texte");
        QTest::addColumn<double>("tod");
        QTest::addColumn<double>("tor");
        // The reflected path is the direct one plus speed times delay: 20 + 6 × 6 = 56 km. With
        // the focus at the surface, (2h)² + 20² = 56² gives h = 26.15 km. The times are 20 / 6 =
        // 3.33 s and 3.33 + 6 = 9.33 s.
        QTest::newRow("défauts") << 0 << 20 << 6.0 << 26.15 << "26,2 km" << 3.33 << 9.33;
        QTest::newRow("foyer 10 km") << 10 << 20 << 6.0 << 32.41 << "32,4 km" << 3.73 << 9.73;
        // Times beyond the boxes' range clamp to 100 s.
        QTest::newRow("1000 km") << 0 << 1000 << 6.0 << 135.37 << "135,4 km" << 100.0 << 100.0;
    }
    void modeDecalage()
    {
        QFETCH(double, profondeur);
        QFETCH(QString, texte);
        QFETCH(double, tod);
        QFETCH(double, tor);
        QFETCH(int, foyer);
        QFETCH(int, distance);
        QFETCH(double, delai);
        EntreesMoho e;
        e.ProfFoyer = foyer;
        e.DistSismo = distance;
        e.deltat = delai;
        const ResultatMoho r = calculeMoho(e);
        QVERIFY(r.Calcule);
        QCOMPARE(r.Erreur, ErreurMoho::Aucune);
        // The depth is not rounded to two decimals (26.1534 in the first row), hence the
        // tolerance; the times below must equal their two-decimal values.
        QVERIFY(std::fabs(r.ProfM - profondeur) < 0.005);
        QCOMPARE(texteProfondeur(r.ProfM), texte);
        QCOMPARE(r.TOD, tod);
        QCOMPARE(r.TOR, tor);
        QCOMPARE(r.CelerCroute, 6.0);
    }

    void modeTemps_data()
    {
        QTest::addColumn<double>("tod");
        QTest::addColumn<double>("tor");
        QTest::addColumn<int>("erreur");
        QTest::addColumn<double>("deltat");
        QTest::addColumn<double>("croute");
        // Equal times are refused like reversed ones, and the delay and crust speed then keep
        // their defaults of 6.
        QTest::newRow("temps égaux") << 5.0 << 5.0 << int(ErreurMoho::ReflechieAvantDirecte)
                                     << 6.0 << 6.0;
        QTest::newRow("réfléchie avant") << 7.0 << 5.0 << int(ErreurMoho::ReflechieAvantDirecte)
                                         << 6.0 << 6.0;
        // 20 km in 2.5 s is exactly 8 km/s, the highest crust speed accepted.
        QTest::newRow("8 km/s accepté") << 2.5 << 12.0 << int(ErreurMoho::Aucune) << 9.5 << 8.0;
        // 20 / 2.4 = 8.33 km/s is refused. The delay 12 − 2.4 = 9.6 is still returned, but the
        // crust speed stays at 6.
        QTest::newRow("trop élevée") << 2.4 << 12.0 << int(ErreurMoho::CeleriteElevee) << 9.6
                                     << 6.0;
        // 20 / 10.5 = 1.90 km/s falls under the crust's lower bound of 2.
        QTest::newRow("trop faible") << 10.5 << 12.0 << int(ErreurMoho::CeleriteFaible) << 1.5
                                     << 6.0;
        // A zero direct time gives no speed to divide out, so it has an error of its own and
        // changes neither value.
        QTest::newRow("direct nul") << 0.0 << 5.0 << int(ErreurMoho::DirecteNulle) << 6.0 << 6.0;
        QTest::newRow("5 km/s") << 4.0 << 10.0 << int(ErreurMoho::Aucune) << 6.0 << 5.0;
    }
    void modeTemps()
    {
        QFETCH(double, tod);
        QFETCH(double, tor);
        QFETCH(int, erreur);
        QFETCH(double, deltat);
        QFETCH(double, croute);
        EntreesMoho e;
        e.ModeTA = true;
        e.TOD = tod;
        e.TOR = tor;
        const ResultatMoho r = calculeMoho(e);
        QCOMPARE(int(r.Erreur), erreur);
        QCOMPARE(r.Calcule, r.Erreur == ErreurMoho::Aucune);
        QCOMPARE(r.deltat, deltat);
        QCOMPARE(r.CelerCroute, croute);
        // The arrival times are the pupil's, never rewritten.
        QCOMPARE(r.TOD, e.TOD);
        QCOMPARE(r.TOR, e.TOR);
        if (r.Calcule)
            QCOMPARE(r.CC, r.CelerCroute);
    }

    void pasDeResultat()
    {
        EntreesMoho e;
        // A zero delay gives no depth, yet it is not reported as an error here: a caller has to
        // test Calcule, not only Erreur.
        e.deltat = 0.0;
        const ResultatMoho r = calculeMoho(e);
        QVERIFY(!r.Calcule);
        QCOMPARE(r.Erreur, ErreurMoho::Aucune);
    }

    void directions()
    {
        EntreesMoho e;
        e.ProfFoyer = 10;
        const ResultatMoho r = calculeMoho(e);
        QVERIFY(std::fabs(r.Angle0 + std::atan2(10.0, 20.0)) < 1e-12);
        QVERIFY(std::fabs(r.AngleBut - std::atan2(2 * r.ProfM - 10, 20.0)) < 1e-12);
        // The reflected path is the direct one plus CC * DT.
        const double reflechi = (2 * r.ProfM - 10) / std::sin(r.AngleBut);
        QVERIFY(std::fabs(reflechi - (std::sqrt(500.0) + 36.0)) < 1e-9);
    }

    void messages()
    {
        QCOMPARE(messageErreur(ErreurMoho::ReflechieAvantDirecte),
                 QStringLiteral("L'onde réfléchie met plus de temps que l'onde directe"));
        QCOMPARE(messageErreur(ErreurMoho::CeleriteElevee),
                 QStringLiteral("La célérité des ondes P n'est pas si élevée dans la croûte.\n"
                                "Augmenter les temps ou diminuer la distance"));
        QCOMPARE(messageErreur(ErreurMoho::CeleriteFaible),
                 QStringLiteral("La célérité des ondes P n'est pas si faible dans la croûte\n"
                                "Diminuer les temps ou augmenter la distance"));
        QVERIFY(messageErreur(ErreurMoho::DirecteNulle).contains(QStringLiteral("zéro")));
    }

    void formats()
    {
        // Trailing zeros are dropped, so 26.0 gives "26", and thousands get no separator. A locale
        // passed as the last argument replaces the default one.
        QCOMPARE(formatDecimales(26.1506, 1), QStringLiteral("26,2"));
        QCOMPARE(formatDecimales(26.0, 1), QStringLiteral("26"));
        QCOMPARE(formatDecimales(3.3333, 3), QStringLiteral("3,333"));
        QCOMPARE(formatDecimales(9.5, 3), QStringLiteral("9,5"));
        QCOMPARE(formatDecimales(1234.5, 1), QStringLiteral("1234,5"));
        QCOMPARE(formatDecimales(3.33, 3, QLocale::c()), QStringLiteral("3.33"));
        QCOMPARE(texteArriveeDirecte(3.33),
                 QStringLiteral("Arrivée des ondes P directes à\u00A0 t = 3,33 s"));
        QCOMPARE(texteArriveeReflechie(9.33),
                 QStringLiteral("Arrivée des ondes P réfléchies à\u00A0 t = 9,33 s"));
    }

    void boites()
    {
        QCOMPARE(valeurBoite(150.0, kPlageTemps), 100.0);
        QCOMPARE(valeurBoite(-1.0, kPlageTemps), 0.0);
        // Values inside the range are rounded to two decimals.
        QCOMPARE(valeurBoite(3.3333, kPlageTemps), 3.33);
        QCOMPARE(valeurBoite(1.0, kPlageCroute), 2.0);
        QCOMPARE(valeurBoite(5.0, Plage{0.0, 0.0}), 5.0);  // an empty range does not clamp
    }
};

QTEST_APPLESS_MAIN(TestCalculMoho)
#include "tst_calculmoho.moc"
