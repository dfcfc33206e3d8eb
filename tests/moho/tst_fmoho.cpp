/*
 * Drives the Moho window as a user would and reads back its boxes, labels and drawn pixels.
 * OKClick() calculates, draws and runs the whole animation before it returns, handling events in
 * its pauses. Tests can therefore check the final state straight after the call, while
 * pendantAnimation() must be set up before it to act midway. Error messages are collected through
 * a hook into a list emptied before each test. The last test creates the program's full set of
 * windows to check how they work together.
 */
#include "app/application.h"
#include "ui/widgets/errorbox.h"
#include "ui/main/form1.h"
#include "ui/widgets/fenetres.h"
#include "ui/widgets/panel.h"
#include "ui/info/info_b.h"
#include "core/moho/animationmoho.h"
#include "ui/widgets/boitedecimale.h"
#include "ui/moho/fmoho.h"
#include "ui/widgets/imageview.h"

#include <QAction>
#include <QCheckBox>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QSpinBox>
#include <QTest>
#include <QTimer>
#include <functional>
#include <memory>

using vellaro::moho::kCroute;
using vellaro::moho::kRaiVert;

namespace {

// Base is the colour behind a box's text. The window uses it to show which boxes the current mode
// reads: white when in use, grey when not.
QColor fond(QWidget* w)
{
    return w->palette().color(QPalette::Base);
}

// Runs `action` once, from within the animation's event pauses, as soon as the
// animation is under way (its stop button shows).
void pendantAnimation(TFMoho& w, std::function<void()> action)
{
    // The window owns the timer, so the timer goes with it if the animation never starts.
    auto* minuterie = new QTimer(&w);
    QObject::connect(minuterie, &QTimer::timeout, &w, [&w, minuterie, action] {
        // The timer may fire before the animation has begun; those ticks do nothing and the next
        // one tries again.
        if (w.Stop->isHidden())
            return;
        action();
        minuterie->stop();
        // The timer is still emitting its signal here, so it cannot be deleted on the spot;
        // deleteLater() waits for the event loop.
        minuterie->deleteLater();
    });
    // A zero interval fires whenever the event loop has nothing else to do, so the action runs in
    // one of the first pauses.
    minuterie->start(0);
}

} // namespace

class TestFMoho : public QObject {
    Q_OBJECT
private:
    QStringList Erreurs;

private slots:
    void initTestCase()
    {
        QLocale::setDefault(QLocale(QLocale::French));
        // The hook belongs to the whole program and is set once; it captures this object, which
        // outlives all the tests.
        vellaro::setErreurHook([this](const QString& m) { Erreurs << m; });
    }
    // Runs before each test and each data row, so a test can count on seeing only its own
    // messages.
    void init() { Erreurs.clear(); }

    void creation()
    {
        TFMoho w;
        QCOMPARE(w.windowTitle(), QStringLiteral("Vellaro et Moho"));
        QCOMPARE(w.size(), QSize(1013, 468 + w.menuBar()->sizeHint().height()));
        QVERIFY(w.Deca->isChecked());
        QVERIFY(!w.TA->isChecked());
        QVERIFY(!w.TOD->isEnabled());
        QCOMPARE(fond(w.TOD), QColor(0xC0, 0xC0, 0xC0));
        QCOMPARE(w.LProfMoho->text(), QStringLiteral("... km"));
        QCOMPARE(w.deltat->text(), QStringLiteral("6,00"));
        QCOMPARE(w.coupe->geometry(), QRect(96, 192, 808, 200));
        QCOMPARE(w.coupe->bitmap().size(), QSize(808, 200));
        // The ground's surface is at row 20 of the picture: row 10 is sky and row 100 is crust.
        QCOMPARE(w.coupe->bitmap().pixel(10, 10), vellaro::moho::kCiel);
        QCOMPARE(w.coupe->bitmap().pixel(10, 100), kCroute);
        QCOMPARE(w.NivM, 180);
        QCOMPARE(w.NbCycles, 1);
        QVERIFY(w.Libre);
        // isHidden() tells whether the widget itself was hidden. isVisible() would also need its
        // window to be on screen.
        QVERIFY(w.Stop->isHidden() && w.LEch->isHidden() && w.PArrivee->isHidden());
        QVERIFY(w.Imprimer->isVisible());  // printed through the print layout window
        QCOMPARE(w.Imprimer->data().toInt(), 1);
        QCOMPARE(w.Copier->iconText(), QStringLiteral("Copier"));
    }

    void boiteDecimale()
    {
        vellaro::BoiteDecimale b(nullptr, 2.0, 8.0, 0.1, 6.0);
        b.setValeur(9.5);
        QCOMPARE(b.Valeur(), 8.0);
        QCOMPARE(b.text(), QStringLiteral("8,00"));
        b.setValeur(3.456);
        QCOMPARE(b.text(), QStringLiteral("3,46"));
        QCOMPARE(b.Valeur(), 3.46);
        // An emptied box reads as its minimum, so a calculation still gets a number within the
        // range.
        b.findChild<QLineEdit*>()->setText(QString());
        QCOMPARE(b.Valeur(), 2.0);
    }

