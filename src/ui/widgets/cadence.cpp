#include "ui/widgets/cadence.h"

#include <QCoreApplication>
#include <algorithm>
#include <chrono>
#include <thread>

#if defined(__x86_64__) || defined(__i386__)
#include <immintrin.h>
#define VELLARO_X86 1
#endif

namespace vellaro {

namespace {

#ifdef VELLARO_X86
__attribute__((target("avx"))) void vzeroupper()
{
    _mm256_zeroupper();
}
#endif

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

} // namespace

void nettoieEtatAvx()
{
#ifdef VELLARO_X86
    static const bool avx = __builtin_cpu_supports("avx");
    if (avx)
        vzeroupper();
#endif
}

void laisseCourirEvenements()
{
    QCoreApplication::processEvents();
    nettoieEtatAvx();
}

Cadence::Cadence()
    : H(horlogeGlobale())
    , A(attenteGlobale())
    , Libre(sansAttenteGlobal())
    , Derniere(H())
{
}

void Cadence::attendImage(bool vueVisible)
{
    if (Libre || !vueVisible)
        return;
    const std::int64_t cible = Derniere + kImageNs;
    for (std::int64_t t = H(); t < cible; t = H())
        A(cible - t);
    Derniere = H();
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

} // namespace vellaro
