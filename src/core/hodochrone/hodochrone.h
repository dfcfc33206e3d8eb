#pragma once

// The travel-time curve (hodochrone): travel time against epicentral distance,
// drawn onto a bitmap from the last tracings' tables and the exact branches of
// the model; the read-out under the pointer; the table as CSV.

#include "core/globe/couleursphases.h"

#include <QByteArray>
#include <QImage>
#include <QLocale>
#include <QPointF>
#include <QRect>
#include <QRgb>
#include <QSize>
#include <QString>
#include <QStringList>
#include <cstdint>
#include <optional>
#include <vector>

class QPainter;

namespace vellaro {

// Pixels between the bitmap's edges and the plot area, where axes and labels go.
constexpr int kHodoMargeGauche = 60;
constexpr int kHodoMargeDroite = 24;
constexpr int kHodoMargeHaut = 30;
constexpr int kHodoMargeBas = 44;

constexpr QRgb kHodoFond = 0xFFFFFFCC;      // the graph's cream
constexpr QRgb kHodoPoint = 0xFFFF0000;     // the P rays' red
constexpr QRgb kHodoPointS = 0xFF00C8E6;    // the S rays' cyan
constexpr QRgb kHodoReference = 0xFF8C8C8C;
constexpr QRgb kHodoOmbre = 0xFFF2D2F2;     // light tint of the section's magenta
constexpr QRgb kHodoOmbreS = 0xFFD2EEF2;    // light tint of the S cyan
constexpr QRgb kHodoTexteOmbre = 0xFFB000B0;
constexpr QRgb kHodoTexteOmbreS = 0xFF00707E;

// The legend's box goes where it covers no curve, dot or text: the plot's
// top-left corner when it is clear, else the first clear place, top rows
// first; when there is none, the plot narrows and the legend stands at its
// right. Row k has a 20 x 3 swatch (a dot for the tracings) whose centre is
// (box.left + 14, box.top + 10 + 16 k); in the corner the box's top-left is
// (zone.left + 6, zone.top + 2).
constexpr int kHodoLegendeX = 20;
constexpr int kHodoLegendeY = 12;
constexpr int kHodoLegendePas = 16;

// Runs of at least this many degrees without arrival are shaded: a shadow
// spans tens of degrees, while the gaps between the 201 rays of the usual fan
// reach 8. The widest band of each wave carries the label.
constexpr int kHodoBandeMin = 10;

// First arrivals are tabulated every tenth of a degree, 0 to 180°.
constexpr int kHodoPasParDegre = 10;
constexpr int kHodoNbEchantillons = 180 * kHodoPasParDegre + 1;

// The check boxes of the window group the phases in three families.
enum class Famille { OndesP, OndesS, Reflexions };
Famille famillePhase(const QString& phase);

// One phase's whole travel-time branches: polylines of (degrees, seconds).
struct CourbePhase {
    QString phase;
    std::vector<std::vector<QPointF>> branches;
};

struct ArriveeTabulee {
    double temps = -1;  // s; -1 where nothing arrives
    QString phase;      // the branch's own name
};

// What the exact engine gives for one model and one focus depth.
struct CourbesModele {
    std::vector<CourbePhase> phases;           // only phases with a branch
    // kHodoNbEchantillons entries each, or empty: the earliest of P (or p),
    // PKP and PKIKP; the earliest of S (or s), empty for a model without S.
    std::vector<ArriveeTabulee> premiereP;
    std::vector<ArriveeTabulee> premiereS;
};

// Only the phases whose family is in `familles`.
CourbesModele filtreFamilles(const CourbesModele& c, const std::vector<Famille>& familles);

// The first arrival at a real distance, linear between tabulated samples of
// the same branch; nothing where none arrives.
std::optional<double> premiereArrivee(const std::vector<ArriveeTabulee>& table, double degres);
// The S - P delay at a distance, where both arrive.
std::optional<double> delaiSMoinsP(const CourbesModele& c, double degres);

// A time read on a real record, drawn as "Temps mesurés".
struct TempsMesure {
    double degres = 0;
    double secondes = 0;
    QString phase;  // "P" or "S"
};
constexpr QRgb kHodoMesure = 0xFF000000;

struct DonneesHodochrone {
    QString titre;  // above the plot
    // The tracings' tables (181 entries, -1 where no ray emerged), or empty
    // when no tracing of the current model is at hand.
    std::vector<std::int32_t> tempsTrace;   // P
    std::vector<std::int32_t> tempsTraceS;  // S
    CourbesModele courbes;                  // already reduced to the phases shown
    std::optional<CourbesModele> courbesReference;  // ak135, when the pupil asks for it
    bool ondesP = true;   // the P dots and the P shadow are shown
    bool ondesS = true;
    bool enCalcul = false;  // the curves are on their way
    QString message;        // in the plot's corner, in place of the usual hint
    std::vector<TempsMesure> tempsMesures;        // picks of the "Sismogrammes" window
};

// Plot area and time scale. zone.left() is 0°, zone.right() 180°, zone.bottom()
// 0 s and zone.top() tMax.
struct CadreHodochrone {
    QRect zone;
    double tMax = 0;            // s, a whole number of label steps
    double pasMinutes = 5;      // between time labels
    QRect legende;              // the legend's box once drawn; empty without legend
};

CadreHodochrone calculeCadreHodochrone(QSize taille, const DonneesHodochrone& d);

QPointF versPixel(const CadreHodochrone& c, double degres, double secondes);


// The picks as crosses with their phase letter, and their legend line at the
// plot's top-right corner.
void traceTempsMesures(QPainter& p, const CadreHodochrone& c, const std::vector<TempsMesure>& mesures);

struct LectureHodochrone {
    double degres = 0;
    double secondes = 0;
};
// The point under a pixel, or nothing outside the plot area.
std::optional<LectureHodochrone> depuisPixel(const CadreHodochrone& c, int x, int y);

// Length along the surface of a globe of 6370 km radius.
double distanceKm(double degres);

// "Distance : 45,3 ° ; 5037 km ; Temps : 12 min 53 s", then " ; S − P : 6 min 5 s"
// when the delay is given.
QString texteLectureHodochrone(const LectureHodochrone& l, std::optional<double> sMoinsP = {},
                               const QLocale& locale = QLocale());

// Degrees. From exact curves the band runs from the last arrival before the
// shadow to the first after it; from a tracing's table, whose dots stand for
// their whole degree, it spans its empty degrees and half a degree beyond.
struct BandeOmbre {
    double debut = 0;
    double fin = 0;
};
// From the exact first arrivals when the model gives some, else from the
// tracing's table.
std::vector<BandeOmbre> bandesOmbre(const DonneesHodochrone& d);
std::vector<BandeOmbre> bandesOmbreS(const DonneesHodochrone& d);

// The band labels, "zone d'ombre P" and "zone d'ombre S", where they are drawn.
struct EtiquetteBande {
    QString texte;
    QRect cadre;
    QRgb couleur;
};
std::vector<EtiquetteBande> etiquettesBandes(const CadreHodochrone& c, const DonneesHodochrone& d);

// The legend's rows, top to bottom: the dots shown, then one row per drawn
// colour of curve ("Courbe exacte : P et p"), then the reference when shown.
struct LigneLegende {
    QRgb couleur;
    QString texte;
    bool point;  // a dot rather than a line
};
std::vector<LigneLegende> lignesLegende(const DonneesHodochrone& d);

// `cadre`, when given, receives the frame drawn, which the legend may have narrowed.
// `echelle` device pixels per design pixel: the same picture, drawn finer.
QImage traceHodochrone(QSize taille, const DonneesHodochrone& d, CadreHodochrone* cadre = nullptr,
                       double echelle = 1.0);

// One row per degree: distance (°), distance (km), the P tracing's time (s,
// empty where none), the exact P time (s) and its phase (both empty where
// none), the S tracing's time, the exact S time and the exact S - P delay.
// The first line names the model, the ray count (nbRais 0: no tracing) and the
// focus depth. A French locale gets semicolons, decimal commas and a UTF-8
// byte-order mark, as spreadsheets there expect; any other gets commas and points.
QByteArray csvTemps(const DonneesHodochrone& d, const QString& nomModele, int nbRais,
                    double profondeurKm = 0, const QLocale& locale = QLocale());

} // namespace vellaro
