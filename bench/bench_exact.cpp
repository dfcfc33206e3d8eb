#include "bench_exact.h"

#include "bench.h"
#include "core/globe/courbeexacte.h"
#include "core/model/donnees.h"
#include "core/model/modeleterre.h"

#include <algorithm>
#include <cstdio>
#include <vector>

using namespace vellaro;

void benchCourbeExacte()
{
    ModeleTerre terre;
    const QString chemin = cheminDonnees(QStringLiteral("modeles/ak135.tvel"));
    if (chemin.isEmpty() || !litModeleTerre(chemin, terre)) {
        std::printf("exact curve, ak135: model file not found\n");
        return;
    }
    // Reading and converting the file is part of what the window does too.
    std::vector<double> durees;
    for (int run = 0; run < 7; ++run) {
        const std::int64_t debut = maintenantNs();
        ModeleTerre lu;
        litModeleTerre(chemin, lu);
        const CourbeExacte courbe = calculeCourbeExacte(modeleDepuisTerre(lu));
        durees.push_back((maintenantNs() - debut) / 1e6);
        if (courbe[90].temps < 0)
            std::printf("exact curve, ak135: no arrival at 90 degrees\n");
    }
    std::sort(durees.begin(), durees.end());
    std::printf("exact curve, ak135: %.1f ms\n", durees[durees.size() / 2]);
}
