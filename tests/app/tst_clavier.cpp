// The keys and the stacking of the windows, as a pupil meets them: keys are
// sent to the control that has the focus, never to the window itself.

#include "app/application.h"
#include "ui/hodochrone/fhodochrone.h"
#include "ui/info/apropos.h"
#include "ui/info/info_b.h"
#include "ui/lvz/formdetsurf.h"
#include "ui/main/form1.h"
#include "ui/moho/fmoho.h"
#include "ui/output/fgestimp.h"
#include "ui/sismogrammes/fsismogrammes.h"
#include "ui/widgets/fenetres.h"
#include "ui/widgets/window.h"

#include <QAction>
#include <QCheckBox>
#include <QClipboard>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QSpinBox>
#include <QTimer>
#include <QWindow>
#include <QtTest>

using namespace vellaro;

// Drives the real windows with synthetic keys, triggered actions and window state changes, then
// checks the clipboard, visibility, transient parent and placement that result. Many table rows
// carry a Fenetre value, from which small helpers find the window, a control in it and the size of
// its picture; the control gets the focus before a key is sent to it. The windows are shared by
// all tests through fenetres(), and the secondary ones are hidden before each row. Only the last
// test destroys and recreates them, so it has to stay behind the tests whose rows hold window
// pointers.
Q_DECLARE_METATYPE(QWidget*)

namespace {

enum class Fenetre { Principale, Moho, Lvz, Hodochrone, Sismogrammes };

// Looks the pointer up in fenetres() at each call, so a row still finds its window after
// detruireFenetres() and creerFenetres() have replaced it.
QWidget* fenetre(Fenetre f)
{
    switch (f) {
    case Fenetre::Principale: return fenetres().Form1;
    case Fenetre::Moho: return fenetres().FMoho;
    case Fenetre::Lvz: return fenetres().FormDetSurf;
    case Fenetre::Hodochrone: return fenetres().FHodochrone;
    case Fenetre::Sismogrammes: return fenetres().FSismogrammes;
    }
    return nullptr;
}

// The control a pupil has just used in each window.
QWidget* controleUtilise(Fenetre f)
{
    // Each control must sit in the window that fenetre() returns for the same value, since
    // focaliseDans() activates the one and focuses the other.
    switch (f) {
    case Fenetre::Principale: return fenetres().Form1->VitTrace;
    case Fenetre::Moho: return fenetres().FMoho->VitTrace;
    case Fenetre::Lvz: return fenetres().FormDetSurf->deltaV;
    case Fenetre::Hodochrone: return fenetres().FHodochrone->CBReference;
    case Fenetre::Sismogrammes: return fenetres().FSismogrammes->CBFiltre;
    }
    return nullptr;
}

// Asks the window for its picture anew at each call, so it must be compared while the window is
// still in the state it had when the key was pressed.
QSize tailleInstantane(Fenetre f)
{
    switch (f) {
    case Fenetre::Principale: return fenetres().Form1->BitmapCopie().size();
    case Fenetre::Moho: return fenetres().FMoho->BitmapCopie().size();
    case Fenetre::Lvz: return fenetres().FormDetSurf->BitmapCopie().size();
    case Fenetre::Hodochrone: return fenetres().FHodochrone->BitmapCopie().size();
    case Fenetre::Sismogrammes: return fenetres().FSismogrammes->BitmapCopie().size();
    }
    return {};
}

// Shows the window and gives the focus to `controle`, as a click would.
bool focaliseDans(QWidget* w, QWidget* controle)
{
    w->show();
    w->raise();
    w->activateWindow();
    // hasFocus() is true only in the active window, so activation is awaited before the focus is
    // set; a timeout makes the helper return false and the caller's QVERIFY fail.
    if (!QTest::qWaitForWindowActive(w))
        return false;
    // A line edit selects all its text when focused by Tab but not by mouse, so this reason brings
    // in no selection that could change what Ctrl+C does.
    controle->setFocus(Qt::MouseFocusReason);
    QCoreApplication::processEvents();
    return controle->hasFocus();
}

} // namespace

