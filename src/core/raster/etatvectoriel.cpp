#include "core/raster/etatvectoriel.h"

#if defined(__x86_64__) || defined(__i386__)
#include <cpuid.h>
#include <immintrin.h>
#define VELLARO_X86 1
#endif

namespace vellaro {

SondeCalcul sondeCalcul = nullptr;

namespace {

#ifdef VELLARO_X86
__attribute__((target("avx"))) void vzeroupper()
{
    _mm256_zeroupper();
}

// XGETBV with ECX = 1 needs the OS to have enabled XSAVE (CPUID.1:ECX bit 27)
// and the processor to report it (CPUID.(EAX=0Dh, ECX=1):EAX bit 2).
bool xinuseLisible()
{
    unsigned a = 0, b = 0, c = 0, d = 0;
    if (!__get_cpuid(1, &a, &b, &c, &d) || !(c & (1u << 27)))
        return false;
    if (__get_cpuid_max(0, nullptr) < 0x0D)
        return false;
    __cpuid_count(0x0D, 1, a, b, c, d);
    return (a & (1u << 2)) != 0;
}
#endif

} // namespace

void nettoieEtatAvx()
{
#ifdef VELLARO_X86
    static const bool avx = __builtin_cpu_supports("avx");
    if (avx)
        vzeroupper();
#endif
}

void entreeCalcul()
{
    nettoieEtatAvx();
    sondeEntreeCalcul();
}

int ymmHautEnUsage()
{
#ifdef VELLARO_X86
    static const bool lisible = xinuseLisible();
    if (!lisible)
        return -1;
    unsigned bas = 0, haut = 0;
    // Raw opcode of xgetbv: no target attribute needed, and the read itself
    // touches no vector register.
    __asm__ volatile(".byte 0x0f, 0x01, 0xd0" : "=a"(bas), "=d"(haut) : "c"(1u));
    (void)haut;
    return (bas >> 2) & 1u;
#else
    return -1;
#endif
}

} // namespace vellaro
