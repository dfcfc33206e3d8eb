#pragma once

// What the rest of the program takes for granted in what a reader accepts.
// A fuzz target stops at the first breach, so that libFuzzer keeps the input.

#include "core/sismo/enregistrement.h"
#include "core/sismo/filtre.h"

#include <QByteArray>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

namespace fuzz {

inline QByteArray octets(const std::uint8_t* data, std::size_t taille)
{
    return QByteArray(reinterpret_cast<const char*>(data), static_cast<qsizetype>(taille));
}

inline void exige(bool condition, const char* quoi)
{
    if (condition)
        return;
    std::fprintf(stderr, "invariant violé : %s\n", quoi);
    std::abort();
}

inline bool fini(const std::optional<double>& v)
{
    return !v || std::isfinite(*v);
}

// A record as the section draws it: finite times and positions, an interval
// the filter can take, and the filter run over its start.
inline void verifieEnregistrement(const vellaro::Enregistrement& e)
{
    exige(std::isfinite(e.pas) && e.pas > 0 && e.pas <= vellaro::kPasMax, "pas d'échantillonnage");
    exige(e.nombreEchantillons() <= vellaro::kEchantillonsMax, "nombre d'échantillons");
    exige(fini(e.latitudeStation) && fini(e.longitudeStation) && fini(e.latitudeEvenement)
              && fini(e.longitudeEvenement) && fini(e.profondeurEvenement) && fini(e.distanceFichier)
              && fini(e.origine),
          "coordonnées finies");
    for (const vellaro::PointeAnalyste& p : e.pointesAnalyste)
        exige(std::isfinite(p.temps), "pointé fini");
    for (const vellaro::SegmentTrace& s : e.segments) {
        exige(std::isfinite(s.debut), "début de segment fini");
        // The start is enough for the filter's ends; a whole record would
        // slow every run.
        std::vector<float> x(s.valeurs.begin(), s.valeurs.begin() + std::min<std::size_t>(s.valeurs.size(), 2048));
        vellaro::retireMoyenne(x);
        std::vector<float> causal = x;
        vellaro::filtrePasseBande(x, e.pas, 0.5, 5.0, false);
        vellaro::filtrePasseBande(causal, e.pas, 0.5, 5.0, true);
    }
}

} // namespace fuzz
