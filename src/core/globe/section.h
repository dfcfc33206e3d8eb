#pragma once

// The empty cross-section of the globe, the fixed shadow-zone marks, and the
// marks a traced fan leaves beside them.

#include <QImage>
#include <QRgb>
#include <vector>

namespace vellaro {

struct SectionGeometrie {
    int Rayon_Sphere = 0;  // Earth's radius in pixels
    int XCentreC = 0;      // Earth's centre in bitmap pixels
    int YCentreC = 0;
    double Ech = 0.0;      // pixels per km
};

// The geometry of a section drawn in a view of width x height pixels.
SectionGeometrie geometrieSection(int width, int height, int MargeHDessin, int RT);

// Resizes the bitmap to width x height design pixels at `echelle` device
// pixels each and draws the blue background, the light-blue ring and the
// black Earth disc; returns the section's geometry.
SectionGeometrie dessineSphere(QImage& bitmap, int width, int height, int MargeHDessin, int RT,
                               double echelle = 1.0);

// The two double magenta arcs of the core's shadow zone and their labels.
void dessineZoneOmbre(QImage& bitmap, const SectionGeometrie& g);

// Epicentral distances, whole degrees, that no ray of a fan reaches.
struct ZoneOmbreDegres {
    int debut;
    int fin;
};

// The shadow zones of a traced fan as arcs three pixels thick, edged in black,
// on the ring on both sides of the focus at polar angle A0, inside the fixed
// magenta marks so that the two can be compared.
void dessineOmbreTracee(QImage& bitmap, const SectionGeometrie& g, double A0,
                        const std::vector<ZoneOmbreDegres>& zones, QRgb couleur);

// "Ondes P" and "Ondes S", each after a short stroke of its colour, in the
// view's top-left corner, outside the ring.
void dessineLegendeOndes(QImage& bitmap);

} // namespace vellaro
