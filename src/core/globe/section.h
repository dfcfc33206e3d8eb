#pragma once

// The empty cross-section of the globe and the fixed shadow-zone marks.

#include <QImage>

namespace vellaro {

struct SectionGeometrie {
    int Rayon_Sphere = 0;  // Earth's radius in pixels
    int XCentreC = 0;      // Earth's centre in bitmap pixels
    int YCentreC = 0;
    double Ech = 0.0;      // pixels per km
};

// The geometry of a section drawn in a view of width x height pixels.
SectionGeometrie geometrieSection(int width, int height, int MargeHDessin, int RT);

// Resizes the bitmap to width x height and draws the blue background, the
// light-blue ring and the black Earth disc; returns the section's geometry.
SectionGeometrie dessineSphere(QImage& bitmap, int width, int height, int MargeHDessin, int RT);

// The two double magenta arcs of the core's shadow zone and their labels.
void dessineZoneOmbre(QImage& bitmap, const SectionGeometrie& g);

} // namespace vellaro
