// The locating map as a pupil drags it: the whole globe, a region of a few
// hundred km, and as close as the zoom goes, each with ten stations, their
// circles with bands and the region of small misfit. Aim: under 50 ms a picture.

#include "bench.h"
#include "core/localisation/carte.h"

#include <QImage>
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <ctime>

using namespace vellaro;

namespace {

// Processor time of every thread of the process: on a machine shared with
// other work the wall time says more about the load than about the drawing.
double tempsProcessusMs()
{
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return t.tv_sec * 1e3 + t.tv_nsec / 1e6;
}

DonneesCarte scene()
{
    DonneesCarte d;
    const PointGeo epicentre{44.5, 7.5};
    const PointGeo stations[] = {{48.2, 7.2}, {45.3, 4.5}, {43.75, 6.9}, {43.4, 5.3}, {43.5, 6.0},
                                 {48.6, 7.8}, {45.7, 13.8}, {43.9, 5.5}, {42.9, 0.3}, {40.4, -7.5}};
    for (int i = 0; i < 10; ++i) {
        d.stations.push_back({QStringLiteral("ST%1").arg(i), stations[i]});
        const double rayon = distanceAzimut(geocentrique(stations[i]), geocentrique(epicentre)).distance;
        d.cercles.push_back({stations[i], rayon, 0.15, QColor::fromHsv(i * 36, 220, 200)});
    }
    GrilleMisfit g;
    g.centre = epicentre;
    g.demiCote = 2;
    g.n = 81;
    g.seuil = 0.5;
    for (int i = 0; i < g.n; ++i)
        for (int j = 0; j < g.n; ++j)
            g.rms.push_back(static_cast<float>(std::hypot(-2 + (j + 0.5) * 4 / g.n, 2 - (i + 0.5) * 4 / g.n)));
    d.region = g;
    d.epicentre = epicentre;
    d.legende = {QStringLiteral("Épicentre calculé"), QStringLiteral("Écart moyen : 0,8 s")};
    return d;
}

} // namespace

void benchCarte()
{
    if (cotesDuMonde().vide()) {
        std::printf("map: %s\n", qPrintable(erreurCotesDuMonde()));
        return;
    }
    DonneesCarte d = scene();
    std::printf("map, 10 stations with bands and region, 900x700:");
    for (double zoom : {1.0, 6.0, 60.0}) {
        d.vue = {{44, 8}, zoom};
        std::vector<double> ms, cpu;
        for (int essai = 0; essai < 9; ++essai) {
            const std::int64_t t0 = maintenantNs();
            const double c0 = tempsProcessusMs();
            const QImage image = dessineCarte(QSize(900, 700), d);
            cpu.push_back(tempsProcessusMs() - c0);
            ms.push_back((maintenantNs() - t0) / 1e6);
        }
        std::sort(ms.begin(), ms.end());
        std::sort(cpu.begin(), cpu.end());
        std::printf(" %.0f ms (zoom %g, %.0f ms of processor)%s", ms[4], zoom, cpu[4], zoom < 60 ? "," : "\n");
    }
}