class TstClavier : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase();
    void init();
    void ctrlCCopieLImage_data();
    void ctrlCCopieLImage();
    void ctrlCCopieLeTexteSelectionne();
    void ctrlPImprime_data();
    void ctrlPImprime();
    void touchesDesFenetres_data();
    void touchesDesFenetres();
    void echapFermeAPropos();
    void fenetresAuDessusDeLaPrincipale_data();
    void fenetresAuDessusDeLaPrincipale();
    void reduireUneFenetreLaisseLaPrincipale_data();
    void reduireUneFenetreLaisseLaPrincipale();
    void impressionAuDessusDeLaPrincipale();
    void hodochroneReduiteRevient();
    void mohoReduiteRevient();
    void centreeSurLaPrincipale_data();
    void centreeSurLaPrincipale();
};

void TstClavier::initTestCase()
{
    prepareApplication(*qApp);
    creerFenetres();
    // Shown once here and not hidden by init(): the main window is the transient parent of the
    // others.
    fenetres().Form1->show();
}

void TstClavier::cleanupTestCase()
{
    detruireFenetres();
}

void TstClavier::init()
{
    // Runs before every row, not just every test function. Form1 is left out on purpose, and
    // hiding does not clear a window's minimised flag.
    for (Fenetre f : {Fenetre::Moho, Fenetre::Lvz, Fenetre::Hodochrone, Fenetre::Sismogrammes})
        fenetre(f)->hide();
    fenetres().Info_b->hide();
    fenetres().APropos->hide();
    // Let the hidden windows hand the activation on before the next test.
    QTest::qWait(20);
}

void TstClavier::ctrlCCopieLImage_data()
{
    QTest::addColumn<Fenetre>("f");
    QTest::newRow("principale") << Fenetre::Principale;
    QTest::newRow("moho") << Fenetre::Moho;
    QTest::newRow("lvz") << Fenetre::Lvz;
    QTest::newRow("hodochrone") << Fenetre::Hodochrone;
    QTest::newRow("sismogrammes") << Fenetre::Sismogrammes;
}

void TstClavier::ctrlCCopieLImage()
{
    QFETCH(Fenetre, f);
    QWidget* controle = controleUtilise(f);
    QVERIFY(focaliseDans(fenetre(f), controle));
    // A spin box that was just stepped holds its digits selected: they are
    // still not what Ctrl+C copies.
    if (auto* boite = qobject_cast<QSpinBox*>(controle)) {
        // Does what the arrow buttons do, then makes sure the digits are selected, the case
        // texteSelectionne() excludes for spin boxes. Other kinds of control skip this block.
        boite->stepUp();
        boite->selectAll();
    }
    // Replaces the picture left by the previous row: if the key did nothing, or copied text, the
    // clipboard would hold no image and the test would fail.
    QGuiApplication::clipboard()->setText(QStringLiteral("rien"));
    QTest::keyClick(controle, Qt::Key_C, Qt::ControlModifier);
    const QImage copie = QGuiApplication::clipboard()->image();
    QVERIFY(!copie.isNull());
    QCOMPARE(copie.size(), tailleInstantane(f));
}

void TstClavier::ctrlCCopieLeTexteSelectionne()
{
    // A text box with a selection keeps its usual Ctrl+C.
    QLineEdit texte(fenetres().FMoho->centralWidget());
    texte.setText(QStringLiteral("26,2 km"));
    texte.show();
    QVERIFY(focaliseDans(fenetres().FMoho, &texte));
    // Characters 0 to 3 of "26,2 km" are "26,2"; leaving " km" out tells a copy of the selection
    // from a copy of the whole box.
    texte.setSelection(0, 4);
    QGuiApplication::clipboard()->clear();
    QTest::keyClick(&texte, Qt::Key_C, Qt::ControlModifier);
    QCOMPARE(QGuiApplication::clipboard()->text(), QStringLiteral("26,2"));
    // Shows that the window's own shortcut did not run as well.
    QVERIFY(QGuiApplication::clipboard()->image().isNull());

    // Without a selection the window's picture is copied.
    texte.deselect();
    QTest::keyClick(&texte, Qt::Key_C, Qt::ControlModifier);
    // The clipboard held only the text "26,2" until now, so an image can come only from this
    // second Ctrl+C.
    QVERIFY(!QGuiApplication::clipboard()->image().isNull());
}

