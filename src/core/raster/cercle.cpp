/*
 * Approximates circles and arcs by polylines with vertices about one pixel apart, held in fixed
 * point, then fills or strokes them through the draw helpers. The points functions do the
 * geometry, the painter overloads draw it, and the image overloads open a painter for a single
 * call and forward to them.
 */
#include "core/raster/cercle.h"

#include "core/raster/draw.h"
#include "core/raster/rounding.h"

#include <cmath>
#include <numbers>

namespace vellaro {

std::vector<FixedPoint> pointsCercle(int Xc, int Yc, int R)
{
    // One side per pixel of circumference: R = 10 gives 62.83, hence 63 sides and 64 points.
    const int NbPoints = roundEven(2.0 * std::numbers::pi * R);
    std::vector<FixedPoint> poly;
    if (NbPoints <= 0)
        return poly;  // a zero-radius circle has nothing to draw
    poly.reserve(static_cast<std::size_t>(NbPoints) + 1);
    for (int I = 0; I <= NbPoints; ++I) {
        const double theta = 2.0 * I * std::numbers::pi / NbPoints;
        // The sine is subtracted because image y grows downwards. At the last point the tiny
        // floating-point error of a full turn vanishes in the fixed-point rounding, which closes
        // the outline.
        poly.push_back(toFixedPoint(Xc + R * std::cos(theta), Yc - R * std::sin(theta)));
    }
    return poly;
}

std::vector<FixedPoint> pointsArc(int Xc, int Yc, int R, double AngleDebut, double AngleFin)
{
    // The count uses the absolute angle, while AngleTot below keeps its sign, so an arc whose end
    // is less than its start runs clockwise.
    const int NbPoints = roundEven(std::fabs(AngleFin - AngleDebut) * R);
    std::vector<FixedPoint> poly;
    if (NbPoints <= 0)
        return poly;  // shorter than half a pixel
    poly.reserve(static_cast<std::size_t>(NbPoints) + 1);
    const double AngleTot = AngleFin - AngleDebut;
    for (int I = 0; I <= NbPoints; ++I) {
        const double Angle = I * AngleTot / NbPoints + AngleDebut;
        poly.push_back(toFixedPoint(Xc + R * std::cos(Angle), Yc - R * std::sin(Angle)));
    }
    return poly;
}

void TraceCercle(QPainter& painter, int Xc, int Yc, int R, QRgb Couleur, bool Plein)
{
    const std::vector<FixedPoint> poly = pointsCercle(Xc, Yc, R);
    if (poly.empty())
        return;
    if (Plein)
        fillPolygon(painter, poly, Couleur);
    else
        strokePolyline(painter, poly, Couleur, true);
}

void TraceCercle(QImage& BitmapSupport, int Xc, int Yc, int R, QRgb Couleur, bool Plein)
{
    QPainter painter;
    // The painter closes on return; no other painter may be active on the image during the call.
    beginPainter(painter, BitmapSupport);
    TraceCercle(painter, Xc, Yc, R, Couleur, Plein);
}

void TraceArc(QPainter& painter, int Xc, int Yc, int R, double AngleDebut, double AngleFin,
              QRgb Couleur)
{
    const std::vector<FixedPoint> poly = pointsArc(Xc, Yc, R, AngleDebut, AngleFin);
    if (poly.empty())
        return;
    // Left open, so no chord joins the two ends.
    strokePolyline(painter, poly, Couleur, false);
}

void TraceArc(QImage& BitmapSupport, int Xc, int Yc, int R, double AngleDebut, double AngleFin,
              QRgb Couleur)
{
    QPainter painter;
    beginPainter(painter, BitmapSupport);
    TraceArc(painter, Xc, Yc, R, AngleDebut, AngleFin, Couleur);
}

} // namespace vellaro
