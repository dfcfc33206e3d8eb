#pragma once

// The colour of each named phase, shared by every picture that draws them:
// a pupil who learnt SKS as the brown curve of the travel-time graph finds it
// brown on the records too. The information texts name these colours.

#include <QRgb>
#include <QString>
#include <QStringList>
#include <vector>

namespace vellaro {

constexpr QRgb kCouleurP = 0xFF0050FF;      // P and p: blue
constexpr QRgb kCouleurPKP = 0xFF009A00;    // green
constexpr QRgb kCouleurPKIKP = 0xFFFF8C00;  // orange
constexpr QRgb kCouleurPKiKP = 0xFF6B6B00;
constexpr QRgb kCouleurPcP = 0xFF8A2BE2;    // violet
constexpr QRgb kCouleurS = 0xFF008C9E;      // S and s: blue-green, dark enough to read on cream
constexpr QRgb kCouleurSKS = 0xFF8B4513;    // brown
constexpr QRgb kCouleurScS = 0xFFC0006A;    // dark pink
constexpr QRgb kCouleurAutrePhase = 0xFF8C8C8C;

// Phases that share a colour, in the order of the travel-time graph's legend.
struct GroupeCouleur {
    QRgb couleur;
    QStringList phases;
};
inline const std::vector<GroupeCouleur>& groupesCouleurs()
{
    static const std::vector<GroupeCouleur> groupes = {
        {kCouleurP, {"P", "p"}},       {kCouleurPKP, {"PKP", "PKPab", "PKPbc"}},
        {kCouleurPKIKP, {"PKIKP"}},    {kCouleurPKiKP, {"PKiKP"}},
        {kCouleurPcP, {"PcP"}},        {kCouleurS, {"S", "s"}},
        {kCouleurSKS, {"SKS"}},        {kCouleurScS, {"ScS"}}};
    return groupes;
}

// Case matters: PKiKP is not PKIKP.
inline QRgb couleurPhase(const QString& phase)
{
    for (const GroupeCouleur& g : groupesCouleurs())
        if (g.phases.contains(phase))
            return g.couleur;
    return kCouleurAutrePhase;
}

} // namespace vellaro
