/*
 * Supplies the two built-in models and installs them as the start-up state. The reference exists
 * twice: as a point list with P and S velocities, and as a sampled P table with its own values,
 * which is not computed from the list. tableReference writes fixed anchor samples first and then
 * interpolates between them, so the anchors must precede the segments.
 */
#include "core/model/reference.h"

namespace vellaro {

// Depths increase strictly, as a search for the bracketing pair needs. Sharp boundaries are pairs
// 1 km apart, such as 2886 and 2887.
ModeleCeler modeleReference()
{
    return {
        {0, 6.74f, 3.72f},     {25, 6.74f, 4.71f},    {51, 8.38f, 4.72f},
        {102, 7.93f, 4.36f},   {127, 7.79f, 4.18f},   {153, 7.75f, 4.22f},
        {178, 7.78f, 4.30f},   {739, 10.95f, 6.08f},  {943, 11.31f, 6.36f},
        {1350, 12.00f, 6.56f}, {2886, 13.64f, 7.23f}, {2887, 7.98f, 0.0f},
        {3389, 8.82f, 0.0f},   {4051, 9.60f, 0.0f},   {5156, 10.33f, 0.0f},
        {5157, 10.89f, 3.46f}, {5371, 11.20f, 3.47f}, {6730, 11.20f, 3.50f},
    };
}

ModeleCeler modeleUniforme()
{
    return {{0, 6.74f, 3.72f}, {6370, 6.74f, 3.72f}};
}

namespace {

void fill(TableV& t, int from, int to, double value)
{
    for (int i = from; i <= to; ++i)
        t[i] = value;
}

// Straight line between anchors a and b over samples first..last; the scaled
// form multiplies by 1/d instead of dividing, as the table was first computed.
void segment(TableV& t, int first, int last, int a, int b, int s, double d)
{
    for (int j = first; j <= last; ++j)
        t[j] = t[a] + (t[b] - t[a]) * (j - s) / d;
}

// The factor is the inverse of the step count: 0.125 for the 8 steps from 29 to 37, so sample 30
// gets 10.24 + 0.71 * 0.125 = 10.32875.
void segmentScaled(TableV& t, int first, int last, int a, int b, int s, double factor)
{
    for (int j = first; j <= last; ++j)
        t[j] = t[a] + (t[b] - t[a]) * (j - s) * factor;
}

} // namespace

TableV tableReference(int NNoyau)
{
    TableV t{};
    fill(t, 0, 1, 6.74);
    fill(t, 2, 4, 7.89);
    fill(t, 5, 6, 7.56);
    t[7] = 7.78;
    t[29] = 10.24;
    t[37] = 10.95;
    t[53] = 11.74;
    // NNoyau has to lie above 114 and below 133. At 114 the mantle slope would aim at the core's
    // 7.91, and at 133 the next anchor would overwrite the core's first sample.
    fill(t, 114, NNoyau - 1, 13.47);
    t[NNoyau] = 7.91;
    t[133] = 8.55;
    t[159] = 9.43;
    fill(t, 177, 192, 9.82);
    t[197] = 10.00;
    t[203] = 10.61;
    fill(t, 210, 227, 10.81);
    t[242] = 10.74;
    t[250] = 10.59;

    // Sample 8 repeats sample 7: the rise to sample 29 spans 21 steps from 8.
    segment(t, 8, 28, 7, 29, 8, 21);
    segmentScaled(t, 30, 36, 29, 37, 29, 0.125);
    segmentScaled(t, 38, 52, 37, 53, 37, 0.0625);
    segment(t, 54, 113, 53, 114, 53, 61);
    // With NNoyau = 119 there are 14 steps, and sample 120 gets 7.91 + 0.64 / 14, about 7.956.
    segment(t, NNoyau + 1, 132, NNoyau, 133, NNoyau, 133 - NNoyau);
    segment(t, 134, 158, 133, 159, 133, 26);
    segment(t, 160, 176, 159, 177, 159, 18);
    segment(t, 193, 196, 192, 197, 192, 5);
    segment(t, 198, 202, 197, 203, 197, 6);
    segment(t, 204, 209, 203, 210, 203, 7);
    segment(t, 228, 241, 227, 242, 227, 15);
    segmentScaled(t, 243, 249, 242, 250, 242, 0.125);
    return t;
}

void installeModelesUsuels(MagasinModeles& modeles, TableV& reference, TableV& entre,
                       int NNoyau, double Celer0)
{
    // Drops every earlier model, so the current index must be reset as well.
    modeles.Modeles.assign(2, ModeleCeler{});
    modeles.Modeles[1] = modeleUniforme();
    modeles.Modeles[0] = modeleReference();
    modeles.NumModeleCourant = 0;
    reference = tableReference(NNoyau);
    entre.fill(Celer0);
}

int ligneTracee(int Modele, const TableV& entre)
{
    return Modele == 1 && entre[kNbEchantillons - 1] == 0.0 ? 0 : Modele;
}

} // namespace vellaro
