#include "bench.h"

#include <chrono>
#include <cstdio>
#include <fstream>
#include <string>

std::int64_t maintenantNs()
{
    using namespace std::chrono;
    return duration_cast<nanoseconds>(steady_clock::now().time_since_epoch()).count();
}

long memoireCreteKo()
{
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line)) {
        if (line.rfind("VmHWM:", 0) == 0)
            return std::stol(line.substr(6));
    }
    return 0;
}

void afficheMesure(const MesureBench& m)
{
    const double ratio = m.nsParPasSansTrace > 0 ? m.nsParPasAvecTrace / m.nsParPasSansTrace : 0;
    std::printf("%-28s steps=%-9lld with_drawing=%8.1f ns/step  without=%8.1f ns/step  "
                "ratio=%5.2f  peak_rss=%ld kB\n",
                m.nom.c_str(), static_cast<long long>(m.pas), m.nsParPasAvecTrace,
                m.nsParPasSansTrace, ratio, memoireCreteKo());
}
