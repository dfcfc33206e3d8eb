// Locating an event from ten stations with ak135, as the window does it on a
// new model or depth: the travel-time tables, then the search and its region.

#include "bench.h"
#include "core/localisation/localisation.h"
#include "core/model/modeleterre.h"

#include <QString>
#include <algorithm>
#include <cstdio>
#include <vector>

using namespace vellaro;

void benchLocalisation()
{
    ModeleTerre terre;
    if (!litModeleTerre(QStringLiteral("data/modeles/ak135.tvel"), terre)
        && !litModeleTerre(QStringLiteral("modeles/ak135.tvel"), terre)) {
        std::puts("locate: ak135 not found (run from the source folder)");
        return;
    }
    const ModeleExact modele = modeleDepuisTerre(terre);
    const PointGeo epicentre{38.3, 142.4};
    std::vector<double> tables, recherche;
    for (int essai = 0; essai < 5; ++essai) {
        const std::int64_t t0 = maintenantNs();
        const TablesTemps t = tablesTemps(modele, 10);
        const std::int64_t t1 = maintenantNs();
        // Ten stations from 20 to 90 degrees all round, picked at the model's times.
        std::vector<PointeLocalisation> pointes;
        for (int i = 0; i < 10; ++i) {
            const PointGeo s = pointADistance(geocentrique(epicentre), 20 + 7.0 * i, 36.0 * i);
            const double d = distanceAzimut(geocentrique(epicentre), s).distance;
            const QString code = QStringLiteral("ST%1").arg(i);
            pointes.push_back({code, 'P', 1e9 + *t.temps('P', d), geographique(s)});
            pointes.push_back({code, 'S', 1e9 + *t.temps('S', d), geographique(s)});
        }
        const std::int64_t t2 = maintenantNs();
        const auto l = localise(pointes, t);
        const std::int64_t t3 = maintenantNs();
        if (!l) {
            std::puts("locate: refused");
            return;
        }
        tables.push_back((t1 - t0) / 1e6);
        recherche.push_back((t3 - t2) / 1e6);
    }
    std::sort(tables.begin(), tables.end());
    std::sort(recherche.begin(), recherche.end());
    std::printf("locate, 10 stations, ak135: %.0f ms (tables at the depth %.0f ms, search and region %.0f ms)\n",
                tables[2] + recherche[2], tables[2], recherche[2]);
}
