// Loading and drawing a whole event: 30 records of one hour at 20 Hz.

#include "bench.h"
#include "core/sismo/coupe.h"
#include "fabrique.h"

#include <QTemporaryDir>
#include <algorithm>
#include <cmath>
#include <cstdio>

using namespace vellaro;

void benchSismogrammes()
{
    QTemporaryDir dossier;
    QStringList noms;
    for (int k = 0; k < 30; ++k) {
        std::vector<float> v(72000);
        for (std::size_t i = 0; i < v.size(); ++i)
            v[i] = static_cast<float>(std::sin(0.01 * static_cast<double>(i) * (k + 1)));
        fabrique::EnteteSac h;
        h.reels = {{fabrique::kB, 0.0f}, {fabrique::kO, 0.0f}, {fabrique::kGcarc, 5.0f + 5.0f * k}};
        noms << dossier.filePath(QStringLiteral("s%1.sac").arg(k));
        fabrique::ecrit(noms.back(), fabrique::sac(v, 0.05f, h, k % 2 == 1));
    }
    std::vector<double> chargements, dessins;
    for (int essai = 0; essai < 5; ++essai) {
        const std::int64_t t0 = maintenantNs();
        DonneesCoupe d;
        for (const QString& nom : noms) {
            std::vector<Enregistrement> lus;
            litSismogramme(nom, lus);
            for (const Enregistrement& e : lus)
                d.traces.push_back(prepareTrace(e, placeEnregistrement(e, {}, std::nullopt), 0, {}));
        }
        d.vue = vueEntiere(d.traces);
        const std::int64_t t1 = maintenantNs();
        const QImage image = dessineCoupe(QSize(990, 620), d);
        const std::int64_t t2 = maintenantNs();
        chargements.push_back((t1 - t0) / 1e6);
        dessins.push_back((t2 - t1) / 1e6);
    }
    std::sort(chargements.begin(), chargements.end());
    std::sort(dessins.begin(), dessins.end());
    std::printf("seismograms, 30 x 1 h at 20 Hz: load %.0f ms, draw %.0f ms\n", chargements[2], dessins[2]);
}