void TstClavier::ctrlPImprime_data()
{
    ctrlCCopieLImage_data();
}

void TstClavier::ctrlPImprime()
{
    QFETCH(Fenetre, f);
    QWidget* controle = controleUtilise(f);
    QVERIFY(focaliseDans(fenetre(f), controle));
    QSize recue;
    // Armed before the key so that it can fire while keyClick() is still running, inside the event
    // loop of an open dialog; reject() then closes the dialog and lets the test go on.
    QTimer::singleShot(0, [&] {
        if (fenetres().Fgestimp && fenetres().Fgestimp->isVisible()) {
            recue = fenetres().Fgestimp->MonBitmap.size();
            fenetres().Fgestimp->reject();
        }
    });
    QTest::keyClick(controle, Qt::Key_P, Qt::ControlModifier);
    // If the print window never showed, recue is still the default QSize of -1 x -1, which matches
    // no picture.
    QCOMPARE(recue, tailleInstantane(f));
}

void TstClavier::touchesDesFenetres_data()
{
    // Keys and modifiers travel as int and are cast back in the test. The two booleans are the
    // visibility expected after the key, of the window itself and of Info_b.
    QTest::addColumn<Fenetre>("f");
    QTest::addColumn<int>("touche");
    QTest::addColumn<int>("modifs");
    QTest::addColumn<bool>("resteOuverte");
    QTest::addColumn<bool>("informationOuverte");
    QTest::newRow("hodochrone Ctrl+W") << Fenetre::Hodochrone << int(Qt::Key_W) << int(Qt::ControlModifier) << false << false;
    QTest::newRow("hodochrone Alt+F") << Fenetre::Hodochrone << int(Qt::Key_F) << int(Qt::AltModifier) << false << false;
    QTest::newRow("hodochrone F1") << Fenetre::Hodochrone << int(Qt::Key_F1) << int(Qt::NoModifier) << true << true;
    QTest::newRow("hodochrone Alt+N") << Fenetre::Hodochrone << int(Qt::Key_N) << int(Qt::AltModifier) << true << true;
    QTest::newRow("sismogrammes Ctrl+W") << Fenetre::Sismogrammes << int(Qt::Key_W) << int(Qt::ControlModifier) << false << false;
    QTest::newRow("sismogrammes F1") << Fenetre::Sismogrammes << int(Qt::Key_F1) << int(Qt::NoModifier) << true << true;
}

void TstClavier::touchesDesFenetres()
{
    QFETCH(Fenetre, f);
    QFETCH(int, touche);
    QFETCH(int, modifs);
    QFETCH(bool, resteOuverte);
    QFETCH(bool, informationOuverte);
    QWidget* h = fenetre(f);
    QWidget* controle = controleUtilise(f);
    QVERIFY(focaliseDans(h, controle));
    QTest::keyClick(controle, Qt::Key(touche), Qt::KeyboardModifiers(modifs));
    QCOMPARE(h->isVisible(), resteOuverte);
    // init() has hidden Info_b before the row, so if it is visible the key opened it.
    QCOMPARE(fenetres().Info_b->isVisible(), informationOuverte);
}

void TstClavier::echapFermeAPropos()
{
    fenetres().Form1->Aproposde->trigger();
    QVERIFY(QTest::qWaitForWindowActive(fenetres().APropos));
    QVERIFY(fenetres().APropos->isVisible());
    // Sent to a button inside the window, so Escape has to work from a focused control too.
    QTest::keyClick(fenetres().APropos->Button1, Qt::Key_Escape);
    QVERIFY(fenetres().APropos->isHidden());
}

