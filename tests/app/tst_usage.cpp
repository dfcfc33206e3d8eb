// Classroom habits: readable texts, forgiving decimal boxes, the model in use
// shown in the menu, keyboard shortcuts, and the main window's restored size.

#include "app/application.h"
#include "ui/widgets/errorbox.h"
#include "ui/main/form1.h"
#include "ui/widgets/fenetres.h"
#include "ui/widgets/panel.h"
#include "ui/info/apropos.h"
#include "ui/info/info_b.h"
#include "ui/lvz/formdetsurf.h"
#include "ui/widgets/boitedecimale.h"
#include "ui/moho/fmoho.h"

#include <QAction>
#include <QCheckBox>
#include <QClipboard>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QPushButton>
#include <QScreen>
#include <QScrollBar>
#include <QSignalSpy>
#include <QtTest>
#include <cmath>

using namespace vellaro;

namespace {

// Relative luminance and contrast ratio as the WCAG define them.
double luminance(const QColor& c)
{
    // Undoes the sRGB gamma of one channel given as 0 to 255. For the silver 0xC0, 192 / 255 =
    // 0.753 gives about 0.527; for a grey, whose three weights add up to 1, that is also the
    // luminance.
    auto canal = [](double v) {
        v /= 255.0;
        return v <= 0.03928 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * canal(c.red()) + 0.7152 * canal(c.green()) + 0.0722 * canal(c.blue());
}

double contraste(const QColor& a, const QColor& b)
{
    const double la = luminance(a), lb = luminance(b);
    // Taking the larger value first makes the order of the colours irrelevant. Equal colours give
    // 1, black on white gives 1.05 / 0.05 = 21, and the 0.05 keeps black from dividing by zero.
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

// The colour a label's text is painted on: its own background if it fills
// one, else that of the nearest ancestor that does.
QColor fondSous(const QWidget* w)
{
    // The walk stops at the window even if it does not fill its background, since nothing of the
    // application's lies under it. The colour group follows the label, not the ancestor that was
    // found.
    for (const QWidget* p = w; p; p = p->parentWidget())
        if (p->autoFillBackground() || p->isWindow())
            return p->palette().color(w->isEnabled() ? QPalette::Active : QPalette::Disabled,
                                      QPalette::Window);
    // Reached only for a null widget: a widget without a parent is itself a window, so the loop
    // has returned by then.
    return Qt::white;
}

QLocale localeDe(const QString& nom)
{
    // Any name but "fr" gives the C locale, with its decimal point.
    return nom == QLatin1String("fr") ? QLocale(QLocale::French, QLocale::France) : QLocale::c();
}

// Typed keys and shortcuts need an active window, so this waits until the window system has really
// activated it.
void active(QWidget* w)
{
    w->show();
    w->raise();
    w->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(w));
}

} // namespace

// Apart from the windows a test builds for itself, all tests work on the one set that fenetres()
// returns. What one test leaves checked, shown or loaded is what the next one finds, so the order
// of the slots matters and tests put back what they change.
class TstUsage : public QObject {
    Q_OBJECT
private:
    // Messages received through the error hook since initTestCase. The list is not emptied between
    // tests, so the isEmpty check in marquesModele also covers the tests that ran before it.
    QStringList Erreurs;

private slots:
    void initTestCase()
    {
        prepareApplication(*qApp);
        creerFenetres();
        setErreurHook([this](const QString& m) { Erreurs << m; });
    }
    void cleanupTestCase() { detruireFenetres(); }
    // Runs after each data row, even one that failed halfway, so a French row cannot leave its
    // decimal comma to the next test.
    void cleanup() { QLocale::setDefault(QLocale::c()); }

