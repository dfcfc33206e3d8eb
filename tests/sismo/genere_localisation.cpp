// Writes two synthetic earthquakes for trying the location window by hand,
// with P and S onsets at the given Earth model's first arrivals plus noise:
// - lointain/: an event in the Halmahera Sea recorded by eight IU stations,
//   SAC with full headers, three components each;
// - regional/: an event in the French Alps recorded by six French stations,
//   miniSEED without any event, and the stations in FDSN StationXML 1.1.
// Each folder has a solution.txt with the true event.
// Usage: genere_localisation MODELE.tvel DOSSIER

#include "core/globe/phases.h"
#include "core/model/celer.h"
#include "core/model/modeleterre.h"
#include "core/sismo/enregistrement.h"
#include "core/sismo/stations.h"
#include "fabrique.h"

#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QTimeZone>
#include <cmath>
#include <cstdio>

using namespace vellaro;

namespace {

// Degrees, north and east positive. The tables fill it by position, so the order of the fields
// matters.
struct StationReelle {
    const char* reseau;
    const char* code;
    double latitude;
    double longitude;
};

// The stations of the shipped Halmahera records (stla, stlo of their SAC headers).
const StationReelle kLointaines[] = {
    {"IU", "CTAO", -20.0882, 146.2545}, {"IU", "GUMO", 13.5878, 144.8662}, {"IU", "MAJO", 36.5425, 138.2073},
    {"IU", "MBWA", -21.1590, 119.7312}, {"IU", "PMG", -9.4092, 147.1539},  {"IU", "TATO", 24.9754, 121.4881},
    {"IU", "TIXI", 71.6490, 128.8665},  {"IU", "ULN", 47.8652, 107.0528},
};

// Permanent French broadband stations, to about 0.01°: Saint-Sauveur-en-Rue,
// Échery, Chambon-la-Forêt (GEOSCOPE), Strasbourg, Calern, Rustrel (RESIF).
const StationReelle kRegionales[] = {
    {"G", "SSB", 45.28, 4.54},  {"G", "ECH", 48.22, 7.16},  {"G", "CLF", 48.03, 2.26},
    {"FR", "STR", 48.58, 7.76}, {"FR", "CALF", 43.75, 6.92}, {"FR", "RUSF", 43.94, 5.49},
};

// Depth is in km, as the travel-time call takes it; the SAC header gets it times 1000. The
// constants are filled by position.
struct Seisme {
    double latitude, longitude, profondeur;
    double origine;  // s since 1970 UTC
};

// 2003-05-05 is day 12177 after 1970-01-01; 15:50:08.47 adds 57008.47 s.
constexpr Seisme kHalmahera{0.215, 127.354, 30, 1052092800.0 + 57008.47};
// 2023-11-12 is day 19673; 03:27:41.3 adds 12461.3 s.
constexpr Seisme kAlpes{45.9, 6.6, 10, 19673 * 86400.0 + 12461.3};

// The amplitude of P and S on each component: P shakes the ground
// vertically, S horizontally.
struct Composante {
    const char* canal;
    // Peak factors before decay, on the scale where the background noise stays within 0.025.
    double p, s;
};
const Composante kComposantes[] = {{"BHZ", 2.0, 0.8}, {"BHN", 0.4, 2.5}, {"BHE", 0.3, 2.0}};

// What the model predicts for one station. Both the traces and solution.txt are made from it, so
// the onsets and the written solution agree.
struct Arrivees {
    double distance;  // degrees
    double p, s;      // s after the origin
};

// Always returns false, so that a caller can report and fail in one statement, as in "return
// echec(...)" or "written || echec(...)".
bool echec(const QString& message)
{
    std::fprintf(stderr, "%s\n", qPrintable(message));
    return false;
}

// Fills the distance, then the first direct P and S. A station where the model lacks either one
// fails, which stops the whole folder: a trace needs both onsets. On failure the distance is
// already set but the two times are not.
bool arrivees(const ModeleExact& modele, const Seisme& e, const StationReelle& st, Arrivees& a)
{
    a.distance = distanceGeocentrique(e.latitude, e.longitude, st.latitude, st.longitude);
    const auto liste = arriveesPhases(modele, e.profondeur, a.distance, {"P", "S"});
    const ArriveePhase* p = premiereOndeDirecte(liste, Onde::P);
    const ArriveePhase* s = premiereOndeDirecte(liste, Onde::S);
    if (!p || !s)
        return echec(QStringLiteral("Le modèle ne donne pas de P et de S à %1.").arg(QLatin1String(st.code)));
    // Copied out here because the list of arrivals is local to this call.
    a.p = p->temps;
    a.s = s->temps;
    return true;
}

// Rounds to the nearest millisecond instead of truncating: a time ending in .47 may be held as a
// double just below it and would otherwise print .469. The text carries no zone mark; it is UTC.
QString heure(double t)
{
    return QDateTime::fromMSecsSinceEpoch(std::llround(t * 1000), QTimeZone::utc())
        .toString(QStringLiteral("yyyy-MM-ddTHH:mm:ss.zzz"));
}

// The true event and what each station should see, for the teacher.
bool ecritSolution(const QDir& dossier, const QString& titre, const Seisme& e, const QString& modele,
                   const QStringList& lignes)
{
    // Each single arg fills the lowest marker left, so the calls must keep the order %1 to %6. The
    // model's name and the lines go in together, so that a "%8" within the file name is not taken
    // for a marker.
    const QString texte =
        QStringLiteral("%1\nÉpicentre : %2° N, %3° E\nProfondeur : %4 km\nHeure d'origine (TU) : %5\n"
                       "Pour « Événement… » ou --event : %6\nTemps d'arrivée du modèle %7 :\n"
                       "station  distance (°)  distance (km)  P (TU)  S (TU)\n%8\n")
            .arg(titre)
            .arg(e.latitude)
            .arg(e.longitude)
            .arg(e.profondeur)
            .arg(heure(e.origine))
            .arg(texteEvenement({e.latitude, e.longitude, e.profondeur, e.origine}))
            .arg(modele, lignes.join(QLatin1Char('\n')));
    return fabrique::ecrit(dossier.filePath(QStringLiteral("solution.txt")), texte.toUtf8())
           || echec(QStringLiteral("Impossible d'écrire solution.txt dans %1.").arg(dossier.path()));
}

// One row under the column titles of solution.txt. The kilometres are the arc on a sphere of
// radius kRT, and the times are UTC instants, the origin plus the travel time.
QString ligneSolution(const StationReelle& st, const Arrivees& a, const Seisme& e)
{
    return QStringLiteral("%1  %2  %3  %4  %5")
        .arg(QLatin1String(st.code))
        .arg(a.distance, 0, 'f', 3)
        .arg(a.distance * kRT * M_PI / 180, 0, 'f', 0)
        .arg(heure(e.origine + a.p), heure(e.origine + a.s));
}

// Sample 0 lies `avant` seconds before the origin, hence the shift of both onsets. With 60 s
// before and a P time of 300 s, the P train starts 360 s into the record, at sample 7200 for a
// step of 0.05 s. P oscillates at 1.2 Hz and S at 0.4 Hz, so they also differ to the eye.
std::vector<float> trace(const Arrivees& a, const Composante& c, double avant, double duree, double pas,
                         QRandomGenerator& alea)
{
    return fabrique::traceSynthetique(static_cast<std::size_t>(duree / pas), pas,
                                      {{avant + a.p, c.p, 1.2}, {avant + a.s, c.s, 0.4}}, alea);
}

// Writes one SAC file per station and component, then the solution. The first failure ends it, and
// files already written stay.
bool lointain(const ModeleExact& modele, const QString& nomModele, const QDir& dossier)
{
    constexpr double kPas = 0.05, kAvant = 60, kDuree = 1800;
    const Seisme& e = kHalmahera;
    // A fixed seed repeats the same files at each run. All traces share this generator, so
    // inserting a station or component changes the noise of those after it.
    QRandomGenerator alea(2003);
    QStringList lignes;
    // The reference time is the origin: 2003, day 125, 15:50:08.470.
    const QDateTime o = QDateTime::fromMSecsSinceEpoch(std::llround(e.origine * 1000), QTimeZone::utc());
    for (const StationReelle& st : kLointaines) {
        Arrivees a;
        if (!arrivees(modele, e, st, a))
            return false;
        lignes << ligneSolution(st, a, e);
        for (const Composante& c : kComposantes) {
            fabrique::EnteteSac h;
            h.entiers = {{fabrique::kNzyear, o.date().year()}, {fabrique::kNzjday, o.date().dayOfYear()},
                         {fabrique::kNzhour, o.time().hour()}, {fabrique::kNzmin, o.time().minute()},
                         {fabrique::kNzsec, o.time().second()}, {fabrique::kNzmsec, o.time().msec()}};
            // B and O are offsets from the reference time. The absolute time has to stay in the
            // integer fields: near 1.05e9 s a float moves in steps of 64 s.
            h.reels = {{fabrique::kB, static_cast<float>(-kAvant)}, {fabrique::kO, 0.0f},
                       {fabrique::kStla, static_cast<float>(st.latitude)},
                       {fabrique::kStlo, static_cast<float>(st.longitude)},
                       {fabrique::kEvla, static_cast<float>(e.latitude)},
                       {fabrique::kEvlo, static_cast<float>(e.longitude)},
                       {fabrique::kEvdp, static_cast<float>(e.profondeur * 1000)}};  // in metres
            h.textes = {{fabrique::kKstnm, st.code}, {fabrique::kKnetwk, st.reseau}, {fabrique::kKcmpnm, c.canal}};
            const QString nom = QStringLiteral("%1.%2.SAC").arg(QLatin1String(st.code), QLatin1String(c.canal));
            if (!fabrique::ecrit(dossier.filePath(nom),
                                 fabrique::sac(trace(a, c, kAvant, kDuree, kPas, alea), kPas, h, false)))
                return echec(QStringLiteral("Impossible d'écrire %1.").arg(dossier.filePath(nom)));
        }
    }
    return ecritSolution(dossier, QStringLiteral("Séisme synthétique de la mer des Moluques (enregistrements lointains)"),
                         e, nomModele, lignes);
}

// Joins the pieces made by regional() and closes the last network. The first piece must open a
// network, or the closing tag would match nothing.
QString stationXml(const std::vector<QString>& stations)
{
    QString xml = QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                                 "<FDSNStationXML xmlns=\"http://www.fdsn.org/xml/station/1\" schemaVersion=\"1.1\">\n"
                                 "  <Source>Vellaro</Source>\n"
                                 "  <Created>2024-01-01T00:00:00Z</Created>\n");
    for (const QString& s : stations)
        xml += s;
    return xml + QStringLiteral("  </Network>\n</FDSNStationXML>\n");
}