void TstClavier::fenetresAuDessusDeLaPrincipale_data()
{
    // These pointers are read when the table is built, so the windows must outlive all its rows.
    // The casts are needed because the type streamed into a row must be exactly that of the
    // column.
    QTest::addColumn<QWidget*>("w");
    QTest::newRow("moho") << static_cast<QWidget*>(fenetres().FMoho);
    QTest::newRow("lvz") << static_cast<QWidget*>(fenetres().FormDetSurf);
    QTest::newRow("hodochrone") << static_cast<QWidget*>(fenetres().FHodochrone);
    QTest::newRow("a propos") << static_cast<QWidget*>(fenetres().APropos);
    QTest::newRow("information") << static_cast<QWidget*>(fenetres().Info_b);
    QTest::newRow("sismogrammes") << static_cast<QWidget*>(fenetres().FSismogrammes);
}

void TstClavier::fenetresAuDessusDeLaPrincipale()
{
    QFETCH(QWidget*, w);
    w->show();
    QVERIFY(w->isWindow());
    // X11 window managers keep a window above its transient parent only when
    // it is of the dialog type.
    QCOMPARE(w->windowType(), Qt::Dialog);
    // The native window exists only once the widget has been shown, hence the show() above.
    QVERIFY(w->windowHandle());
    QCOMPARE(w->windowHandle()->transientParent(), fenetres().Form1->windowHandle());
    w->hide();
}

void TstClavier::reduireUneFenetreLaisseLaPrincipale_data()
{
    fenetresAuDessusDeLaPrincipale_data();
}

void TstClavier::reduireUneFenetreLaisseLaPrincipale()
{
    // Openbox minimises the main window and every window transient for it
    // when the pupil minimises the one that has the focus.
    QFETCH(QWidget*, w);
    TForm1* principale = fenetres().Form1;
    // A second open window, different from the one under test: FHodochrone when that is FMoho,
    // FMoho otherwise. It must survive the minimising.
    QWidget* autre = w == fenetres().FMoho ? static_cast<QWidget*>(fenetres().FHodochrone)
                                           : static_cast<QWidget*>(fenetres().FMoho);
    QVERIFY(w->windowFlags() & Qt::WindowMinimizeButtonHint);
    autre->show();
    w->show();
    w->activateWindow();
    // GardeReduction notes the last focused window; before that has happened, the minimising below
    // would pass for the main window's own.
    QTRY_COMPARE(QGuiApplication::focusWindow(), w->windowHandle());
    // This state change makes GardeReduction queue a zero timer. No event loop runs before the
    // next two calls, so both other windows are already minimised when it hides w, as with the
    // real window manager.
    principale->setWindowState(principale->windowState() | Qt::WindowMinimized);
    autre->setWindowState(autre->windowState() | Qt::WindowMinimized);
    w->setWindowState(w->windowState() | Qt::WindowMinimized);
    // That window alone goes; the main window comes back.
    QTRY_VERIFY(!w->isVisible());
    QTRY_VERIFY(!(principale->windowState() & Qt::WindowMinimized));
    QVERIFY(principale->isVisible());
    // isVisible() stays true for a minimised window: this checks that the other one was not
    // hidden, not that it was restored.
    QVERIFY(autre->isVisible());
    // Brought back from the menus, it shows again, not minimised.
    metDevant(w);
    QVERIFY(w->isVisible());
    QVERIFY(!(w->windowState() & Qt::WindowMinimized));

    // Minimising the main window while it has the focus minimises the program.
    principale->activateWindow();
    // The last focused window is now the main one, which is not in the guard's list, so
    // fenetreActive() returns null and nothing is queued.
    QTRY_COMPARE(QGuiApplication::focusWindow(), principale->windowHandle());
    principale->setWindowState(principale->windowState() | Qt::WindowMinimized);
    w->setWindowState(w->windowState() | Qt::WindowMinimized);
    // Nothing should happen here, so there is no condition to wait for; the delay gives a wrongly
    // queued hide time to run.
    QTest::qWait(50);
    QVERIFY(principale->windowState() & Qt::WindowMinimized);
    QVERIFY(w->isVisible());
    // The main window is shared, so it must not stay minimised for the following rows.
    principale->setWindowState(principale->windowState() & ~Qt::WindowMinimized);
    w->hide();
    autre->hide();
}

