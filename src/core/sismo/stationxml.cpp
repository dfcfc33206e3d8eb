// FDSN StationXML, as data centres hand out station inventories. Only what
// places a record is read: codes, latitude, longitude, elevation.

#include "core/sismo/stations.h"

#include <QXmlStreamReader>
#include <cmath>

namespace vellaro {

namespace {

// Takes a decimal point only, unlike the text form: "48,5" gives no value, and neither do nan or
// inf.
std::optional<double> valeur(const QString& texte)
{
    bool ok = false;
    const double v = texte.trimmed().toDouble(&ok);
    if (!ok || !std::isfinite(v))
        return std::nullopt;
    return v;
}

// A Station element being read; its coordinates are its own children, not
// the copies its Channel elements carry.
struct StationEnCours {
    Station station;
    int ligne = 0;
    qint64 profondeur = 0;  // nesting depth of the Station element
    std::optional<double> latitude, longitude;
    QStringList illisibles;  // "latitude « x »"
};

// Why a station read so far cannot be placed; empty when it can.
QString manque(const StationEnCours& e)
{
    // Unreadable values come first, because they also leave their coordinate empty and would
    // otherwise be reported as missing.
    if (!e.illisibles.isEmpty())
        return e.illisibles.join(QStringLiteral(", ")) + QStringLiteral(" illisible");
    if (!e.latitude && !e.longitude)
        return QStringLiteral("ni latitude ni longitude");
    if (!e.latitude)
        return QStringLiteral("pas de latitude");
    if (!e.longitude)
        return QStringLiteral("pas de longitude");
    return {};
}

} // namespace

// Walks the document once with a stream reader, keeping the current Network code and at most one
// open Station. A station is judged at its end tag, when its children have been read. The caller's
// vector is filled only by termine, after the whole document has proved well formed, so an error
// late in the file discards what was collected.
ResultatFichier analyseStationXml(const QByteArray& octets, std::vector<Station>& stations,
                                  QStringList* avertissements)
{
    const QString consigne = QStringLiteral("Un fichier FDSN StationXML décrit ses stations par des éléments "
                                            "Station, avec Latitude et Longitude.");
    QXmlStreamReader xml(octets);
    // The bound is 180 here against 360 for the text form, so a longitude of 190 is skipped with a
    // warning.
    RecueilStations lues(180);
    QString reseau;
    std::optional<StationEnCours> enCours;
    // Counts open elements: with FDSNStationXML at 1, Network at 2 and Station at 3, the station's
    // own Latitude is at 4 and a Channel's copy at 5, which the test on enCours->profondeur + 1
    // passes over.
    qint64 profondeur = 0;
    bool racine = true;
    while (!xml.atEnd()) {
        const QXmlStreamReader::TokenType jeton = xml.readNext();
        if (jeton == QXmlStreamReader::StartElement) {
            ++profondeur;
            const QStringView nom = xml.name();
            if (racine) {
                racine = false;
                if (nom != u"FDSNStationXML")
                    return {false, QStringLiteral("Ce document XML n'est pas un inventaire FDSN StationXML "
                                                  "(son élément racine, ligne %1, est « %2 »).")
                                       .arg(xml.lineNumber())
                                       .arg(nom.left(40))};
            }
            if (nom == u"Network")
                reseau = xml.attributes().value(QStringLiteral("code")).toString().trimmed();
            else if (nom == u"Station" && !enCours) {
                enCours.emplace();
                enCours->station.nom = xml.attributes().value(QStringLiteral("code")).toString().trimmed();
                enCours->station.reseau = reseau;
                // Noted now because the warnings are issued at the end tag, when the reader has
                // moved on past the station's children.
                enCours->ligne = static_cast<int>(xml.lineNumber());
                enCours->profondeur = profondeur;
            }
            else if (enCours && profondeur == enCours->profondeur + 1
                     && (nom == u"Latitude" || nom == u"Longitude" || nom == u"Elevation")) {
                // A child element inside the value makes readElementText raise an error, which
                // ends the loop and refuses the document.
                const QString lu = xml.readElementText();
                --profondeur;  // readElementText consumed the end tag
                const auto v = valeur(lu);
                if (nom == u"Elevation") {
                    // Where the station is does not depend on its height.
                    enCours->station.altitude = v;
                    continue;
                }
                if (!v)
                    enCours->illisibles << QStringLiteral("%1 « %2 »")
                                               .arg(nom == u"Latitude" ? QStringLiteral("latitude")
                                                                        : QStringLiteral("longitude"),
                                                    lu.trimmed().left(20));
                (nom == u"Latitude" ? enCours->latitude : enCours->longitude) = v;
            }
        }
        else if (jeton == QXmlStreamReader::EndElement) {
            // Tested before the decrement below, while profondeur still equals the depth recorded
            // at the start tag.
            if (enCours && profondeur == enCours->profondeur) {
                const QString ennui = manque(*enCours);
                // The code is tested first, as the other warnings name the station by it.
                if (enCours->station.nom.isEmpty())
                    lues.avertit(QStringLiteral("Station sans code (ligne %1) : station ignorée.").arg(enCours->ligne));
                else if (!ennui.isEmpty())
                    lues.avertit(QStringLiteral("Station %1 (ligne %2) : %3 ; station ignorée.")
                                     .arg(codeComplet(enCours->station))
                                     .arg(enCours->ligne)
                                     .arg(ennui));
                else {
                    // Only a station with a code and both coordinates can meet the limit; ajoute
                    // still checks its range and whether the code was already met.
                    if (lues.plein())
                        return RecueilStations::tropDeStations();
                    enCours->station.latitude = *enCours->latitude;
                    enCours->station.longitude = *enCours->longitude;
                    lues.ajoute(std::move(enCours->station), enCours->ligne);
                }
                // Lets the next Station element open, since the start branch requires enCours to
                // be empty.
                enCours.reset();
            }
            else if (xml.name() == u"Network")
                reseau.clear();
            --profondeur;
        }
    }
    if (xml.hasError()) {
        if (xml.error() == QXmlStreamReader::PrematureEndOfDocumentError)
            return {false, QStringLiteral("Le document XML s'arrête avant sa fin (ligne %1).").arg(xml.lineNumber())};
        return {false, QStringLiteral("XML mal formé à la ligne %1, colonne %2.")
                           .arg(xml.lineNumber())
                           .arg(xml.columnNumber())};
    }
    return lues.termine(consigne, stations, avertissements);
}

} // namespace vellaro
