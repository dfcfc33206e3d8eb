/*
 * Turns station files and typed events into coordinates, and gives each record its distance, depth
 * and origin time. litStations reads the file, tells XML from text by its first significant byte
 * and hands it to analyseStationXml or analyseStations. Both collect through a RecueilStations,
 * which filters by range and by code, and whose termine fills the caller's vector. That vector and
 * the warnings are written only on success, so a refused file leaves the earlier stations in
 * place. placeEnregistrement then combines a record with those stations and with the event.
 */
#include "core/sismo/stations.h"

#include "core/texte/formatnombre.h"

#include <QDateTime>
#include <QRegularExpression>
#include <QStringList>
#include <QTimeZone>
#include <algorithm>
#include <cctype>
#include <cmath>

namespace vellaro {

namespace {

// Accepts a decimal comma or point: "38,3" gives 38.3, while "1.234,5" becomes "1.234.5" and is
// refused. Empty text, nan and infinities also give no value.
std::optional<double> nombre(QString t)
{
    t = t.trimmed();
    t.replace(QLatin1Char(','), QLatin1Char('.'));
    bool ok = false;
    const double v = t.toDouble(&ok);
    if (!ok || !std::isfinite(v))
        return std::nullopt;
    return v;
}

constexpr qint64 kStationsMax = 1 << 20;
// A network's whole inventory at channel level runs to a few MB.
constexpr qint64 kStationXmlMax = 32 << 20;
constexpr int kAvertissementsMax = 20;

QString degres(double v)
{
    return formatDecimales(v, 4, QLocale(QLocale::French)) + QStringLiteral("°");
}

QString position(const Station& s)
{
    return QStringLiteral("%1, %2").arg(degres(s.latitude), degres(s.longitude));
}

// Longitudes 350° and -10° are one meridian.
double ecartLongitude(double a, double b)
{
    // The modulo drops whole turns and the minimum takes the shorter way round: 179.998 and
    // -179.998 differ by 359.996, hence by 0.004.
    const double d = std::fmod(std::abs(a - b), 360.0);
    return std::min(d, 360.0 - d);
}

// A heading names its columns with words; a coordinate that starts with a
// digit, a sign or a point was meant as a number, typo or not.
bool motsSeulement(const QStringList& coordonnees)
{
    // Blank fields pass, and so does an empty list, so a first line with no separator is skipped
    // as a heading too.
    return std::all_of(coordonnees.begin(), coordonnees.end(), [](const QString& c) {
        const QString t = c.trimmed();
        return t.isEmpty() || t.front().isLetter();
    });
}

} // namespace

QString codeComplet(const Station& s)
{
    return s.reseau.isEmpty() ? s.nom : s.reseau + QLatin1Char('.') + s.nom;
}

void RecueilStations::avertit(const QString& texte)
{
    if (avertissements_.size() < kAvertissementsMax)
        avertissements_ << texte;
    else
        ++avertissementsTus_;
}

ResultatFichier RecueilStations::tropDeStations()
{
    return {false, QStringLiteral("Le fichier décrit plus de %1 stations : ce n'est pas un "
                                  "fichier pour une classe.")
                       .arg(kNombreStationsMax)};
}

ResultatFichier RecueilStations::termine(const QString& consigne, std::vector<Station>& stations,
                                         QStringList* avertissements)
{
    QStringList a = avertissements_;
    if (avertissementsTus_ > 0)
        a << QStringLiteral("… et %1 autres avertissements du même genre.").arg(avertissementsTus_);
    // Only kept stations count: a file whose stations were all skipped is refused too. The
    // warnings join the message because *avertissements is not written on this path.
    if (stations_.empty())
        return {false, QStringLiteral("Le fichier des stations ne contient aucune station. ") + consigne
                           + (a.isEmpty() ? QString() : QLatin1Char('\n') + a.join(QLatin1Char('\n')))};
    // Replaces whatever the caller's vector held. vues_ is emptied along with stations_, as its
    // indexes point into it.
    stations = std::move(stations_);
    stations_.clear();
    vues_.clear();
    if (avertissements)
        *avertissements = a;
    return {};
}

void RecueilStations::ajoute(Station s, int ligne)
{
    const QString qui = QStringLiteral("Station %1 (ligne %2) : ").arg(codeComplet(s)).arg(ligne);
    // Range checks come before the code is registered, so a skipped station does not claim it: a
    // later line with the same code and valid coordinates is still kept.
    if (std::abs(s.latitude) > 90) {
        avertit(qui + QStringLiteral("latitude %1 hors de −90° à 90° ; station ignorée.")
                          .arg(formatDecimales(s.latitude, 6, QLocale(QLocale::French))));
        return;
    }
    if (s.longitude < -180 || s.longitude > longitudeMax_) {
        avertit(qui + QStringLiteral("longitude %1 hors de −180° à %2° ; station ignorée.")
                          .arg(formatDecimales(s.longitude, 6, QLocale(QLocale::French)))
                          .arg(longitudeMax_));
        return;
    }
    // The key leaves out the network because placeEnregistrement matches records by nom alone; the
    // same code under two networks therefore counts as one station, and the first one met stays.
    const QString cle = s.nom.toUpper();
    if (const auto vue = vues_.constFind(cle); vue != vues_.cend()) {
        const Station& premiere = stations_[vue->first];
        // A hundredth of a degree is about a kilometre: a station's epochs
        // often move it by metres, which no distance on the section shows.
        if (std::abs(premiere.latitude - s.latitude) > 0.01
            || ecartLongitude(premiere.longitude, s.longitude) > 0.01)
            avertit(qui + QStringLiteral("déjà décrite ligne %1 à d'autres coordonnées (%2 ici, %3 ligne %1) ; "
                                         "celle de la ligne %1 est gardée.")
                              .arg(vue->second)
                              .arg(position(s), position(premiere)));
        return;
    }
    // stations_.size() is the index the station is about to take, so this must run before
    // push_back.
    vues_.insert(cle, {stations_.size(), ligne});
    stations_.push_back(std::move(s));
}

ResultatFichier analyseStations(const QString& texte, std::vector<Station>& stations, QStringList* avertissements)
{
    // Longitudes from -180 to 360 are accepted, so both the -180 to 180 and the 0 to 360
    // conventions read; the value is stored as written.
    RecueilStations lues(360);
    // Any line end a spreadsheet may write: LF, CR LF, or CR alone.
    static const QRegularExpression finDeLigne(QStringLiteral("\\r\\n|\\r|\\n"));
    const QStringList lignes = texte.split(finDeLigne);
    bool premiere = true;
    for (qsizetype i = 0; i < lignes.size(); ++i) {
        const QString ligne = lignes[i].trimmed();
        if (ligne.isEmpty() || ligne.startsWith(QLatin1Char('#')))
            continue;
        // Only the first line that is neither blank nor a comment may be a heading; after it,
        // unreadable coordinates refuse the file.
        const bool entete = premiere;
        premiere = false;
        // Chosen line by line. With ';' the comma stays free for decimals: "ABC;38,3;142,4" gives
        // three fields, whereas "ABC,38,3,142,4" gives five and does not read.
        const QChar sep = ligne.contains(QLatin1Char(';')) ? QLatin1Char(';') : QLatin1Char(',');
        const QStringList champs = ligne.split(sep);
        const auto lat = champs.size() == 3 ? nombre(champs[1]) : std::nullopt;
        const auto lon = champs.size() == 3 ? nombre(champs[2]) : std::nullopt;
        if (!lat || !lon || champs[0].trimmed().isEmpty()) {
            if (entete && motsSeulement(champs.mid(1, 2)))
                continue;
            return {false, QStringLiteral("Ligne %1 du fichier des stations illisible : « %2 ». "
                                          "Écrivez station;latitude;longitude.")
                               .arg(i + 1)
                               .arg(ligne.left(60))};
        }
        // The limit is on stations kept, not on lines: skipped and repeated ones do not bring it
        // closer.
        if (lues.plein())
            return RecueilStations::tropDeStations();
        lues.ajoute({champs[0].trimmed(), *lat, *lon}, static_cast<int>(i + 1));
    }
    return lues.termine(QStringLiteral("Écrivez une ligne station;latitude;longitude par station."), stations,
                        avertissements);
}

ResultatFichier litStations(const QString& nom, std::vector<Station>& stations, QStringList* avertissements)
{
    QByteArray octets;
    // Reads under the larger XML limit, since the form is not known yet; the 1 MiB limit for text
    // is applied once the content has told which it is.
    if (auto r = litFichierEntier(nom, kStationXmlMax, QStringLiteral("il dépasse 32 Mio"), octets); !r)
        return r;
    // No line of the text form starts with '<'.
    qsizetype debut = octets.startsWith("\xEF\xBB\xBF") ? 3 : 0;
    while (debut < octets.size() && std::isspace(static_cast<unsigned char>(octets[debut])))
        ++debut;
    const bool xml = debut < octets.size() && octets[debut] == '<';
    if (!xml && octets.size() > kStationsMax)
        return {false, QStringLiteral("Impossible de charger le fichier %1 : il dépasse 1 Mio.").arg(nomEntreGuillemets(nom))};
    QStringList avertis;
    ResultatFichier r;
    if (xml)
        r = analyseStationXml(octets, stations, &avertis);
    else {
        QString texte = QString::fromUtf8(octets);
        if (texte.startsWith(QChar(0xFEFF)))
            texte.remove(0, 1);
        r = analyseStations(texte, stations, &avertis);
    }
    if (!r)
        return {false, nomEntreGuillemets(nom) + QStringLiteral(" : ") + r.message};
    if (avertissements)
        *avertissements = avertis;
    if (avertis.isEmpty())
        return {};
    return {true, QStringLiteral("%1 est lu, avec ces avertissements :\n%2")
                      .arg(nomEntreGuillemets(nom), avertis.join(QLatin1Char('\n')))};
}

std::optional<double> analyseOrigine(const QString& texte)
{
    // Every field in its place and no other text: a lenient reader would take
    // "05:46:24 11/03/2011" or a 13th month somewhere else in time, silently.
    // ASCII digits only, as \d would also take other scripts' digits.
    static const QRegularExpression iso(QStringLiteral(
        "^([0-9]{4})-([0-9]{1,2})-([0-9]{1,2})(?:T| +)([0-9]{1,2}):([0-9]{2}):([0-9]{2})"
        "(?:[.,]([0-9]{1,3}))?Z?$"));
    static const QRegularExpression francaise(QStringLiteral(
        "^([0-9]{1,2})/([0-9]{1,2})/([0-9]{4}) +([0-9]{1,2}):([0-9]{2}):([0-9]{2})"
        "(?:[.,]([0-9]{1,3}))?Z?$"));
    const QString t = texte.trimmed();
    int an = 0, mois = 0, jour = 0;
    QRegularExpressionMatch m = iso.match(t);
    if (m.hasMatch()) {
        an = m.captured(1).toInt();
        mois = m.captured(2).toInt();
        jour = m.captured(3).toInt();
    }
    else {
        m = francaise.match(t);
        if (!m.hasMatch())
            return std::nullopt;
        jour = m.captured(1).toInt();
        mois = m.captured(2).toInt();
        an = m.captured(3).toInt();
    }
    const QDate date(an, mois, jour);
    const int heure = m.captured(4).toInt(), minute = m.captured(5).toInt(), seconde = m.captured(6).toInt();
    // QDate rejects days the month lacks, such as 30 February. Second 60, a leap second, is
    // refused as well.
    if (!date.isValid() || heure > 23 || minute > 59 || seconde > 59)
        return std::nullopt;
    // The fraction as written: "5" is 0.5 s, "05" is 0.05 s.
    const QString fraction = m.captured(7);
    const double partie = fraction.isEmpty() ? 0.0 : fraction.toInt() / std::pow(10.0, fraction.size());
    constexpr qint64 kJourJulien1970 = 2440588;
    // Whole days since 1970 times 86400, plus the time of day: 1970-01-02 00:00:01.5 gives 1 *
    // 86400 + 1 = 86401, then 86401.5 with the fraction. The day count is a qint64, so the product
    // is not computed as an int.
    const qint64 secondes = (date.toJulianDay() - kJourJulien1970) * 86400 + heure * 3600 + minute * 60 + seconde;
    return static_cast<double>(secondes) + partie;
}

QString texteFormeOrigine()
{
    return QStringLiteral("Écrivez l'heure d'origine en temps universel sous la forme "
                          "2011-03-11 05:46:24.12 ou 11/03/2011 05:46:24,12.");
}

QString texteOrigine(double origine)
{
    // Rounds to the millisecond, the finest step analyseOrigine reads. Truncating could lose one,
    // since a fraction such as .12 is not exact in binary.
    return QDateTime::fromMSecsSinceEpoch(std::llround(origine * 1000.0), QTimeZone::utc())
        .toString(QStringLiteral("yyyy-MM-ddTHH:mm:ss.zzz"));
}

std::optional<Evenement> analyseEvenement(const QString& texte, QString* erreur)
{
    // The origin is all that follows the third comma: a French time keeps
    // its decimal comma ("11/03/2011 05:46:24,12").
    const QStringList champs = texte.split(QLatin1Char(','));
    auto faute = [erreur](const QString& raison) {
        if (erreur)
            *erreur = raison;
        return std::nullopt;
    };
    // Four is a minimum, not an exact count: "38.3,142.4,29,11/03/2011 05:46:24,12" splits into
    // five fields, and the section taken from the third comma on joins the last two again.
    if (champs.size() < 4)
        return faute(QStringLiteral("l'événement s'écrit LAT,LON,PROFONDEUR,ORIGINE "
                                    "(par exemple 38.3,142.4,29,2011-03-11T05:46:24)"));
    // "nan" and "inf" read as numbers and slip through every comparison:
    // only finite values reach the range checks.
    const auto lat = nombre(champs[0]), lon = nombre(champs[1]), profondeur = nombre(champs[2]);
    if (!lat || !lon || !profondeur || std::abs(*lat) > 90 || *lon < -180 || *lon > 360)
        return faute(QStringLiteral("latitude (-90 à 90), longitude (-180 à 360) et profondeur "
                                    "de l'événement attendues en nombres"));
    if (*profondeur < 0 || *profondeur > 700)
        return faute(QStringLiteral("la profondeur du foyer doit être comprise entre 0 et 700 km"));
    Evenement e{*lat, *lon, *profondeur, 0};
    const QString ecrite = texte.section(QLatin1Char(','), 3);
    const auto origine = analyseOrigine(ecrite);
    if (!origine)
        return faute(QStringLiteral("heure d'origine « %1 » illisible. %2")
                         .arg(ecrite.trimmed().left(40), texteFormeOrigine().chopped(1)));
    e.origine = *origine;
    return e;
}

// Writes the form analyseEvenement reads back: arg() puts a decimal point whatever the locale, so
// the commas only separate fields.
QString texteEvenement(const Evenement& e)
{
    return QStringLiteral("%1,%2,%3,%4")
        .arg(e.latitude, 0, 'g', 10)
        .arg(e.longitude, 0, 'g', 10)
        .arg(e.profondeur, 0, 'g', 10)
        .arg(texteOrigine(e.origine));
}

Placement placeEnregistrement(const Enregistrement& e, const std::vector<Station>& stations,
                              const std::optional<Evenement>& evenement)
{
    Placement p;
    std::optional<double> slat = e.latitudeStation, slon = e.longitudeStation;
    // If the record lacks either coordinate, the first station with its code replaces both, so a
    // computed distance never mixes a latitude and a longitude from two sources. The event's
    // position below follows the same rule.
    if (!slat || !slon)
        for (const Station& s : stations)
            if (s.nom.compare(e.station, Qt::CaseInsensitive) == 0) {
                slat = s.latitude;
                slon = s.longitude;
                break;
            }
    std::optional<double> elat = e.latitudeEvenement, elon = e.longitudeEvenement;
    if ((!elat || !elon) && evenement) {
        elat = evenement->latitude;
        elon = evenement->longitude;
    }
    p.stationSituee = slat && slon;
    p.epicentreSitue = elat && elon;
    // A distance given by the file wins over a computed one, and stands even when neither position
    // is known; the two flags above are set either way.
    if (e.distanceFichier) {
        p.distance = e.distanceFichier;
        p.distanceDuFichier = true;
    }
    else if (slat && slon && elat && elon)
        p.distance = distanceGeocentrique(*elat, *elon, *slat, *slon);
    // The record's depth is brought into 0 to 700 km, the range analyseEvenement imposes on a
    // typed event: 750 becomes 700. With neither source the depth stays 0.
    if (e.profondeurEvenement)
        p.profondeur = std::clamp(*e.profondeurEvenement, 0.0, 700.0);
    else if (evenement)
        p.profondeur = evenement->profondeur;
    p.origine = e.origine;
    if (!p.origine && evenement)
        p.origine = evenement->origine;
    return p;
}

} // namespace vellaro
