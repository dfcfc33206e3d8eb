/*
 * Times the benchmarks' runs and prints one line per measure. mesureAlternee calls the caller's
 * function with and without drawing, divides each duration by the step count that run reports, and
 * leaves the two medians in the MesureBench that afficheMesure prints. Peak memory is read at
 * printing time, so it covers the whole process up to then.
 */
#include "bench.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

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
        // The value follows the six characters of the key; stol skips the blanks before it and
        // stops at the unit.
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

namespace {

double mediane(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    const std::size_t n = v.size();
    return n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
}

} // namespace

void mesureAlternee(MesureBench& m, int essais,
                    const std::function<std::int64_t(bool, std::int64_t&)>& unTrace)
{
    std::vector<double> avec, sans;
    // Short runs repeat until each side has had a tenth of a second.
    std::int64_t total = 0;
    // total adds both modes, so 200 million ns is about a tenth of a second each; the cap of 101
    // pairs ends the extension for very short runs.
    for (int essai = 0; essai < essais || (total < 200'000'000 && essai < 101); ++essai) {
        // The order within a pair alternates too.
        for (bool dessin : {essai % 2 == 0, essai % 2 != 0}) {
            const std::int64_t duree = unTrace(dessin, m.pas);
            total += duree;
            (dessin ? avec : sans).push_back(double(duree) / double(m.pas));
        }
    }
    m.nsParPasAvecTrace = mediane(avec);
    m.nsParPasSansTrace = mediane(sans);
}
