#pragma once

// Circles, discs and arcs for every picture of the program. Drawing angles are
// counterclockwise from the rightward horizontal with y pointing up.

#include "core/raster/fixedpoint.h"

#include <QImage>
#include <QPainter>
#include <QRgb>
#include <vector>

namespace vellaro {

// Outline points: round(2 pi R) + 1 for a circle, the last equal to the first;
// round(|AngleFin - AngleDebut| R) + 1 for an arc. Empty when the count rounds to 0.
std::vector<FixedPoint> pointsCercle(int Xc, int Yc, int R);
std::vector<FixedPoint> pointsArc(int Xc, int Yc, int R, double AngleDebut, double AngleFin);

void TraceCercle(QImage& BitmapSupport, int Xc, int Yc, int R, QRgb Couleur, bool Plein);
void TraceCercle(QPainter& painter, int Xc, int Yc, int R, QRgb Couleur, bool Plein);
void TraceArc(QImage& BitmapSupport, int Xc, int Yc, int R, double AngleDebut, double AngleFin,
              QRgb Couleur);
void TraceArc(QPainter& painter, int Xc, int Yc, int R, double AngleDebut, double AngleFin,
              QRgb Couleur);

} // namespace vellaro
