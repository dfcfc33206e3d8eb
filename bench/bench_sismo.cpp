// Loading and drawing a whole event: 30 records of one hour at 20 Hz.

#include "app/application.h"
#include "bench.h"
#include "core/lecon/lecon.h"
#include "core/model/donnees.h"
#include "core/model/modeleterre.h"
#include "core/sismo/coupe.h"
#include "fabrique.h"
#include "ui/main/form1.h"
#include "ui/sismogrammes/fsismogrammes.h"
#include "ui/widgets/fenetres.h"

#include <QApplication>
#include <QTemporaryDir>
#include <algorithm>
#include <cmath>
#include <cstdio>

using namespace vellaro;

namespace {

// The model resampled at `n` depths, linearly between its own points: a
// pupil's fine model costs the engine as many layers.
ModeleExact reechantillonne(const ModeleExact& m, int n)
{
    // z grows with i, so k only moves forward and one pass over the points is enough. n must be at
    // least 2, and m needs at least two points. With a radius of 6371 and n = 5000, the depths are
    // about 1.27 km apart.
    ModeleExact r;
    r.rayon = m.rayon;
    std::size_t k = 0;
    for (int i = 0; i < n; ++i) {
        const double z = m.rayon * i / (n - 1);
        // Stops at the first interval whose lower end reaches z; the test on k + 2 keeps points[k
        // + 1] inside the vector. Where two points share the depth z, the strict comparison takes
        // the speeds of the first.
        while (k + 2 < m.points.size() && m.points[k + 1].profondeur < z)
            ++k;
        const PointTerre& a = m.points[k];
        const PointTerre& b = m.points[k + 1];
        // Between points at 20 and 40, z = 25 gives f = 0.25. Two points at one depth give 0
        // instead of a division by zero, and the clamp holds the end speeds for a z outside the
        // points' range.
        const double f = b.profondeur > a.profondeur ? std::clamp((z - a.profondeur) / (b.profondeur - a.profondeur), 0.0, 1.0) : 0;
        r.points.push_back({z, a.celeriteP + f * (b.celeriteP - a.celeriteP), a.celeriteS + f * (b.celeriteS - a.celeriteS)});
    }
    return r;
}

// The window holds the records; a new model in use must not hold the GUI
// thread: the time the signal takes, then the background computation's.
void arriveesEnArrierePlan(const ModeleExact& modele, const char* nom)
{
    TFSismogrammes* s = fenetres().FSismogrammes;
    Lecon& lecon = fenetres().Form1->lecon();
    std::vector<double> gui, fond;
    for (int essai = 0; essai < 3; ++essai) {
        // Passing through an empty model makes each try start from the same state; the wait keeps
        // that change's work out of the next timing.
        lecon.fixeModele({ModeleExact{}, QStringLiteral("vide"), {}, {}});
        s->attendArrivees();
        const std::int64_t t0 = maintenantNs();
        lecon.fixeModele({modele, QString::fromLatin1(nom), {}, {}});
        const std::int64_t t1 = maintenantNs();
        s->attendArrivees();
        const std::int64_t t2 = maintenantNs();
        gui.push_back((t1 - t0) / 1e6);
        // Counted from t0, so the background figure includes the GUI thread's share. The middle
        // one of the three sorted tries is printed.
        fond.push_back((t2 - t0) / 1e6);
    }
    std::sort(gui.begin(), gui.end());
    std::sort(fond.begin(), fond.end());
    std::printf("seismograms, 30 records, %s: arrivals %.0f ms (background), GUI thread %.1f ms\n", nom, fond[1],
                gui[1]);
}

} // namespace

// Writes 30 synthetic SAC files, then reads, prepares and draws them five times and prints the
// median times. The files vanish when dossier is destroyed, so it has to outlive the reading.
void benchSismogrammes()
{
    QTemporaryDir dossier;
    QStringList noms;
    for (int k = 0; k < 30; ++k) {
        // 72,000 samples 0.05 s apart make 3,600 s.
        std::vector<float> v(72000);
        // Each record has its own frequency: 0.01 rad per sample for k = 0, a period of about 31
        // s, up to 0.3 for k = 29, about 1 s.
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
        // The full view depends on all the traces, so it comes after the loop; its cost counts as
        // loading.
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

void benchArriveesSismogrammes()
{
    QTemporaryDir dossier;
    QStringList noms;
    for (int k = 0; k < 30; ++k) {
        fabrique::EnteteSac h;
        // Distances run from 3 to 90 degrees, all with the same event depth, and the codes S0 to
        // S29 keep the stations distinct.
        h.reels = {{fabrique::kB, 0.0f}, {fabrique::kO, 0.0f}, {fabrique::kGcarc, 3.0f + 3.0f * k},
                   {fabrique::kEvdp, 33.0f}};
        h.textes = {{fabrique::kKstnm, QByteArray("S") + QByteArray::number(k)}};
        noms << dossier.filePath(QStringLiteral("s%1.sac").arg(k));
        // Flat records of 1,200 s will do, as only the arrivals are timed here.
        fabrique::ecrit(noms.back(), fabrique::sac(std::vector<float>(24000, 0.0f), 0.05f, h, false));
    }
    prepareApplication(*qApp);
    creerFenetres();
    // Taken after creerFenetres, which sets this pointer.
    TFSismogrammes* s = fenetres().FSismogrammes;
    s->show();
    s->OuvreFichiers(noms);
    ModeleTerre terre;
    if (!litModeleTerre(cheminDonnees(QString::fromLatin1(kFichierAk135)), terre)) {
        std::printf("seismograms: ak135 not found\n");
        return;
    }
    const ModeleExact ak135 = modeleDepuisTerre(terre);
    arriveesEnArrierePlan(ak135, "ak135");
    arriveesEnArrierePlan(reechantillonne(ak135, 5000), "ak135 at 5000 points");
}