    void boiteDecimale_data()
    {
        QTest::addColumn<QString>("locale");
        QTest::addColumn<QString>("tape");
        QTest::addColumn<double>("valeur");
        QTest::addColumn<QString>("montre");
        // Each case runs in both locales: either separator must be accepted whatever the locale,
        // while the text shown afterwards uses the locale's own. The locale starts the row name,
        // which keeps the names distinct.
        for (const char* loc : {"fr", "C"}) {
            const bool fr = QByteArray(loc) == "fr";
            const QString deuxCinq = fr ? QStringLiteral("2,50") : QStringLiteral("2.50");
            const QString minimum = fr ? QStringLiteral("1,00") : QStringLiteral("1.00");
            auto row = [&](const char* nom, const char* tape, double v, const QString& m) {
                QTest::addRow("%s %s", loc, nom) << QString::fromLatin1(loc)
                                                 << QString::fromLatin1(tape) << v << m;
            };
            row("point", "2.5", 2.5, deuxCinq);
            row("virgule", "2,5", 2.5, deuxCinq);
            row("espaces", " 2,50 ", 2.5, deuxCinq);
            row("deux separateurs", "2.5.1", 1.0, minimum);  // unreadable: the minimum
            row("lettres", "abc", 1.0, minimum);
            // Must count as unreadable. Read as 1000 it would be cut to the maximum and give 100,
            // as the row below does for 250.
            row("exposant", "1e3", 1.0, minimum);
            row("au-dela du maximum", "250", 100.0, fr ? QStringLiteral("100,00")
                                                       : QStringLiteral("100.00"));
        }
    }
    void boiteDecimale()
    {
        QFETCH(QString, locale);
        QFETCH(QString, tape);
        QFETCH(double, valeur);
        QFETCH(QString, montre);
        // Set before the box is built, because a widget takes the default locale at its creation.
        QLocale::setDefault(localeDe(locale));
        QWidget fenetre;
        // The bounds 1.0 and 100.0 are the values the rows expect for unreadable and for too large
        // entries.
        BoiteDecimale b(&fenetre, 1.0, 100.0, 1.0, 6.0);
        active(&fenetre);
        b.setFocus();
        // With everything selected, the first key typed replaces the initial text instead of being
        // inserted into it.
        b.selectAll();
        QTest::keyClicks(&b, tape);
        // Every keystroke went in: nothing vanished on the way.
        QCOMPARE(b.findChild<QLineEdit*>()->text(), tape);
        // Return ends the entry. Until then the box holds the raw text, such as " 2,50 "; only
        // afterwards are the value and the tidied text compared.
        QTest::keyClick(&b, Qt::Key_Return);
        QCOMPARE(b.Valeur(), valeur);
        QCOMPARE(b.text(), montre);
    }

    // Results written into disabled boxes must read: dark text on the silver.
    void boitesInactivesLisibles()
    {
        fenetres().FMoho->TA->click();
        for (BoiteDecimale* boite : {fenetres().FMoho->deltat, fenetres().FMoho->CelerCroute}) {
            QVERIFY(!boite->isEnabled());
            const QPalette pal = boite->findChild<QLineEdit*>()->palette();
            const QColor fond = pal.color(QPalette::Disabled, QPalette::Base);
            // The background is pinned first because the ratio depends on it. Silver has a
            // luminance of about 0.527, so 4.5:1 requires a text luminance of at most 0.577 / 4.5
            // - 0.05, about 0.078.
            QCOMPARE(fond, QColor(0xC0, 0xC0, 0xC0));
            QVERIFY2(contraste(pal.color(QPalette::Disabled, QPalette::Text), fond) >= 4.5,
                     qPrintable(boite->objectName()));
        }
        fenetres().FMoho->Deca->click();
    }

