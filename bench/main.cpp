// vellaro-bench: cost of the long drawings, with and without their drawing,
// and the wall time of whole paced drawings as a pupil watches them.
// Aims: the window process computes as fast as the command line, drawing costs
// at most 1.6 times computing, and each animation lasts a watchable time.

#include "bench.h"
#include "bench_exact.h"
#include "ui/widgets/cadence.h"

#include <QApplication>

int main(int argc, char* argv[])
{
    // Inside a GUI application, as the windows run; offscreen, nothing shows.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    vellaro::nettoieEtatAvx();
    // `vellaro-bench sismo` runs the records' benchmarks alone, `vellaro-bench carte` the map's.
    const bool tout = argc < 2 || (qstrcmp(argv[1], "sismo") != 0 && qstrcmp(argv[1], "carte") != 0);
    if (tout) {
        benchFaisceauPrincipal();
        benchFaisceauLvz();
        benchAnimations();
        benchCourbeExacte();
    }
    if (tout || qstrcmp(argv[1], "sismo") == 0) {
        benchSismogrammes();
        benchArriveesSismogrammes();
    }
    if (tout || qstrcmp(argv[1], "carte") == 0)
        benchCarte();
    return 0;
}
