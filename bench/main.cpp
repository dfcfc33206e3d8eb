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
    // `vellaro-bench sismo`, `locate`, `carte` or `main` (the fans and the
    // animations) runs those benchmarks alone.
    const QByteArray seul = argc >= 2 ? QByteArray(argv[1]) : QByteArray();
    if (seul.isEmpty() || seul == "main") {
        benchFaisceauPrincipal();
        benchFaisceauLvz();
        benchAnimations();
    }
    if (seul.isEmpty())
        benchCourbeExacte();
    if (seul.isEmpty() || seul == "sismo") {
        benchSismogrammes();
        benchArriveesSismogrammes();
    }
    if (seul.isEmpty() || seul == "locate")
        benchLocalisation();
    if (seul.isEmpty() || seul == "carte")
        benchCarte();
    return 0;
}