// Writes miniSEED files, the station inventory and the solution. The records hold no event, so the
// true origin appears only in solution.txt.
bool regional(const ModeleExact& modele, const QString& nomModele, const QDir& dossier)
{
    // The records start 23.7 s before the origin, at 03:27:17.6, so their start does not give the
    // origin away as a round offset would.
    constexpr double kPas = 0.02, kAvant = 23.7, kDuree = 300;
    const Seisme& e = kAlpes;
    QRandomGenerator alea(2023);
    QStringList lignes;
    std::vector<QString> elements;
    QString reseau;
    for (const StationReelle& st : kRegionales) {
        Arrivees a;
        if (!arrivees(modele, e, st, a))
            return false;
        lignes << ligneSolution(st, a, e);
        for (const Composante& c : kComposantes) {
            std::vector<int> entiers;
            // Steim-2 stores integers. Times 1000, noise of 0.025 becomes 25 counts, where
            // rounding unscaled values would flatten it to 0.
            for (float x : trace(a, c, kAvant, kDuree, kPas, alea))
                entiers.push_back(static_cast<int>(std::lround(x * 1000)));
            const QString nom = QStringLiteral("%1.%2.%3.mseed").arg(QLatin1String(st.reseau), QLatin1String(st.code),
                                                                     QLatin1String(c.canal));
            if (!fabrique::ecrit(dossier.filePath(nom), fabrique::miniSeed(entiers, e.origine - kAvant, 1 / kPas,
                                                                          fabrique::Steim2, st.code, st.reseau,
                                                                          c.canal)))
                return echec(QStringLiteral("Impossible d'écrire %1.").arg(dossier.filePath(nom)));
        }
        QString element;
        // A network opens when its code differs from the previous station's, after closing the one
        // before. Stations of one network must therefore stay together in kRegionales: G opens
        // first, FR closes G and opens its own, and stationXml() closes FR.
        if (reseau != QLatin1String(st.reseau)) {
            element += (reseau.isEmpty() ? QString() : QStringLiteral("  </Network>\n"))
                       + QStringLiteral("  <Network code=\"%1\">\n").arg(QLatin1String(st.reseau));
            reseau = QLatin1String(st.reseau);
        }
        // The elevation is not known here: 0, which no distance depends on.
        element += QStringLiteral("    <Station code=\"%1\" startDate=\"2000-01-01T00:00:00Z\">\n"
                                  "      <Latitude>%2</Latitude>\n      <Longitude>%3</Longitude>\n"
                                  "      <Elevation>0</Elevation>\n      <Site><Name>%1</Name></Site>\n"
                                  "    </Station>\n")
                       .arg(QLatin1String(st.code))
                       .arg(st.latitude)
                       .arg(st.longitude);
        elements.push_back(element);
    }
    const QByteArray xml = stationXml(elements).toUtf8();
    // What the program will read of it, read back now.
    std::vector<Station> relues;
    // Checked before the file is written, so an inventory that does not read back as one station
    // per table entry never reaches the folder.
    if (const ResultatFichier r = analyseStationXml(xml, relues); !r || relues.size() != std::size(kRegionales))
        return echec(QStringLiteral("Inventaire des stations illisible : %1").arg(r.message));
    if (!fabrique::ecrit(dossier.filePath(QStringLiteral("stations.xml")), xml))
        return echec(QStringLiteral("Impossible d'écrire stations.xml dans %1.").arg(dossier.path()));
    return ecritSolution(dossier, QStringLiteral("Séisme synthétique des Alpes (enregistrements régionaux)"), e,
                         nomModele, lignes);
}

} // namespace