    // Every caption of every window reads at 4.5:1 or better on what lies under it.
    void textesLisibles_data()
    {
        QTest::addColumn<QWidget*>("fenetre");
        // The cast is needed because the type streamed into a row must be exactly that of its
        // column; a TForm1* would not match QWidget*.
        QTest::newRow("Form1") << static_cast<QWidget*>(fenetres().Form1);
        QTest::newRow("FMoho") << static_cast<QWidget*>(fenetres().FMoho);
        QTest::newRow("Info_b") << static_cast<QWidget*>(fenetres().Info_b);
        QTest::newRow("FormDetSurf") << static_cast<QWidget*>(fenetres().FormDetSurf);
        QTest::newRow("APropos") << static_cast<QWidget*>(fenetres().APropos);
    }
    void textesLisibles()
    {
        QFETCH(QWidget*, fenetre);
        // The arrival boxes of the Moho window show only during an animation.
        fenetres().FMoho->PArrivee->show();
        for (const QLabel* l : fenetre->findChildren<QLabel*>()) {
            if (l->text().isEmpty())
                continue;
            // A disabled label is painted from another colour group, so it is measured with that
            // group, as fondSous does for the background.
            const QColor texte = l->palette().color(
                l->isEnabled() ? QPalette::Active : QPalette::Disabled, QPalette::WindowText);
            QVERIFY2(contraste(texte, fondSous(l)) >= 4.5, qPrintable(l->text()));
        }
        // An edit box paints its own Base colour behind the text, so the ancestors do not matter
        // here. The search is recursive and also finds the line edits inside the decimal boxes.
        for (const QLineEdit* e : fenetre->findChildren<QLineEdit*>()) {
            const auto groupe = e->isEnabled() ? QPalette::Active : QPalette::Disabled;
            QVERIFY2(contraste(e->palette().color(groupe, QPalette::Text),
                               e->palette().color(groupe, QPalette::Base)) >= 4.5,
                     qPrintable(e->text()));
        }
        fenetres().FMoho->PArrivee->hide();
    }

    // The yellow strip captions: on a dark strip now.
    void bandeauxJaunes()
    {
        for (Panel* p : {fenetres().Form1->Panel14, fenetres().Form1->Panel1}) {
            const QColor jaune = p->captionLabel()->palette().color(QPalette::WindowText);
            QCOMPARE(jaune, QColor(Qt::yellow));
            // Without the fill the panel's Window colour would not be painted, and the ratio below
            // would describe a strip nobody sees.
            QVERIFY(p->autoFillBackground());
            QVERIFY(contraste(jaune, p->palette().color(QPalette::Window)) >= 4.5);
        }
    }

    void lvzReglages_data()
    {
        QTest::addColumn<QString>("locale");
        QTest::addColumn<QString>("premiere");
        QTest::newRow("fr") << "fr" << "-0,6";
        QTest::newRow("C") << "C" << "-0.6";
    }
    void lvzReglages()
    {
        QFETCH(QString, locale);
        QFETCH(QString, premiere);
        QLocale::setDefault(localeDe(locale));
        // A new window rather than the shared one: its first texts must be written under the
        // locale just set.
        TFormDetSurf w;
        QCOMPARE(w.LDeltaV->text(), premiere);
        QCOMPARE(w.LNbTraces->text(), QStringLiteral("800"));
        // No read-out box covers an arrow of its scroll bar.
        const std::pair<QScrollBar*, QLineEdit*> paires[] = {
            {w.deltaV, w.LDeltaV}, {w.Prof, w.LProf}, {w.Proffoyer, w.LProffoyer},
            {w.NombreTraces, w.LNbTraces}};
        for (const auto& [barre, lecture] : paires) {
            // Geometries are relative to the parent, so the overlap test below means something
            // only if both widgets have the same one.
            QCOMPARE(barre->parentWidget(), lecture->parentWidget());
            QVERIFY(!barre->geometry().intersects(lecture->geometry()));
            QVERIFY(barre->parentWidget()->rect().contains(lecture->geometry()));
        }
    }

