/*
 * Lays out the section in pixels, paints its background and marks, and advances the rays in small
 * steps. Rows grow downwards, so a positive angle points down. Slots 0 to NbTrace form a fan from
 * the direct ray to the vertical, and slot NbTrace + 1 is the ray that AngleBut sends towards the
 * seismograph by reflection. The caller repeats avance, drawing the segments of each Visite, until
 * termine is true.
 */
#include "core/moho/animationmoho.h"

#include "core/raster/cercle.h"
#include "core/raster/draw.h"
#include "core/raster/rounding.h"

#include <QPainter>
#include <algorithm>
#include <cmath>
#include <numbers>

namespace vellaro::moho {

namespace {
constexpr double kDemiPi = std::numbers::pi / 2.0;
}

// The depth sets the scale first: with H = 400, Niv0 = 40 and ProfM = 30, NivM is 360 and the
// scale 10.67. A seismograph at 100 km would then need 1067 pixels; if W is 600, the scale drops
// to 6 and NivM to 220. ProfM and NbTrace must not be zero, as both are divisors.
GeometrieMoho calculeGeometrieMoho(double ProfM, double DSismo, double PF, int W, int H, int Niv0,
                            int NbTrace)
{
    GeometrieMoho g;
    g.NivM = H - Niv0;
    g.Echelle = (g.NivM - Niv0) / ProfM;
    // A distant seismograph sets the scale instead, and the Moho rises.
    if (W < g.Echelle * DSismo) {
        g.Echelle = W / DSismo;
        g.NivM = Niv0 + roundEven(g.Echelle * ProfM);
    }
    g.XSismo = roundEven(g.Echelle * DSismo);
    g.YF = Niv0 + roundEven(g.Echelle * PF);
    // Taken from the rounded pixels rather than from the kilometres, so that ray 0 meets the mark
    // as drawn. It is negative because the ray climbs.
    g.Angle0 = PF == 0.0 ? 0.0 : -std::atan2(double(g.YF - Niv0), double(g.XSismo));
    g.DAngle = (kDemiPi - g.Angle0) / NbTrace;
    g.UnKm = g.Echelle > 20.0;
    // A scale of 24 gives a 1 km bar of 24 pixels, a scale of 6 a 5 km bar of 30.
    g.LSE = roundEven(g.UnKm ? g.Echelle : 5.0 * g.Echelle);
    g.Largeur = W;
    g.Hauteur = H;
    return g;
}

void traceFondMoho(QImage& bitmap, int Niv0, int NivM)
{
    QPainter painter;
    beginPainter(painter, bitmap);
    const QSize taille = tailleDessin(bitmap);
    painter.fillRect(0, 0, taille.width(), Niv0, QColor::fromRgba(kCiel));
    painter.fillRect(0, Niv0, taille.width(), NivM - Niv0, QColor::fromRgba(kCroute));
    painter.fillRect(0, NivM, taille.width(), taille.height() - NivM, QColor::fromRgba(kManteau));
}

void traceMarquesMoho(QImage& bitmap, int Niv0, int YF, int XSismo)
{
    QPainter painter;
    beginPainter(painter, bitmap);
    TraceCercle(painter, 0, YF, 3, kFoyer, true);
    painter.fillRect(XSismo - 1, Niv0 - 5, 2, 5, QColor::fromRgba(kSismographe));

    const QString texte = QStringLiteral("Sismographe");
    const QFont police = rasterFont(defaultFamily(), 8);
    const int largeur = textSize(police, texte).width();
    // The label moves to the left of the mark when it would not fit on the right.
    const int x = XSismo + largeur + 3 < tailleDessin(bitmap).width() ? XSismo + 3 : XSismo - largeur - 3;
    drawTextHalo(painter, x, 2, texte, police, kSismographe);
}

// All main tips start at the focus, in column 0. The -1 in each second element means that the ray
// has not reached the Moho yet.
AnimationMoho::AnimationMoho(const GeometrieMoho& g, int Niv0, int NbTrace, double AngleBut,
                             double CC, double CM)
    : G(g)
    , Niv0(Niv0)
    , NbTrace(NbTrace)
    , AngleBut(AngleBut)
    , CC(CC)
    , CM(CM)
    , W(g.Largeur)
    , H(g.Hauteur)
    , XI(static_cast<std::size_t>(NbTrace) + 2, {0.0, -1.0})
    , YI(static_cast<std::size_t>(NbTrace) + 2, {double(g.YF), -1.0})
{
}

double AnimationMoho::direction(int I) const
{
    return I == NbTrace + 1 ? AngleBut : I * G.DAngle + G.Angle0;
}

bool AnimationMoho::refracteeAutorisee(double a) const
{
    // A crust at least as fast as the mantle has no critical angle.
    if (CC >= CM)
        return true;
    // kDemiPi - a is the angle from the vertical. With CC = 6 and CM = 8 the critical angle is
    // about 48.6°, so only rays dipping at least 41.4° enter the mantle.
    return !(kDemiPi - a > std::asin(CC / CM));
}

Visite AnimationMoho::avance()
{
    Visite v;
    const int I = Prochain;
    auto& xi = XI[static_cast<std::size_t>(I)];
    auto& yi = YI[static_cast<std::size_t>(I)];
    const QRgb couleur = (I == 0 || I == NbTrace + 1) ? kRaiVert : kRaiRouge;
    const double a = direction(I);

    // xi[1] tells the phase: -1 until the Moho is crossed, a real column afterwards. xi[0] becomes
    // -1 when the main branch ends, which also keeps Fin from counting a ray twice.
    if (xi[1] == -1.0) {
        // On the way down to the Moho.
        if (xi[0] > -1.0) {
            const double X = xi[0] + DR * std::cos(a);
            const double Y = yi[0] + DR * std::sin(a);
            v.ajoute({xi[0], yi[0], X, Y, couleur});
            if (X > W || Y < Niv0) {
                ++Fin;
                xi[0] = -1.0;
            } else if (Y > G.NivM) {
                // Both branches leave from the same tip, which may lie up to one step below the
                // Moho. A ray that leaves by the side first never gets here.
                xi = {X, X};
                yi = {Y, Y};
            } else {
                xi[0] = X;
                yi[0] = Y;
            }
        }
        // The end of the ray counts as arrival too, because rounding can take it above the surface
        // just before the seismograph's column.
        if (I == 0 && (xi[0] == -1.0 || xi[0] >= G.XSismo))
            DirecteArrivee = true;
    } else {
        // The refracted branch is stopped through yi[1], not xi[1]: setting xi[1] back to -1 would
        // return the ray to its downward phase.
        if (!refracteeAutorisee(a))
            yi[1] = -1.0;
        if (yi[1] > -1.0) {
            // Snell's law; the ratio stays within 1 below the critical angle,
            // the clamp only absorbs rounding at its very edge.
            const double s = std::min(1.0, std::sin(kDemiPi - a) * CM / CC);
            // At 30° from the vertical with CC = 6 and CM = 8, s is 0.667 and the refracted ray
            // leaves at 41.8° from the vertical, bent towards the horizontal.
            const double a2 = kDemiPi - std::asin(s);
            const double X = xi[1] + DR * std::cos(a2);
            const double Y = yi[1] + DR * std::sin(a2);
            v.ajoute({xi[1], yi[1], X, Y, kRefracte});
            if (X > W || Y > H) {
                yi[1] = -1.0;
            } else {
                xi[1] = X;
                yi[1] = Y;
            }
        }
        if (xi[0] > -1.0) {
            // The opposite angle mirrors the ray in the horizontal Moho.
            const double X = xi[0] + DR * std::cos(-a);
            const double Y = yi[0] + DR * std::sin(-a);
            v.ajoute({xi[0], yi[0], X, Y, couleur});
            if (X > W || Y < Niv0) {
                ++Fin;
                xi[0] = -1.0;
            } else {
                xi[0] = X;
                yi[0] = Y;
            }
        }
        if (I == NbTrace + 1 && (xi[0] == -1.0 || xi[0] >= G.XSismo))
            ReflechieArrivee = true;
    }

    Prochain = (I + 1) % (NbTrace + 2);
    v.finPasse = Prochain == 0;
    if (v.finPasse)
        ++Passes;
    return v;
}

bool AnimationMoho::termine() const
{
    // Refracted branches still moving do not delay the end, since Fin counts main branches alone.
    return Prochain == 0 && Fin >= NbTrace + 2;
}

} // namespace vellaro::moho
