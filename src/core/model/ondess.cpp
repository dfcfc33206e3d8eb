#include "core/model/ondess.h"

#include "core/model/reference.h"
#include "core/raster/rounding.h"

namespace vellaro {

float interpoleCeler(const ModeleCeler& p, std::int32_t Profondeur, float TCeler::*champ)
{
    float result = -1.0f;
    for (std::size_t k = 0; k + 1 < p.size(); ++k) {
        if (p[k].Prof <= Profondeur && p[k + 1].Prof > Profondeur) {
            // Extended precision, then one rounding to a 32-bit float.
            const long double v0 = p[k].*champ;
            const long double v1 = p[k + 1].*champ;
            const long double d = static_cast<long double>(Profondeur) - p[k].Prof;
            const long double span = static_cast<long double>(p[k + 1].Prof) - p[k].Prof;
            result = static_cast<float>(v0 + (v1 - v0) * d / span);
            break;
        }
    }
    // A depth that no pair brackets (above the first point or at or below the
    // last one) takes the last point's velocity.
    if (result == -1.0f && !p.empty())
        result = p.back().*champ;
    return result;
}

std::optional<TableV> tableSDepuisPoints(const ModeleCeler& points)
{
    if (points.empty())
        return std::nullopt;
    for (const TCeler& p : points)
        if (!(p.VitS >= 0.0f))
            return std::nullopt;
    TableV t{};
    for (int i = 0; i < kNbEchantillons; ++i)
        t[static_cast<std::size_t>(i)] = interpoleCeler(points, roundEven(i * 637.0 / 25.0), &TCeler::VitS);
    return t;
}

TableV tableSReference(int NNoyau)
{
    const ModeleCeler points = modeleReference();
    TableV t = *tableSDepuisPoints(points);
    // The point list's core starts at 2887 km (sample 114), the P table's at
    // sample NNoyau: the P table decides, so both fans see one core.
    int premierLiquide = 0;
    while (premierLiquide < kNbEchantillons && !estLiquide(t[static_cast<std::size_t>(premierLiquide)]))
        ++premierLiquide;
    int dernierLiquide = premierLiquide;
    while (dernierLiquide + 1 < kNbEchantillons && estLiquide(t[static_cast<std::size_t>(dernierLiquide + 1)]))
        ++dernierLiquide;
    const double manteau = premierLiquide > 0 ? t[static_cast<std::size_t>(premierLiquide - 1)] : 0.0;
    for (int i = premierLiquide; i < NNoyau && i <= dernierLiquide; ++i)
        t[static_cast<std::size_t>(i)] = manteau;
    for (int i = NNoyau; i <= dernierLiquide; ++i)
        t[static_cast<std::size_t>(i)] = 0.0;
    return t;
}

} // namespace vellaro