    void marquesModele()
    {
        fenetres().Form1->Trace.PretATracer = true;
        // The flag was set directly in the field, so the menu marks are brought up to date by
        // hand.
        fenetres().Form1->MarqueModele();
        QVERIFY(fenetres().Form1->ModUti->isChecked());
        QVERIFY(!fenetres().Form1->Modusu->isChecked());
        QCOMPARE(fenetres().Form1->ModUti->text(), QStringLiteral("Modèle entré"));

        fenetres().Form1->Modusu->trigger();
        // Modele is 0 for the reference table, marked by Modusu, and 1 for the entered model,
        // marked by ModUti.
        QCOMPARE(fenetres().Form1->Modele, 0);
        QVERIFY(fenetres().Form1->Modusu->isChecked() && !fenetres().Form1->ModUti->isChecked());
        fenetres().Form1->Modusu->trigger();  // choosing it again keeps the mark
        QVERIFY(fenetres().Form1->Modusu->isChecked() && !fenetres().Form1->ModUti->isChecked());

        fenetres().Form1->ModUti->trigger();
        QCOMPARE(fenetres().Form1->Modele, 1);
        QVERIFY(fenetres().Form1->ModUti->isChecked() && !fenetres().Form1->Modusu->isChecked());

        // A load moves the mark to the entered model and names the file.
        fenetres().Form1->Modusu->trigger();
        // Answers the file question in place of the user, so the load runs unattended. The name is
        // relative: the test needs exemple.sgv to be found from its working directory.
        fenetres().Form1->ChoixFichierCharger = [] { return QStringLiteral("exemple.sgv"); };
        fenetres().Form1->ChargerMod->trigger();
        fenetres().Form1->ChoixFichierCharger = nullptr;
        QVERIFY(Erreurs.isEmpty());
        QVERIFY(fenetres().Form1->ModUti->isChecked() && !fenetres().Form1->Modusu->isChecked());
        QCOMPARE(fenetres().Form1->ModUti->text(), QStringLiteral("Modèle entré (exemple.sgv)"));

        // Entering a model by hand makes the row the pupil's own again.
        fenetres().Form1->DefMod->trigger();
        // The file name must go as soon as the entry is opened, before BOKMod confirms anything.
        QCOMPARE(fenetres().Form1->ModUti->text(), QStringLiteral("Modèle entré"));
        fenetres().Form1->BOKMod->click();

        // A tracing that falls back on the reference table says so.
        fenetres().Form1->V[1][250] = 0.0;
        fenetres().Form1->Modele = 1;
        fenetres().Form1->TraceRais();
        QCOMPARE(fenetres().Form1->Modele, 0);
        QVERIFY(fenetres().Form1->Modusu->isChecked() && !fenetres().Form1->ModUti->isChecked());
        // The table is made usable again before ModUti is chosen, so that later tests find the
        // entered model in force.
        fenetres().Form1->V[1].fill(fenetres().Form1->Celer0);
        fenetres().Form1->ModUti->trigger();
        // setChecked does not emit triggered, so commands tied to that signal do not run; the
        // graph and the panel are therefore hidden explicitly. afficherLeGraphe starts by checking
        // that the graph is hidden.
        fenetres().Form1->legraphe->setChecked(false);
        fenetres().Form1->MenuItem1->setChecked(false);
        fenetres().Form1->graphe->hide();
        fenetres().Form1->PanelTraceMod->hide();
    }

    // "Modèle > Afficher" and "Afficher > le graphe" are two doors to one graph.
    void afficherLeGraphe()
    {
        // isHidden tells whether the widget itself was hidden, whereas isVisible would also be
        // false whenever the main window is not on screen.
        QVERIFY(fenetres().Form1->graphe->isHidden());
        fenetres().Form1->MenuItem1->trigger();
        QVERIFY(!fenetres().Form1->graphe->isHidden());
        QVERIFY(fenetres().Form1->MenuItem1->isChecked() && fenetres().Form1->legraphe->isChecked());
        fenetres().Form1->legraphe->trigger();
        QVERIFY(fenetres().Form1->graphe->isHidden());
        QVERIFY(!fenetres().Form1->MenuItem1->isChecked() && !fenetres().Form1->legraphe->isChecked());
        // Opened and closed through the same item this time; the other item must follow both ways.
        fenetres().Form1->MenuItem1->trigger();
        fenetres().Form1->MenuItem1->trigger();
        QVERIFY(fenetres().Form1->graphe->isHidden());
        QVERIFY(!fenetres().Form1->MenuItem1->isChecked() && !fenetres().Form1->legraphe->isChecked());
    }