// Exit code 2 means wrong arguments, 1 an unreadable model or a failed write, 0 that both folders
// are complete.
int main(int argc, char* argv[])
{
    if (argc != 3) {
        std::fprintf(stderr, "Usage : genere_localisation MODELE.tvel DOSSIER\n");
        return 2;
    }
    const QString fichierModele = QString::fromLocal8Bit(argv[1]);
    ModeleTerre terre;
    if (!litModeleTerre(fichierModele, terre)) {
        std::fprintf(stderr, "Modèle illisible\n");
        return 1;
    }
    const ModeleExact modele = modeleDepuisTerre(terre);
    const QDir racine(QString::fromLocal8Bit(argv[2]));
    const QDir dossierLointain(racine.filePath(QStringLiteral("lointain")));
    const QDir dossierRegional(racine.filePath(QStringLiteral("regional")));
    // mkpath creates missing parents and also succeeds on an existing folder, so a second run
    // overwrites the files of the first.
    for (const QDir& d : {dossierLointain, dossierRegional})
        if (!QDir().mkpath(d.path())) {
            std::fprintf(stderr, "Impossible de créer le dossier %s\n", qPrintable(d.path()));
            return 1;
        }
    // The name alone goes into solution.txt, without the path on this machine.
    const QString nomModele = QFileInfo(fichierModele).fileName();
    // The second folder is not attempted once the first has failed; the message was already
    // printed where the failure arose.
    if (!lointain(modele, nomModele, dossierLointain) || !regional(modele, nomModele, dossierRegional))
        return 1;
    return 0;
}
