#include "core/sismo/stations.h"

#include <QDateTime>
#include <QRegularExpression>
#include <QStringList>
#include <QTimeZone>
#include <algorithm>
#include <cmath>

namespace vellaro {

namespace {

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

// A heading names its columns with words; a coordinate that starts with a
// digit, a sign or a point was meant as a number, typo or not.
bool motsSeulement(const QStringList& coordonnees)
{
    return std::all_of(coordonnees.begin(), coordonnees.end(), [](const QString& c) {
        const QString t = c.trimmed();
        return t.isEmpty() || t.front().isLetter();
    });
}

} // namespace

ResultatFichier analyseStations(const QString& texte, std::vector<Station>& stations)
{
    std::vector<Station> lues;
    // Any line end a spreadsheet may write: LF, CR LF, or CR alone.
    static const QRegularExpression finDeLigne(QStringLiteral("\\r\\n|\\r|\\n"));
    const QStringList lignes = texte.split(finDeLigne);
    bool premiere = true;
    for (qsizetype i = 0; i < lignes.size(); ++i) {
        const QString ligne = lignes[i].trimmed();
        if (ligne.isEmpty() || ligne.startsWith(QLatin1Char('#')))
            continue;
        const bool entete = premiere;
        premiere = false;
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
        if (std::abs(*lat) > 90 || *lon < -180 || *lon > 360)
            return {false, QStringLiteral("Ligne %1 du fichier des stations : la latitude doit être "
                                          "entre -90 et 90 °, la longitude entre -180 et 360 °.")
                               .arg(i + 1)};
        lues.push_back({champs[0].trimmed(), *lat, *lon});
    }
    if (lues.empty())
        return {false, QStringLiteral("Le fichier des stations ne contient aucune station. "
                                      "Écrivez une ligne station;latitude;longitude par station.")};
    stations = std::move(lues);
    return {};
}

ResultatFichier litStations(const QString& nom, std::vector<Station>& stations)
{
    QByteArray octets;
    if (auto r = litFichierEntier(nom, kStationsMax, QStringLiteral("il dépasse 1 Mio"), octets); !r)
        return r;
    QString texte = QString::fromUtf8(octets);
    if (texte.startsWith(QChar(0xFEFF)))
        texte.remove(0, 1);
    if (auto r = analyseStations(texte, stations); !r)
        return {false, nomEntreGuillemets(nom) + QStringLiteral(" : ") + r.message};
    return {};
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
    if (!date.isValid() || heure > 23 || minute > 59 || seconde > 59)
        return std::nullopt;
    // The fraction as written: "5" is 0.5 s, "05" is 0.05 s.
    const QString fraction = m.captured(7);
    const double partie = fraction.isEmpty() ? 0.0 : fraction.toInt() / std::pow(10.0, fraction.size());
    constexpr qint64 kJourJulien1970 = 2440588;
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
    if (e.distanceFichier) {
        p.distance = e.distanceFichier;
        p.distanceDuFichier = true;
    }
    else if (slat && slon && elat && elon)
        p.distance = distanceGeocentrique(*elat, *elon, *slat, *slon);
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