    void geometrieNormale_data()
    {
        QTest::addColumn<QRect>("ecran");
        QTest::addColumn<QMargins>("cadre");
        QTest::addColumn<QRect>("attendue");
        // The position is that of the frame, the size that of the window without it. Framed, it
        // takes 1 + 1366 + 1 = 1368 by 24 + 706 + 1 = 731 and fits at (316, 174).
        QTest::newRow("grand ecran") << QRect(0, 0, 1920, 1080) << QMargins(1, 24, 1, 1)
                                     << QRect(316, 174, 1366, 706);
        // 1368 x 731 framed does not fit 768 rows: full width, (768 - 731) / 2 = 18 from the top.
        QTest::newRow("ecran 1366x768") << QRect(0, 0, 1366, 768) << QMargins(1, 24, 1, 1)
                                        << QRect(0, 18, 1364, 706);
        // Too small both ways: the frame fills the screen, leaving 1280 - 2 = 1278 by 720 - 25 =
        // 695. The position starts from this screen's own origin, x = 1920.
        QTest::newRow("second ecran") << QRect(1920, 0, 1280, 720) << QMargins(1, 24, 1, 1)
                                      << QRect(1920, 0, 1278, 695);
        // The exact limit without a frame: 316 + 1366 = 1682 and 174 + 706 = 880, so touching the
        // edges still counts as fitting.
        QTest::newRow("juste assez") << QRect(0, 0, 1682, 880) << QMargins()
                                     << QRect(316, 174, 1366, 706);
    }
    void geometrieNormale()
    {
        QFETCH(QRect, ecran);
        QFETCH(QMargins, cadre);
        QFETCH(QRect, attendue);
        QCOMPARE(TForm1::geometrieNormale(ecran, cadre), attendue);
    }

    // Leaving the maximised state gives the designed size, not the screen's.
    void demaximise()
    {
        // Makes the normal geometry as large as the screen before maximising. Simply returning to
        // the remembered geometry would then give the screen's size, and the test would notice.
        fenetres().Form1->setGeometry(fenetres().Form1->screen()->availableGeometry());
        fenetres().Form1->showMaximized();
        QVERIFY(QTest::qWaitForWindowExposed(fenetres().Form1));
        fenetres().Form1->showNormal();
        const QRect dispo = fenetres().Form1->screen()->availableGeometry();
        if (dispo.contains(QRect(316, 174, 1366, 706))) {
            // Retried for a while, because the window system may apply the new state only after
            // showNormal has returned.
            QTRY_COMPARE(fenetres().Form1->frameGeometry().topLeft(), QPoint(316, 174));
            QCOMPARE(fenetres().Form1->size(), QSize(1366, 706));
        } else {
            // A small screen (the test platform's): centred and fitting.
            QTRY_VERIFY(fenetres().Form1->width() <= 1366 && fenetres().Form1->height() <= 706);
            QVERIFY(dispo.contains(fenetres().Form1->frameGeometry()));
        }
        QVERIFY(!fenetres().Form1->isMaximized());
    }

