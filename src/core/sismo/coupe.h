#pragma once

// The record section: one row per station at its epicentral distance (y,
// degrees, growing downwards), or one under another in order of distance,
// against the time after the origin (x), holding
// one trace or its three components; each trace normalised to its own largest
// motion or all to the largest of them, times a gain; the model's arrivals as
// ticks and curves, and the picks. Drawn by min/max per pixel column.

#include "core/globe/couleursphases.h"
#include "core/globe/phases.h"
#include "core/sismo/filtre.h"
#include "core/sismo/stations.h"

#include <QByteArray>
#include <QImage>
#include <QLocale>
#include <QRect>
#include <QRgb>
#include <QSize>
#include <QString>
#include <optional>
#include <vector>

namespace vellaro {

// The phases drawn on the records, in this order; each in its couleurPhase.
QStringList phasesSismogrammes();

// The component a channel records, by the last letter of its code: 0 for Z,
// 1 for N (or 1), 2 for E (or 2); nothing for any other.
std::optional<int> indiceComposante(const QString& canal);
inline constexpr const char* kNomsComposantes[3] = {"Z", "N", "E"};

// The records of one station, by component (-1: none). A record of no known
// component stands as the station's Z.
struct RangeeStation {
    QString station;
    int enregistrements[3] = {-1, -1, -1};
};
std::vector<RangeeStation> rangeesStations(const std::vector<Enregistrement>& enrs);

struct TraceCoupe {
    QString station;            // "ECH BHZ"
    QString composante;         // "Z", "N", "E" when the row shows several, else empty
    int rang = 0;               // place in its station's row, from the top
    int nbRangs = 1;            // traces the row holds
    double amplitude = 0;       // largest motion before scaling, in the file's units
    double distance = 0;        // degrees
    bool distanceDuFichier = false;
    double profondeur = 0;      // focus depth, km
    double origine = 0;         // s since 1970: the zero of the time axis
    double pas = 0;
    std::vector<SegmentTrace> segments;  // debut relative to the origin; values in -1..1
    std::vector<PointeAnalyste> analyste;  // times relative to the origin
    std::vector<ArriveePhase> predites;    // at this distance and depth
};

// One trace from a record: mean removed per run, filtered when asked,
// scaled to its largest absolute value, which `amplitude` keeps. The origin is the record's own when
// known, else `origineParDefaut`.
TraceCoupe prepareTrace(const Enregistrement& e, const Placement& place, double origineParDefaut,
                        const FiltreBande& filtre);

struct VueCoupe {
    double tDebut = 0;  // s after the origin, left edge
    double tFin = 60;   // right edge
};
VueCoupe vueEntiere(const std::vector<TraceCoupe>& traces);
// Zooming out stops at a day: the records of one event start within an hour
// of its origin (kEcartDebutMax), so a day holds any section with room to
// spare, and wider would only shrink the traces to nothing. A whole view
// already wider (a record whose clock jumps by years) is kept, never widened.
constexpr double kLargeurVueMax = 86400;
// Around the time `centre` (s), by `facteur` (< 1 zooms in); at least 1 s wide.
VueCoupe zoomeVue(const VueCoupe& v, double centre, double facteur);
VueCoupe deplaceVue(const VueCoupe& v, double secondes);

struct Pointe {
    int trace = 0;
    QString phase;   // "P" or "S"
    double temps = 0;  // s after the origin
};

// Stations a fraction of a degree apart overprint at their true distance:
// evenly spaced rows keep each one readable and clickable.
enum class Disposition { Distance, Lignes };

constexpr double kGainMin = 1.0 / 16;
constexpr double kGainMax = 1024;

struct DonneesCoupe {
    QString titre;
    std::vector<TraceCoupe> traces;
    VueCoupe vue;
    FiltreBande filtre;
    double gain = 1;            // multiplies every trace
    bool memeEchelle = false;   // one divisor for all: the largest motion shown
    Disposition disposition = Disposition::Distance;
    std::vector<Pointe> pointes;
    // Travel-time branches of each phase at the section's depth, for the curves.
    std::vector<std::pair<QString, std::vector<std::vector<QPointF>>>> branches;
    // Set when no event is known: the instant (s since 1970) that time 0
    // stands for in every trace. The rows then follow the traces' order,
    // without distances or arrivals, and the time axis reads UTC.
    std::optional<double> zeroUTC;
};

// The model's S - P delay every half degree from 0 to 180°, for a focus at
// one depth; nothing where either wave does not arrive.
struct CourbeSMoinsP {
    double profondeur = 0;  // km
    std::vector<std::optional<double>> delais;
};
CourbeSMoinsP courbeSMoinsP(const ModeleExact& modele, double profondeurKm);

// Where a section's arrivals are computed: each trace's distance and depth.
// They depend on nothing else, so a new filter or gain keeps them.
using CleArrivees = std::vector<std::pair<double, double>>;
CleArrivees cleArrivees(const std::vector<TraceCoupe>& traces);

// The model's arrivals at every trace, the branches for the curves at the
// section's depth, and the S - P curve of each depth: what a background
// computation hands back.
struct ArriveesCoupe {
    std::vector<std::vector<ArriveePhase>> predites;  // by trace
    std::vector<std::pair<QString, std::vector<std::vector<QPointF>>>> branches;
    std::vector<CourbeSMoinsP> sMoinsP;  // one per depth; none without S waves
};
ArriveesCoupe calculeArriveesCoupe(const CleArrivees& cle, const ModeleExact& modele);
// Nothing of them shows on a section without an event: its traces have no distance.
void appliqueArrivees(DonneesCoupe& d, const ArriveesCoupe& a);
// Both at once, for a section drawn straight away.
void calculeArrivees(DonneesCoupe& d, const ModeleExact& modele);

struct CadreCoupe {
    QRect zone;        // plot area
    VueCoupe vue;
    double dMin = 0;   // distance at zone.top()
    double dMax = 1;   // at zone.bottom()
    double demiHauteur = 20;  // pixels of a station row's half-height
    Disposition disposition = Disposition::Distance;
    // The middle of each trace's station row, in pixels: the drawing and the
    // clicks both read it, so that they cannot disagree.
    std::vector<double> centres;
};
constexpr int kCoupeMargeGauche = 64;
constexpr int kCoupeMargeDroite = 16;
constexpr int kCoupeMargeHaut = 30;
constexpr int kCoupeMargeBas = 40;

CadreCoupe calculeCadreCoupe(QSize taille, const DonneesCoupe& d);
double xDuTemps(const CadreCoupe& c, double secondes);
double tempsDuX(const CadreCoupe& c, double x);
double yDeDistance(const CadreCoupe& c, double degres);
// The station row of each trace, numbered in the order of the traces: the
// components of one station that follow one another share a row.
std::vector<int> rangeesCoupe(const std::vector<TraceCoupe>& traces);
// The zero line of a trace and its half-height (a row's share), in pixels.
double yDeTrace(const CadreCoupe& c, const DonneesCoupe& d, int trace);
double demiHauteurTrace(const CadreCoupe& c, const TraceCoupe& t);
// The drawn size of a trace's largest motion against its half-height.
double echelleTrace(const DonneesCoupe& d, const TraceCoupe& t);
// The trace whose line is nearest to row y, within its drawn height.
std::optional<int> traceSousY(const CadreCoupe& c, const DonneesCoupe& d, double y);

// The trace's extent over each pixel column: nothing where no sample covers
// the column (a gap), else the smallest and largest value, the line between
// samples included so that consecutive columns join.
struct EtendueColonne {
    bool vide = true;
    float min = 0;
    float max = 0;
};
std::vector<EtendueColonne> etenduesColonnes(const TraceCoupe& t, double tDebut,
                                             double secondesParColonne, int nbColonnes);

QImage dessineCoupe(QSize taille, const DonneesCoupe& d, double echelle = 1.0);

// The step between two labels of the time axis, from the step wished for
// (s): 1, 2, 5... seconds, minutes, hours, then days by 1, 2, 5 x 10^n.
double pasAxeTemps(double pasVoulu);
// A label of the time axis: minutes and seconds, "6:15", "-0:30".
QString texteTempsAxe(double secondes);
// An instant (s since 1970) as a UTC clock, "05:52:32", or with decimals
// in the locale's form, "05:52:31,96"; rounded, not truncated.
QString texteHeureUTC(double instant, int decimales = 0, const QLocale& locale = QLocale());
// An instant as ISO 8601 UTC to the millisecond: "2011-03-11T05:52:31.960Z".
QString texteIsoUTC(double instant);

// The ticks of the time axis over a view `largeur` pixels wide, at most
// 100 pixels apart: times after the origin labelled as minutes and
// seconds, or, with `zeroUTC`, at round UTC instants labelled as clocks.
struct GraduationTemps {
    double temps = 0;  // s after the traces' zero
    QString texte;
};
std::vector<GraduationTemps> graduationsTemps(const VueCoupe& vue, int largeur, std::optional<double> zeroUTC);
// The axis title: the unit, and in UTC the date(s) the view spans.
QString titreAxeTemps(const VueCoupe& vue, std::optional<double> zeroUTC);

// "6 min 8 s", "48 s" (texteMinutesSecondes).
QString texteDuree(double secondes);
// "P mesuré 6 min 8 s ; modèle 6 min 7 s ; écart +1,2 s"; without model time
// only the measure.
QString textePointe(const QString& phase, double mesure, std::optional<double> modele,
                    const QLocale& locale = QLocale());
// The model's time of P (p or P) or S (s or S) on a trace.
std::optional<double> tempsModele(const TraceCoupe& t, const QString& phase);

// The distance (degrees) at which the model's S - P delay equals `delai`
// (s) for a focus at that depth; nothing when no distance gives it or the
// model has no S waves.
std::optional<double> distanceParSMoinsP(const CourbeSMoinsP& courbe, double delai);
std::optional<double> distanceParSMoinsP(const ModeleExact& modele, double profondeurKm,
                                         double delai);

// Station, distance, phase, measured time, model time, difference, and the
// pick's instant in ISO 8601 UTC; French locale: semicolons, decimal commas
// and a byte-order mark. Without an event only the station, the phase and
// the instant are filled.
QByteArray csvPointes(const DonneesCoupe& d, const QLocale& locale = QLocale());

} // namespace vellaro