void TstClavier::impressionAuDessusDeLaPrincipale()
{
    QWindow* parent = nullptr;
    QTimer::singleShot(0, [&] {
        if (fenetres().Fgestimp && fenetres().Fgestimp->isVisible()) {
            parent = fenetres().Fgestimp->windowHandle()->transientParent();
            fenetres().Fgestimp->reject();
        }
    });
    fenetres().FMoho->Imprimer->trigger();
    // Stays null if the print window never showed. It was asked for from FMoho, yet must be
    // transient for the main window.
    QVERIFY(parent);
    QCOMPARE(parent, fenetres().Form1->windowHandle());
}

void TstClavier::hodochroneReduiteRevient()
{
    TForm1* f = fenetres().Form1;
    TFHodochrone* h = fenetres().FHodochrone;
    f->AfHodochrone->trigger();
    QVERIFY(h->isVisible());
    QVERIFY(f->AfHodochrone->isChecked());

    // Minimised, the item shows it again instead of closing it.
    h->setWindowState(Qt::WindowMinimized);
    f->AfHodochrone->trigger();
    QVERIFY(h->isVisible());
    QVERIFY(!(h->windowState() & Qt::WindowMinimized));
    // Triggering a checkable action flips its mark first, so this second trigger unchecks it; the
    // mark must be back because the window is still open.
    QVERIFY(f->AfHodochrone->isChecked());

    // Open and in view, the item closes it.
    f->AfHodochrone->trigger();
    QVERIFY(!h->isVisible());
    QVERIFY(!f->AfHodochrone->isChecked());
}

void TstClavier::mohoReduiteRevient()
{
    TFMoho* m = fenetres().FMoho;
    fenetres().Form1->Detail->trigger();
    QVERIFY(m->isVisible());
    m->setWindowState(Qt::WindowMinimized);
    fenetres().Form1->Detail->trigger();
    QVERIFY(m->isVisible());
    // The check that matters, since a minimised window already counts as visible.
    QVERIFY(!(m->windowState() & Qt::WindowMinimized));
}

void TstClavier::centreeSurLaPrincipale_data()
{
    // Rows hold Fenetre values, not pointers: the test destroys the windows, and a pointer stored
    // here would dangle.
    QTest::addColumn<Fenetre>("w");
    QTest::newRow("moho") << Fenetre::Moho;
    // Not at the top left, over the main window's menu bar.
    QTest::newRow("sismogrammes") << Fenetre::Sismogrammes;
}

void TstClavier::centreeSurLaPrincipale()
{
    QFETCH(Fenetre, w);
    // Fresh windows: each is placed only the first time.
    detruireFenetres();
    creerFenetres();
    // Read only after the windows are recreated; earlier pointers are dead by then.
    TForm1* f = fenetres().Form1;
    f->show();
    f->setWindowState(Qt::WindowNoState);
    f->setGeometry(100, 80, 1366, 706);
    (w == Fenetre::Moho ? f->Detail : f->AfSismogrammes)->trigger();
    QTRY_VERIFY(fenetre(w)->isVisible());
    // Centres of the frames within a pixel (div truncates).
    const QPoint ecart = fenetre(w)->frameGeometry().center() - f->frameGeometry().center();
    // With coinCentre(), a frame 1367 wide at x = 100 has its centre at (100 + 1466) / 2 = 783;
    // one 800 wide goes to 100 + 567 / 2 = 383, with its centre at (383 + 1182) / 2 = 782, one
    // pixel off.
    QVERIFY2(qAbs(ecart.x()) <= 1 && qAbs(ecart.y()) <= 1,
             qPrintable(QStringLiteral("écart %1, %2").arg(ecart.x()).arg(ecart.y())));
}

// Supplies a main() with a QApplication, which widgets need. The moc file is included below
// because the Q_OBJECT class is defined in a .cpp.
QTEST_MAIN(TstClavier)
#include "tst_clavier.moc"