    void calculParDefaut_data()
    {
        QTest::addColumn<int>("foyer");
        QTest::addColumn<QString>("profondeur");
        QTest::addColumn<QString>("tod");
        QTest::addColumn<QString>("tor");
        QTest::addColumn<int>("yFoyer");
        QTest::addColumn<int>("lse");
        // The expected pixels fit a Moho drawn 160 rows below the surface, from row 20 to row 180.
        // For 26.15 km that is 6.12 pixels per km, so the 5 km bar is 31 pixels long.
        QTest::newRow("défauts") << 0 << "26,2 km" << "3,33" << "9,33" << 20 << 31;
        // At 160 / 32.41 = 4.94 pixels per km, the focus is 49 rows below the surface, at row 69,
        // and the 5 km bar shrinks to 25 pixels.
        QTest::newRow("foyer 10 km") << 10 << "32,4 km" << "3,73" << "9,73" << 69 << 25;
    }
    void calculParDefaut()
    {
        QFETCH(int, foyer);
        QFETCH(QString, profondeur);
        QFETCH(QString, tod);
        QFETCH(QString, tor);
        QFETCH(int, yFoyer);
        QFETCH(int, lse);
        TFMoho w;
        w.ProfFoyer->setValue(foyer);
        w.OKClick();
        QVERIFY(Erreurs.isEmpty());
        QCOMPARE(w.LProfMoho->text(), profondeur);
                QCOMPARE(w.TOD->text(), tod);
        QCOMPARE(w.TOR->text(), tor);
        QCOMPARE(w.PArrivee->text(),
                 QStringLiteral("Arrivée des ondes P directes à\u00A0 t = ") + tod + " s");
        QCOMPARE(w.PArriveeR->text(),
                 QStringLiteral("Arrivée des ondes P réfléchies à\u00A0 t = ") + tor + " s");
        // The animation ran to its end.
        QVERIFY(!w.PArrivee->isHidden() && !w.PArriveeR->isHidden());
        QVERIFY(w.OK->isEnabled());
        QVERIFY(w.Stop->isHidden());
        QCOMPARE(w.LEch->text(), QStringLiteral("Echelle : 5 km"));
        QCOMPARE(w.LEchV->text(), QStringLiteral("5 km"));
        QVERIFY(!w.LEch->isHidden() && !w.LEchV->isHidden());
                QCOMPARE(w.LSE, lse);
        // The horizontal bar is centred on its label, so its start moves with both the label's
        // width and the bar's length.
        QCOMPARE(w.XEH, (w.LEch->width() - lse) / 2 + 728);
        QCOMPARE(w.YEH, 402);
        QCOMPARE(w.XEV, 924);
        // The vertical bar keeps its middle when its length changes: 31 pixels start at 223 and 25
        // start at 226, both centred on 238.5.
        QCOMPARE(w.YEV, (13 - lse) / 2 + 232);
        // 192 is the top of the section in the window, so the label follows the focus's row in the
        // picture.
        QCOMPARE(w.LFoyer->y(), 192 + yFoyer - 6);
        // The crust's box stays at 272 as long as the focus label leaves it room: with the focus
        // at 10 km the label starts at 255 and needs the space down to 270.
        QCOMPARE(w.PCroute->y(), 272);
        const QImage& image = w.coupe->bitmap();
        QCOMPARE(image.pixel(w.XSismo, 17), vellaro::moho::kSismographe);
        // A surface focus sends the direct ray along row 20, where it can be tested at a fixed
        // point; from a deeper focus it is slanted.
        if (w.PF == 0)
            QCOMPARE(image.pixel(400, 20), kRaiVert);
    }

    void barresDansLaFenetre()
    {
        TFMoho w;
        w.OKClick();
        // The scale bars lie outside the section, which ends at x = 904 and y = 392, so they are
        // looked for in a grab of the whole central widget.
        const QImage vue = w.centralWidget()->grab().toImage();
        QCOMPARE(vue.pixelColor(w.XEH + 10, w.YEH), QColor(Qt::black));
        QCOMPARE(vue.pixelColor(w.XEV, w.YEV + 10), QColor(Qt::black));
    }

    // The focus label pushes the crust's box below it.
    void etiquettesSeparees()
    {
        TFMoho w;
        // A focus at 20 km puts the Moho at 40.55 km, or 3.95 pixels per km, and the focus at row
        // 20 + 79 = 99. Its label starts at 285, so the crust's box has to move from 272 to 300.
        w.ProfFoyer->setValue(20);
        w.OKClick();
        QCOMPARE(w.LFoyer->y(), 192 + 99 - 6);
        QCOMPARE(w.PCroute->y(), w.LFoyer->y() + 13 + 2);
    }