    // The keys reach their menu items in the real windows.
    void raccourcis_data()
    {
        QTest::addColumn<QWidget*>("fenetre");
        QTest::addColumn<QAction*>("action");
        QTest::addColumn<QKeySequence>("touche");
        auto* moho = new TFMoho;
        auto* lvz = new TFormDetSurf;
        moho->setAttribute(Qt::WA_DeleteOnClose);
        lvz->setAttribute(Qt::WA_DeleteOnClose);
        // The parameters convert the window and action pointers to the exact types of the columns.
        auto row = [](const char* nom, QWidget* w, QAction* a, QKeySequence k) {
            QTest::newRow(nom) << w << a << k;
        };
        const QKeySequence ctrl(Qt::CTRL), f1(Qt::Key_F1);
        row("Form1 Copier", fenetres().Form1, fenetres().Form1->Copier, QKeySequence(Qt::CTRL | Qt::Key_C));
        row("Form1 Imprimer", fenetres().Form1, fenetres().Form1->Imprimer, QKeySequence(Qt::CTRL | Qt::Key_P));
        row("Form1 Quitter", fenetres().Form1, fenetres().Form1->Quitter, QKeySequence(Qt::CTRL | Qt::Key_Q));
        row("Form1 Charger", fenetres().Form1, fenetres().Form1->ChargerMod, QKeySequence(Qt::CTRL | Qt::Key_O));
        row("Form1 Sauvegarder", fenetres().Form1, fenetres().Form1->SauveMod, QKeySequence(Qt::CTRL | Qt::Key_S));
        row("Form1 Informations", fenetres().Form1, fenetres().Form1->Informations, f1);
        row("Moho Fermer", moho, moho->Fermer, QKeySequence(Qt::CTRL | Qt::Key_W));
        row("Moho Copier", moho, moho->Copier, QKeySequence(Qt::CTRL | Qt::Key_C));
        row("Moho Information", moho, moho->MInfo, f1);
        row("LVZ Fermer", lvz, lvz->MFermer, QKeySequence(Qt::CTRL | Qt::Key_W));
        row("LVZ Copier", lvz, lvz->MCopier, QKeySequence(Qt::CTRL | Qt::Key_C));
        row("LVZ Imprimer", lvz, lvz->MImprimer, QKeySequence(Qt::CTRL | Qt::Key_P));
        row("LVZ Information", lvz, lvz->MInfo, f1);
    }
    void raccourcis()
    {
        QFETCH(QWidget*, fenetre);
        QFETCH(QAction*, action);
        QFETCH(QKeySequence, touche);
        // Checked before any key is sent, which tells a wrong shortcut from one that does not
        // reach its item.
        QCOMPARE(action->shortcut(), touche);
        active(fenetre);
        // Only whether the key reaches the item: its command (print, quit)
        // would block or end the test.
        QObject::disconnect(action, &QAction::triggered, nullptr, nullptr);
        // Connected after the disconnect above, which removes every receiver of the signal and
        // would silence the spy too.
        QSignalSpy spy(action, &QAction::triggered);
        const QKeyCombination k = touche[0];
        QTest::keyClick(fenetre, k.key(), k.keyboardModifiers());
        // Exactly one: Qt does not trigger an action whose shortcut is ambiguous, so a key claimed
        // twice in the window gives 0 here.
        QCOMPARE(spy.count(), 1);
        // Hidden, not closed: the Moho and LVZ windows are deleted on closing, and their later
        // rows still hold pointers to them.
        fenetre->hide();
    }

    // Top-level menus open with Alt and a letter: each letter once per window.
    void mnemoniques_data()
    {
        QTest::addColumn<QWidget*>("fenetre");
        QTest::newRow("Form1") << static_cast<QWidget*>(fenetres().Form1);
        QTest::newRow("FMoho") << static_cast<QWidget*>(fenetres().FMoho);
        QTest::newRow("FormDetSurf") << static_cast<QWidget*>(fenetres().FormDetSurf);
        QTest::newRow("Info_b") << static_cast<QWidget*>(fenetres().Info_b);
    }
    void mnemoniques()
    {
        QFETCH(QWidget*, fenetre);
        QSet<QChar> lettres;
        // The column holds plain QWidget pointers, so the cast is valid only while every row names
        // a QMainWindow.
        for (QAction* a : static_cast<QMainWindow*>(fenetre)->menuBar()->actions()) {
            const QString t = a->text();
            const qsizetype i = t.indexOf(QLatin1Char('&'));
            // Refuses a title without '&' (i is -1) and one that ends with it, which has no letter
            // to press.
            QVERIFY2(i >= 0 && i + 1 < t.size(), qPrintable(t));
            // Alt shortcuts ignore case, so "&M" and "&m" must collide in the set.
            const QChar c = t.at(i + 1).toLower();
            QVERIFY2(!lettres.contains(c), qPrintable(t));
            lettres.insert(c);
        }
    }
};

QTEST_MAIN(TstUsage)
#include "tst_usage.moc"
