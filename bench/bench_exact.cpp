#include "bench_exact.h"

#include "bench.h"
#include "core/globe/courbeexacte.h"
#include "core/globe/phases.h"
#include "core/model/donnees.h"
#include "core/model/modeleterre.h"

#include <algorithm>
#include <cstdio>
#include <functional>
#include <vector>

using namespace vellaro;

namespace {

// Median wall time of a few runs, in ms.
double mediane(const std::function<void()>& travail, int runs = 7)
{
    std::vector<double> durees;
    for (int run = 0; run < runs; ++run) {
        const std::int64_t debut = maintenantNs();
        travail();
        durees.push_back((maintenantNs() - debut) / 1e6);
    }
    std::sort(durees.begin(), durees.end());
    return durees[durees.size() / 2];
}

// What the hodochrone window asks when the depth changes: every phase,
// 0 to 180 degrees at 0.1 degree steps.
void toutesPhases(const ModeleExact& modele, double profondeur, const char* nom)
{
    std::vector<double> distances;
    for (int k = 0; k <= 1800; ++k)
        distances.push_back(k * 0.1);
    std::size_t arrivees = 0;
    const double ms = mediane([&]() {
        arrivees = 0;
        for (const auto& liste : arriveesPhases(modele, profondeur, distances, phasesConnues()))
            arrivees += liste.size();
    });
    if (arrivees == 0)
        std::printf("%s: no arrival\n", nom);
    std::printf("%s: %.1f ms\n", nom, ms);
}

} // namespace

void benchCourbeExacte()
{
    ModeleTerre terre;
    const QString chemin = cheminDonnees(QStringLiteral("modeles/ak135.tvel"));
    if (chemin.isEmpty() || !litModeleTerre(chemin, terre)) {
        std::printf("exact curve, ak135: model file not found\n");
        return;
    }
    // Reading and converting the file is part of what the window does too.
    const double ms = mediane([&]() {
        ModeleTerre lu;
        litModeleTerre(chemin, lu);
        const CourbeExacte courbe = calculeCourbeExacte(modeleDepuisTerre(lu));
        if (courbe[90].temps < 0)
            std::printf("exact curve, ak135: no arrival at 90 degrees\n");
    });
    std::printf("exact curve, ak135: %.1f ms\n", ms);
    // Aim: under 50 ms.
    toutesPhases(modeleDepuisTerre(terre), 600, "exact curve, ak135, all phases, depth 600");

    // A teacher's detailed model: 5,000 points of a smooth gradient with a
    // liquid core. Aim: under 300 ms.
    ModeleExact gradient;
    for (int k = 0; k < 5000; ++k) {
        const double z = 6371.0 * k / 4999;
        const bool noyau = z >= 2891;
        const double vp = noyau ? 8 + 3 * (z - 2891) / 3480 : 5.8 + 7.8 * z / 2891;
        gradient.points.push_back({z, vp, noyau ? 0.0 : vp / 1.8});
    }
    gradient.rayon = 6371;
    toutesPhases(gradient, 0, "exact curve, 5000-point gradient, all phases");
}
