// Writes a synthetic earthquake for trying the "Sismogrammes" window: SAC
// records (both byte orders) of stations along the equator from an event at
// 0°N 0°E, 10 km deep, with P and S onsets at the given Earth model's times
// plus noise, and one miniSEED record with its station file.
// Usage: genere_evenement MODELE.tvel DOSSIER

#include "core/globe/phases.h"
#include "core/model/modeleterre.h"
#include "fabrique.h"

#include <QDir>
#include <QRandomGenerator>
#include <cmath>
#include <cstdio>

using namespace vellaro;

int main(int argc, char* argv[])
{
    if (argc != 3) {
        std::fprintf(stderr, "Usage : genere_evenement MODELE.tvel DOSSIER\n");
        return 2;
    }
    ModeleTerre terre;
    if (!litModeleTerre(QString::fromLocal8Bit(argv[1]), terre)) {
        std::fprintf(stderr, "Modèle illisible\n");
        return 1;
    }
    const ModeleExact modele = modeleDepuisTerre(terre);
    const QDir dossier(QString::fromLocal8Bit(argv[2]));
    QDir().mkpath(dossier.path());
    constexpr double kPas = 0.05, kAvant = 60, kDuree = 1800, kProfondeur = 10;
    QRandomGenerator alea(42);
    const double distances[] = {12, 25, 38, 52, 67, 81, 96, 120, 150};
    int k = 0;
    for (double d : distances) {
        const auto arrivees = arriveesPhases(modele, kProfondeur, d, {"P", "PKIKP", "S", "SKS"});
        std::vector<fabrique::TrainOndes> trains;
        for (const ArriveePhase& a : arrivees) {
            const bool s = a.phase.startsWith(u'S') || a.phase.startsWith(u's');
            trains.push_back({kAvant + a.temps, s ? 2.5 : 1.0, s ? 0.4 : 1.2});
        }
        const std::vector<float> v = fabrique::traceSynthetique(static_cast<std::size_t>(kDuree / kPas), kPas, trains, alea);
        const QString station = QStringLiteral("S%1").arg(static_cast<int>(d), 3, 10, QLatin1Char('0'));
        if (k == 4) {
            // miniSEED keeps no coordinates: they go to the station file.
            std::vector<int> entiers(v.size());
            for (std::size_t i = 0; i < v.size(); ++i)
                entiers[i] = static_cast<int>(std::lround(v[i] * 1000));
            fabrique::ecrit(dossier.filePath(station + ".mseed"),
                            fabrique::miniSeed(entiers, 1709294400.0 - kAvant, 1 / kPas, fabrique::Steim2,
                                               station.toLatin1().constData()));
            fabrique::ecrit(dossier.filePath("stations.csv"),
                            QStringLiteral("station;latitude;longitude\n%1;0;%2\n").arg(station).arg(d).toUtf8());
        } else {
            fabrique::EnteteSac h;
            h.entiers = {{fabrique::kNzyear, 2024}, {fabrique::kNzjday, 61}, {fabrique::kNzhour, 12},
                         {fabrique::kNzmin, 0}, {fabrique::kNzsec, 0}, {fabrique::kNzmsec, 0}};
            h.reels = {{fabrique::kB, static_cast<float>(-kAvant)}, {fabrique::kO, 0.0f},
                       {fabrique::kStla, 0.0f}, {fabrique::kStlo, static_cast<float>(d)},
                       {fabrique::kEvla, 0.0f}, {fabrique::kEvlo, 0.0f},
                       {fabrique::kEvdp, static_cast<float>(kProfondeur * 1000)}};  // in metres
            if (k == 1 && !arrivees.empty())
                h.reels[fabrique::kA] = static_cast<float>(arrivees.front().temps + 1.5);
            h.textes = {{fabrique::kKstnm, station.toLatin1()}, {fabrique::kKnetwk, "VL"},
                        {fabrique::kKcmpnm, "BHZ"}};
            fabrique::ecrit(dossier.filePath(station + ".sac"), fabrique::sac(v, static_cast<float>(kPas), h, k % 2));
        }
        ++k;
    }
    return 0;
}
