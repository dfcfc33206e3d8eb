/*
 * Times complete drawings by calling the windows' own click handlers and printing the wall time
 * until each returns. benchAnimations prepares the application, creates the windows, runs the
 * main, Moho and LVZ windows in turn, then destroys them. Ray counts and speeds are set before the
 * clock starts, so that setup stays out of the figures. Everything goes through the pointers of
 * fenetres(), which creerFenetres must have set first.
 */
#include "bench.h"

#include "app/application.h"
#include "ui/main/form1.h"
#include "ui/widgets/fenetres.h"
#include "ui/lvz/formdetsurf.h"
#include "ui/moho/fmoho.h"

#include <QApplication>
#include <QScrollBar>
#include <QSpinBox>
#include <atomic>
#include <cstdio>
#include <thread>
#include <vector>

using namespace vellaro;

namespace {

template <typename F>
void chronometre(const char* nom, F&& trace)
{
    const std::int64_t debut = maintenantNs();
    trace();
    std::printf("animation %s: %.2f s\n", nom, double(maintenantNs() - debut) / 1e9);
    // Flushed so that each result shows at once, even when stdout is a pipe.
    std::fflush(stdout);
}

void animationPrincipale(int NbTrace, int vitesse, const char* suffixe = "")
{
    const std::string nom = "main, " + std::to_string(NbTrace) + " rays, speed "
                            + std::to_string(vitesse) + suffixe;
    // Half of the odd ray count: 201 gives 100 and 2001 gives 1000.
    fenetres().Form1->ScrollBar1->setValue((NbTrace - 1) / 2);
    fenetres().Form1->PrepareTrace(fenetres().Form1->V[1], fenetres().Form1->OndesS.VS[1], 0, NbTrace);
    fenetres().Form1->VitTrace->setValue(vitesse);
    fenetres().Form1->VitTraceChange();
    chronometre(nom.c_str(), [] { fenetres().Form1->RaisClick(); });
}

void animationMoho(int vitesse)
{
    const std::string nom = "moho, speed " + std::to_string(vitesse);
    fenetres().FMoho->VitTrace->setValue(vitesse);
    chronometre(nom.c_str(), [] { fenetres().FMoho->OKClick(); });
}

} // namespace

void benchAnimations()
{
    // The windows as a pupil has them: shown (offscreen), start-up settings.
    prepareApplication(*qApp);
    creerFenetres();
    fenetres().Form1->show();
    animationPrincipale(201, 1);
    animationPrincipale(201, 5);
    {
        // A school PC's antivirus and browser: two threads spinning beside
        // the tracing, which the clock keeps on time.
        std::atomic<bool> fini{false};
        std::vector<std::thread> occupes;
        for (int i = 0; i < 2; ++i)
            occupes.emplace_back([&fini] {
                volatile unsigned long n = 0;
                while (!fini.load(std::memory_order_relaxed))
                    n = n + 1;
            });
        animationPrincipale(201, 5, ", busy");
        // Must come before the joins, since the threads loop until they see it. They hold fini by
        // reference, so they must also end before it goes out of scope.
        fini = true;
        for (std::thread& t : occupes)
            t.join();
    }
    animationPrincipale(2001, 5);
    {
        // A board in full screen: the whole 1920 x 1080 for the window, its
        // pictures drawn at the factor that fills it.
        const QRect normale = fenetres().Form1->geometry();
        fenetres().Form1->setGeometry(0, 0, 1920, 1080);
        // Lets the pending resize be handled before the clock starts, so that it is not counted in
        // the drawing.
        QApplication::processEvents();
        animationPrincipale(201, 5, ", full screen 1920x1080");
        fenetres().Form1->setGeometry(normale);
        QApplication::processEvents();
    }
    animationPrincipale(201, 50);
    animationPrincipale(201, 1000);
    fenetres().Form1->hide();

    fenetres().FMoho->show();
    animationMoho(0);
    animationMoho(100);
    animationMoho(1000);
    fenetres().FMoho->hide();

    fenetres().FormDetSurf->show();
    fenetres().FormDetSurf->NombreTraces->setValue(800);
    chronometre("lvz, 800 rays", [] { fenetres().FormDetSurf->BTracerClick(); });
    fenetres().FormDetSurf->hide();
    // creerFenetres returns at once while Form1 is set, so a later benchmark gets new windows only
    // after this call.
    detruireFenetres();
}
