#pragma once

// Layout of copies of a picture on an A4 sheet: the arithmetic of the print
// layout window, in whole millimetres, free of widgets and printers.

#include <QImage>
#include <QRect>
#include <vector>

namespace vellaro {

struct MiseEnPage {
    int LPage = 210;        // sheet held upright
    int HPage = 297;
    int LargeurPage = 210;  // sheet in the chosen orientation
    int HauteurPage = 297;
    int MargeGaucheMM = 10;
    int MargeDroiteMM = 10;
    int MargeHautMM = 10;
    int MargeBasMM = 10;
    int EspaceMM = 5;
    int NbrLig = 1;
    int NbrCol = 1;
    int LargDocMM = 0;      // one copy on paper
    int HautDocMM = 0;
    double CoefHautSLarg = 1.0;  // height / width of the picture
};

struct Verification {
    bool correcte = false;          // false: the picture would be too small
    bool margesLaterales = false;   // left and right margins were widened
    bool margesVerticales = false;  // top and bottom margins were widened
};

// Fits the copies into the sheet, keeping the picture's proportions, and
// centres the block of copies across or down the sheet by widening two margins.
Verification verifieMiseEnPage(MiseEnPage& m);

// The page preview: white page with one light-grey rectangle per copy.
QImage apercuPage(const MiseEnPage& m, int largeur, int hauteur, double echelle = 1.0);

// Rectangles of the copies on the printed page, in device pixels from the
// origin of the printable area, for Coeff device pixels per millimetre.
std::vector<QRect> rectanglesImpression(const MiseEnPage& m, double Coeff);

// Opaque grey of intensity (61 R + 174 G + 21 B) div 256 for every pixel.
void convertitEnGris(QImage& image);

} // namespace vellaro
