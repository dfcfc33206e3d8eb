#pragma once

// Where the records were made and what made them: the station file the
// teacher writes for miniSEED (which carries no coordinates), the event typed
// in a dialog, and the placement of each record they give.

#include "core/sismo/enregistrement.h"

#include <QByteArray>
#include <QHash>
#include <QString>
#include <QStringList>
#include <optional>
#include <vector>

namespace vellaro {

struct Station {
    QString nom;
    double latitude = 0;   // degrees
    double longitude = 0;
    // Default-initialised so that {name, lat, lon} stays a complete initialiser.
    QString reseau = {};                  // network code, when the file gives it
    std::optional<double> altitude = {};  // metres
};

// More stations than any inventory a class would use: beyond, the file is refused.
constexpr std::size_t kNombreStationsMax = 100000;

// The stations of one file as both readers keep them. A station out of range
// is skipped and a code met again at other coordinates keeps its first
// position, each with a French warning naming the lines; the same code at the
// same place (a station's successive epochs) is one station, silently.
// Codes compare without case, as records are matched to stations.
class RecueilStations {
public:
    explicit RecueilStations(double longitudeMax) : longitudeMax_(longitudeMax) {}
    void ajoute(Station s, int ligne);
    void avertit(const QString& texte);
    bool plein() const { return stations_.size() >= kNombreStationsMax; }
    static ResultatFichier tropDeStations();
    // Hands the stations over, or refuses a file left without any: `consigne`
    // says how the form describes a station. At most a screenful of warnings
    // is kept, then their count.
    ResultatFichier termine(const QString& consigne, std::vector<Station>& stations,
                            QStringList* avertissements);

private:
    double longitudeMax_;
    std::vector<Station> stations_;
    QHash<QString, std::pair<std::size_t, int>> vues_;  // code -> index, line
    QStringList avertissements_;
    int avertissementsTus_ = 0;
};

// "IU.CTAO", or the station's code alone when its network is unknown.
QString codeComplet(const Station& s);

// Lines "station;latitude;longitude", decimal comma or point, ended by LF,
// CR LF or CR; a file with no semicolon may use commas between fields with
// decimal points. Blank lines, lines starting with '#' and a first line of
// headings (words where the coordinates go) are skipped. Any other line that
// does not read refuses the whole file, naming the line. Longitudes may run
// to 360°.
ResultatFichier analyseStations(const QString& texte, std::vector<Station>& stations,
                                QStringList* avertissements = nullptr);
// FDSN StationXML, at any level of detail: each Station's own code, latitude,
// longitude and elevation under its Network's code. Malformed XML or a
// document without a usable station is refused, naming the line.
ResultatFichier analyseStationXml(const QByteArray& octets, std::vector<Station>& stations,
                                  QStringList* avertissements = nullptr);
// Either form, told apart by content. On success with warnings, `message`
// holds them too, for a caller that shows only the message.
ResultatFichier litStations(const QString& nom, std::vector<Station>& stations,
                            QStringList* avertissements = nullptr);

struct Evenement {
    double latitude = 0;
    double longitude = 0;
    double profondeur = 0;  // km
    double origine = 0;     // s since 1970-01-01 UTC
};

// "LAT,LON,DEPTH,ORIGIN" with ORIGIN as `analyseOrigine` reads it; empty on
// failure, with the reason in *erreur.
std::optional<Evenement> analyseEvenement(const QString& texte, QString* erreur = nullptr);
QString texteEvenement(const Evenement& e);
// The origin time as "2024-03-01T12:34:56.500".
QString texteOrigine(double origine);
// A UTC date and time to the second, as "2011-03-11 05:46:24.12" (or with 'T'
// between them) or "11/03/2011 05:46:24,12": up to three decimals after a
// point or a comma, an optional final 'Z'. Anything else, a date alone
// included, is refused (empty).
std::optional<double> analyseOrigine(const QString& texte);
// The forms `analyseOrigine` reads, as a French sentence for a refusal.
QString texteFormeOrigine();

// What the file says first; the station file and the event fill what it lacks.
struct Placement {
    std::optional<double> distance;   // epicentral, degrees
    bool distanceDuFichier = false;   // the file's own gcarc, not computed
    double profondeur = 0;            // focus depth, km
    std::optional<double> origine;    // s since 1970
    // Whether the station's and the epicentre's coordinates were found,
    // so that a missing distance can say what to give.
    bool stationSituee = false;
    bool epicentreSitue = false;
};
Placement placeEnregistrement(const Enregistrement& e, const std::vector<Station>& stations,
                              const std::optional<Evenement>& evenement);

} // namespace vellaro