    void changementDeMode()
    {
        TFMoho w;
        QTest::mouseClick(w.TA, Qt::LeftButton);
        QVERIFY(w.TA->isChecked() && !w.Deca->isChecked());
        QVERIFY(!w.deltat->isEnabled() && !w.CelerCroute->isEnabled());
        QVERIFY(w.TOD->isEnabled() && w.TOR->isEnabled());
        QCOMPARE(fond(w.deltat), QColor(0xC0, 0xC0, 0xC0));
        QCOMPARE(fond(w.CelerCroute), QColor(0xC0, 0xC0, 0xC0));
        QCOMPARE(fond(w.TOD), QColor(Qt::white));
        QCOMPARE(fond(w.TOR), QColor(Qt::white));
        // Clicking the ticked box leaves it ticked.
        QTest::mouseClick(w.TA, Qt::LeftButton);
        // A plain check box would be unticked by a second click. These two act as a pair in which
        // one mode is always chosen.
        QVERIFY(w.TA->isChecked() && !w.Deca->isChecked());
        QTest::mouseClick(w.Deca, Qt::LeftButton);
        QVERIFY(w.Deca->isChecked() && !w.TA->isChecked());
        QVERIFY(w.deltat->isEnabled() && !w.TOD->isEnabled());
        QCOMPARE(fond(w.deltat), QColor(Qt::white));
        QCOMPARE(fond(w.TOR), QColor(0xC0, 0xC0, 0xC0));
        QVERIFY(w.Libre);
    }

    void modeTemps_data()
    {
        QTest::addColumn<double>("tod");
        QTest::addColumn<QString>("message");
        QTest::addColumn<QString>("deltat");
        QTest::addColumn<QString>("croute");
        QTest::addColumn<QString>("profondeur");
        QTest::newRow("égaux") << 12.0 << "L'onde réfléchie" << "6,00" << "6,00" << "... km";
        // The depth is 46.947 km: 46,9 with the one decimal shown here, though two decimals would
        // give 46.95.
        QTest::newRow("8 km/s") << 2.5 << "" << "9,50" << "8,00" << "46,9 km";
        // The delay box is updated even though the calculation fails, while the crust speed keeps
        // its last accepted value.
        QTest::newRow("élevée") << 2.4 << "élevée" << "9,60" << "6,00" << "... km";
        QTest::newRow("faible") << 10.5 << "faible" << "1,50" << "6,00" << "... km";
        QTest::newRow("direct nul") << 0.0 << "zéro" << "6,00" << "6,00" << "... km";
    }
    void modeTemps()
    {
        QFETCH(double, tod);
        QFETCH(QString, message);
        QFETCH(QString, deltat);
        QFETCH(QString, croute);
        QFETCH(QString, profondeur);
        TFMoho w;
        w.TAClick();
        w.TOD->setValeur(tod);
        w.TOR->setValeur(12.0);
        w.OKClick();
        if (message.isEmpty()) {
            QVERIFY(Erreurs.isEmpty());
        } else {
            QCOMPARE(Erreurs.size(), 1);
            QVERIFY2(Erreurs[0].contains(message), qPrintable(Erreurs[0]));
        }
        QCOMPARE(w.deltat->text(), deltat);
        QCOMPARE(w.CelerCroute->text(), croute);
        QCOMPARE(w.LProfMoho->text(), profondeur);
        // The times are what the user typed in this mode, so no outcome may rewrite them.
        QCOMPARE(w.TOR->text(), QStringLiteral("12,00"));
        QVERIFY(w.OK->isEnabled());
    }

    void decalageNul()
    {
        TFMoho w;
        w.deltat->setValeur(0.0);
        // Shown beforehand so that the check below proves OKClick() hides an arrival text left
        // over from an earlier run.
        w.PArrivee->show();
        w.OKClick();
        // The pupil learns why nothing is drawn, as the command line says it.
        QCOMPARE(Erreurs, QStringList{QStringLiteral(
                              "Décalage de temps nul : la profondeur du Moho ne peut pas être calculée.")});
        QVERIFY(w.PArrivee->isHidden());
        QCOMPARE(w.LProfMoho->text(), QStringLiteral("... km"));
        QCOMPARE(w.TOD->text(), QStringLiteral("0,00"));
        QVERIFY(w.OK->isEnabled());
        QVERIFY(w.LEch->isHidden());
    }

    void tempsBornes()
    {
        TFMoho w;
        w.DistSismo->setValue(1000);
        w.OKClick();
        QCOMPARE(w.TOD->text(), QStringLiteral("100,00"));
        QCOMPARE(w.TOR->text(), QStringLiteral("100,00"));
        // At this distance the seismograph is placed at 808, the width of the section.
        QCOMPARE(w.XSismo, 808);
        QVERIFY(w.OK->isEnabled());
    }

