#include "ui/widgets/cadence.h"

#include <QCoreApplication>
#include <algorithm>
#include <chrono>
#include <cmath>
#include <limits>
#include <thread>

namespace vellaro {

namespace {

std::int64_t horlogeReelle()
{
    using namespace std::chrono;
    return duration_cast<nanoseconds>(steady_clock::now().time_since_epoch()).count();
}

// Short sleeps between event runs: responsive without spinning a shared CPU.
void attenteReelle(std::int64_t ns)
{
    laisseCourirEvenements();
    std::this_thread::sleep_for(std::chrono::nanoseconds(std::min<std::int64_t>(ns, 1'000'000)));
}

Cadence::Horloge& horlogeGlobale()
{
    static Cadence::Horloge h = horlogeReelle;
    return h;
}

Cadence::Attente& attenteGlobale()
{
    static Cadence::Attente a = attenteReelle;
    return a;
}

bool& sansAttenteGlobal()
{
    static bool b = false;
    return b;
}

// Visits between two readings of the clock while computing: a reading costs
// about a tenth of a ray step.
constexpr std::int64_t kVisitesParLecture = 64;

// Longest run of visits between two repaints.
constexpr std::int64_t kCalculMaxNs = 4 * Cadence::kImageNs;

} // namespace

void laisseCourirEvenements()
{
    QCoreApplication::processEvents();
    nettoieEtatAvx();
}

Cadence::Cadence()
    : H(horlogeGlobale())
    , A(attenteGlobale())
    , SansPause(sansAttenteGlobal())
    , Derniere(H())
{
}

void Cadence::attendImage(bool vueVisible)
{
    if (SansPause || !vueVisible)
        return;
    const std::int64_t cible = Derniere + kImageNs;
    for (std::int64_t t = H(); t < cible; t = H())
        A(cible - t);
    // From now, not from the schedule: after a slow frame the next one still
    // waits a whole frame, so repaints never come in a burst.
    Derniere = H();
}

std::int64_t Cadence::visitesDues(std::int64_t parImage)
{
    const std::int64_t t = H();
    const std::int64_t ecoule = DernierCompte < 0 ? kImageNs : std::max<std::int64_t>(t - DernierCompte, 0);
    DernierCompte = t;
    const double parNs = double(std::max<std::int64_t>(parImage, 1)) / double(kImageNs);
    Credit = std::min(Credit + double(ecoule) * parNs, double(kRattrapageMaxNs) * parNs);
    // Never less than one frame's worth: the speed box promises that much per repaint.
    Credit = std::max(Credit, 1.0);
    return static_cast<std::int64_t>(std::floor(Credit));
}

void Cadence::consomme(std::int64_t visites)
{
    Credit = std::max(Credit - double(visites), 0.0);
}

void Cadence::remplace(Horloge horloge, Attente attente)
{
    horlogeGlobale() = horloge ? std::move(horloge) : Horloge(horlogeReelle);
    attenteGlobale() = attente ? std::move(attente) : Attente(attenteReelle);
}

void Cadence::sansAttente(bool oui)
{
    sansAttenteGlobal() = oui;
}

bool dessineCadence(const DessinCadence& dessin)
{
    Cadence cadence;
    for (;;) {
        const bool rythme = !cadence.libre() && dessin.visible();
        // Unpaced, a frame's worth of visits still ends with a pause, so that
        // events (a stop, the program closing) are seen.
        const std::int64_t dues = rythme ? cadence.visitesDues(dessin.parImage())
                                         : std::max<std::int64_t>(dessin.parImage(), 1);
        // A machine too slow for the speed asked still repaints and answers
        // several times a second. Not every frame: on a loaded machine the
        // process loses the processor for whole time slices, and a budget of
        // one frame would then cut most runs short and drop behind the clock.
        const std::int64_t limite = rythme ? cadence.maintenant() + kCalculMaxNs
                                           : std::numeric_limits<std::int64_t>::max();
        entreeCalcul();
        bool fini = false;
        std::int64_t n = 0;
        while (n < dues) {
            sondeEntreeCalcul();
            ++n;
            if (!dessin.visite()) {
                fini = true;
                break;
            }
            if (n % kVisitesParLecture == 0 && cadence.maintenant() >= limite)
                break;
        }
        if (rythme)
            cadence.consomme(n);
        dessin.repeint();
        if (fini)
            return true;
        laisseCourirEvenements();
        if (dessin.arret())
            return false;
        cadence.attendImage(dessin.visible());
    }
}

} // namespace vellaro