    void echelleUnKm()
    {
        TFMoho w;
        // The waves travel 2 km and 2 + 6 × 0.5 = 5 km, so h = √(25 − 4) / 2 = 2.29 km. At about
        // 70 pixels per km a 5 km bar would be 350 pixels long, so the bar stands for 1 km
        // instead.
        w.DistSismo->setValue(2);
        w.deltat->setValeur(0.5);
        w.OKClick();
        QCOMPARE(w.LEch->text(), QStringLiteral("Echelle : 1 km"));
        QCOMPARE(w.LEchV->text(), QStringLiteral("1 km"));
        QCOMPARE(w.LSE, 70);
    }

    void crouteRapide()
    {
        TFMoho w;
        // With a crust faster than the mantle, 8 / 7.5 is above 1 and Snell's law gives no
        // critical angle at the Moho. The animation must still run to its end.
        w.CelerCroute->setValeur(8.0);
        w.CelerManteau->setValeur(7.5);
        w.OKClick();
        QVERIFY(w.OK->isEnabled());
        QVERIFY(w.Stop->isHidden());
        QVERIFY(!w.PArriveeR->isHidden());
    }

    void arret()
    {
        TFMoho w;
        bool boutonVisible = false;
        // The action writes to a local variable, which is fine because it runs inside OKClick(),
        // before this test returns.
        pendantAnimation(w, [&] {
            boutonVisible = !w.Stop->isHidden() && !w.OK->isEnabled();
            w.StopClick();
        });
        w.OKClick();
        QVERIFY(boutonVisible);
        QVERIFY(w.OK->isEnabled());
        QVERIFY(w.Stop->isHidden());
        // Stopped after the first pass: the direct ray is one pixel long.
        QCOMPARE(w.coupe->bitmap().pixel(400, 20), kCroute);
        // The arrival text belongs to a ray that has reached the seismograph, so a stopped
        // animation leaves it hidden.
        QVERIFY(w.PArrivee->isHidden());
    }

    void vitesse()
    {
        TFMoho w;
        w.VitTrace->setValue(25);
        QCOMPARE(w.NbCycles, 25);
        // No negative speed: the box stops at 0, which paces like 1.
        w.VitTrace->setValue(-3);
        QCOMPARE(w.VitTrace->value(), 0);
        QCOMPARE(w.NbCycles, 0);
        // Emptying the text acts at once, without the box losing focus, and falls back to a pace
        // of 1.
        w.VitTrace->findChild<QLineEdit*>()->setText(QString());
        QCOMPARE(w.NbCycles, 1);
        // A change during the animation takes effect at once.
        int cycles = 0;
        pendantAnimation(w, [&] {
            w.VitTrace->setValue(1000);
            cycles = w.NbCycles;
        });
        w.OKClick();
        QCOMPARE(cycles, 1000);
        QVERIFY(w.OK->isEnabled());
        w.VitTrace->setValue(5000);
        QCOMPARE(w.VitTrace->value(), 1000);
    }

    // With all the windows: the information item, and the main window closing.
    void avecLesAutresFenetres()
    {
        vellaro::creerFenetres();
        TFMoho& w = *vellaro::fenetres().FMoho;
        TInfo_b* info = vellaro::fenetres().Info_b;
        // Read before the window opens, since the expected centred position is worked out from
        // this size.
        const QSize taille = info->frameGeometry().size();
        w.MInfoClick();
        QVERIFY(info->isVisible());
        QVERIFY(!info->Illustration->isHidden());
        QVERIFY(info->Texte->toPlainText().contains(QStringLiteral("Moho")));
        const QRect ecran = info->screen()->geometry();
        QCOMPARE(info->frameGeometry().topLeft(),
                 QPoint(ecran.x() + (ecran.width() - taille.width()) / 2,
                        ecran.y() + (ecran.height() - taille.height()) / 2));

        // Announcing that the program is closing must end a running animation; otherwise OKClick()
        // would go on drawing while the windows are being closed.
        pendantAnimation(w, [] { vellaro::annonceFermeture(); });
        w.OKClick();
        QVERIFY(w.OK->isEnabled());
        QVERIFY(w.Stop->isHidden());
        // Still crust colour where a finished animation leaves the green direct ray, so the
        // drawing really was cut short.
        QCOMPARE(w.coupe->bitmap().pixel(400, 20), kCroute);
        // The announcement is shared by the whole program, so it is withdrawn before the windows
        // are destroyed. The reference to the window is not used after that.
        vellaro::annonceFermeture(false);
        vellaro::detruireFenetres();
    }
};

QTEST_MAIN(TestFMoho)
#include "tst_fmoho.moc"
