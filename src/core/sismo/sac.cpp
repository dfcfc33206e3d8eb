#include "core/sismo/enregistrement.h"

#include <QDate>
#include <QTimeZone>
#include <QDateTime>
#include <QtEndian>
#include <cmath>
#include <cstring>

namespace vellaro {

namespace {

// The header: 70 floats, 35 integers, 5 logicals, then 8-byte strings
// (kevnm takes 16). Word numbers below count 4-byte words from the start.
constexpr int kTailleEntete = 632;
constexpr float kIndefini = -12345.0f;
constexpr int kDelta = 0, kB = 5, kO = 7, kA = 8, kT0 = 10, kStla = 31, kStlo = 32, kEvla = 35,
              kEvlo = 36, kEvdp = 38, kGcarc = 53;
constexpr int kNzyear = 70, kNzjday = 71, kNzhour = 72, kNzmin = 73, kNzsec = 74, kNzmsec = 75,
              kNvhdr = 76, kNpts = 79, kIftype = 85, kLeven = 105;
constexpr int kKstnm = 440, kKa = 480, kKt0 = 488, kKcmpnm = 600, kKnetwk = 608;
constexpr int kItime = 1;

struct LecteurEntete {
    const QByteArray& octets;
    bool grosBout;

    std::int32_t entier(int mot) const
    {
        const auto* p = reinterpret_cast<const uchar*>(octets.constData()) + 4 * mot;
        return grosBout ? qFromBigEndian<std::int32_t>(p) : qFromLittleEndian<std::int32_t>(p);
    }
    float reel(int mot) const
    {
        const std::uint32_t bits = static_cast<std::uint32_t>(entier(mot));
        float v;
        std::memcpy(&v, &bits, sizeof v);
        return v;
    }
    // Unset (-12345) and non-finite values read as absent.
    std::optional<double> defini(int mot) const
    {
        const float v = reel(mot);
        if (v == kIndefini || !std::isfinite(v))
            return std::nullopt;
        return v;
    }
    QString texte(int octet, int longueur = 8) const
    {
        const QString t = QString::fromLatin1(octets.constData() + octet, longueur)
                              .section(QChar(0), 0, 0)
                              .trimmed();
        return t == QLatin1String("-12345") ? QString() : t;
    }
};

ResultatFichier refus(const QString& nom, const QString& raison)
{
    return {false, QStringLiteral("Impossible de charger le fichier %1 : %2.")
                       .arg(nomEntreGuillemets(nom), raison)};
}

// The reference time of the header, s since 1970; 0 when unset, so that all
// times stay relative to the same zero.
double tempsReference(const LecteurEntete& e)
{
    const int annee = e.entier(kNzyear), jour = e.entier(kNzjday);
    // A day outside the year is as good as unset (and jour - 1 must not overflow).
    if (annee == -12345 || jour < 1 || jour > 366)
        return 0;
    const QDate date = QDate(annee, 1, 1).addDays(jour - 1);
    if (!date.isValid())
        return 0;
    auto partie = [&e](int mot) {
        const int v = e.entier(mot);
        return v == -12345 ? 0 : v;
    };
    const qint64 secondes = QDateTime(date, QTime(0, 0), QTimeZone::utc()).toSecsSinceEpoch();
    return static_cast<double>(secondes) + 3600.0 * partie(kNzhour) + 60.0 * partie(kNzmin)
           + partie(kNzsec) + partie(kNzmsec) / 1000.0;
}

} // namespace

ResultatFichier litSacOctets(const QByteArray& octets, const QString& nom, Enregistrement& enr)
{
    if (octets.size() < kTailleEntete)
        return refus(nom, QStringLiteral("le fichier est tronqué (%1 octets, moins que l'en-tête "
                                         "SAC de 632 octets)").arg(octets.size()));
    // The header version (6, or 7 with a footer after the samples) tells the byte order.
    LecteurEntete e{octets, false};
    if (e.entier(kNvhdr) != 6 && e.entier(kNvhdr) != 7) {
        e.grosBout = true;
        if (e.entier(kNvhdr) != 6 && e.entier(kNvhdr) != 7)
            return refus(nom, QStringLiteral("ce n'est pas un fichier SAC binaire"));
    }
    const int iftype = e.entier(kIftype);
    if ((iftype != kItime && iftype != -12345) || e.entier(kLeven) == 0)
        return refus(nom, QStringLiteral("ce n'est pas une série temporelle à pas régulier"));
    const float delta = e.reel(kDelta);
    if (!std::isfinite(delta) || delta <= 0 || delta > kPasMax)
        return refus(nom, QStringLiteral("le pas d'échantillonnage (delta = %1 s) est absurde : il "
                                         "doit être compris entre 0 et 100 s")
                              .arg(static_cast<double>(delta)));
    const std::int64_t npts = e.entier(kNpts);
    if (npts <= 0)
        return refus(nom, QStringLiteral("il ne contient aucun échantillon (npts = %1)").arg(npts));
    if (static_cast<std::uint64_t>(npts) > kEchantillonsMax)
        return refus(nom, QStringLiteral("il annonce %1 échantillons, plus que les 50 millions "
                                         "qu'accepte Vellaro").arg(npts));
    const std::int64_t disponibles = (octets.size() - kTailleEntete) / 4;
    if (npts > disponibles)
        return refus(nom, QStringLiteral("le fichier est tronqué : l'en-tête annonce %1 "
                                         "échantillons (npts), le fichier n'en contient que %2")
                              .arg(npts)
                              .arg(disponibles));

    Enregistrement lu;
    lu.fichier = nom;
    lu.pas = delta;
    SegmentTrace segment;
    segment.valeurs.resize(static_cast<std::size_t>(npts));
    for (std::int64_t i = 0; i < npts; ++i) {
        const float v = e.reel(static_cast<int>(kTailleEntete / 4 + i));
        if (!std::isfinite(v))
            return refus(nom, QStringLiteral("l'échantillon n° %1 n'est pas un nombre fini").arg(i + 1));
        segment.valeurs[static_cast<std::size_t>(i)] = v;
    }
    const double reference = tempsReference(e);
    segment.debut = reference + e.defini(kB).value_or(0.0);
    lu.segments.push_back(std::move(segment));

    lu.station = e.texte(kKstnm);
    lu.reseau = e.texte(kKnetwk);
    lu.composante = e.texte(kKcmpnm);
    lu.latitudeStation = e.defini(kStla);
    lu.longitudeStation = e.defini(kStlo);
    lu.latitudeEvenement = e.defini(kEvla);
    lu.longitudeEvenement = e.defini(kEvlo);
    // Producers disagree on evdp's unit: some write km, others metres. No
    // focus is deeper than 700 km, so a value above 1000 can only be metres.
    if (const auto evdp = e.defini(kEvdp))
        lu.profondeurEvenement = *evdp > 1000 ? *evdp / 1000 : *evdp;
    if (const auto gcarc = e.defini(kGcarc); gcarc && *gcarc >= 0 && *gcarc <= 180)
        lu.distanceFichier = gcarc;
    if (const auto o = e.defini(kO))
        lu.origine = reference + *o;
    // `a` is the analyst's first arrival by convention: P unless its label says
    // otherwise. `t0`-`t9` are whatever the preparer put there, often a model's
    // predicted times, so they are kept as the file's markers, not as picks.
    if (const auto a = e.defini(kA)) {
        const QString etiquette = e.texte(kKa);
        lu.pointesAnalyste.push_back({etiquette.isEmpty() ? QStringLiteral("P") : etiquette,
                                      reference + *a, true});
    }
    for (int k = 0; k < 10; ++k)
        if (const auto t = e.defini(kT0 + k)) {
            const QString etiquette = e.texte(kKt0 + 8 * k);
            lu.pointesAnalyste.push_back({etiquette.isEmpty() ? QStringLiteral("t%1").arg(k) : etiquette,
                                          reference + *t, false});
        }
    enr = std::move(lu);
    return {};
}

ResultatFichier litSac(const QString& nom, Enregistrement& enr)
{
    QByteArray octets;
    const qint64 tailleMax = kTailleEntete + 4 * static_cast<qint64>(kEchantillonsMax) + 4096;
    if (auto r = litFichierEntier(nom, tailleMax,
                                  QStringLiteral("il dépasse 50 millions d'échantillons"), octets);
        !r)
        return r;
    return litSacOctets(octets, nom, enr);
}

double distanceEpicentrale(double lat1, double lon1, double lat2, double lon2)
{
    constexpr double rad = M_PI / 180;
    const double p1 = lat1 * rad, p2 = lat2 * rad, dl = (lon2 - lon1) * rad;
    // atan2 of the chord's two components stays accurate near 0 and 180 degrees.
    const double y = std::hypot(std::cos(p2) * std::sin(dl),
                                std::cos(p1) * std::sin(p2) - std::sin(p1) * std::cos(p2) * std::cos(dl));
    const double x = std::sin(p1) * std::sin(p2) + std::cos(p1) * std::cos(p2) * std::cos(dl);
    return std::atan2(y, x) / rad;
}

double distanceGeocentrique(double lat1, double lon1, double lat2, double lon2)
{
    // tan(geocentric) = (1 - f)^2 tan(geographic); atan2 keeps the poles exact.
    constexpr double f = 1 / 298.257223563, rad = M_PI / 180;
    const auto geocentrique = [](double lat) {
        return std::atan2((1 - f) * (1 - f) * std::sin(lat * rad), std::cos(lat * rad)) / rad;
    };
    return distanceEpicentrale(geocentrique(lat1), lon1, geocentrique(lat2), lon2);
}

double Enregistrement::debut() const
{
    return segments.empty() ? 0 : segments.front().debut;
}

double Enregistrement::fin() const
{
    if (segments.empty())
        return 0;
    const SegmentTrace& s = segments.back();
    return s.debut + pas * (s.valeurs.empty() ? 0 : static_cast<double>(s.valeurs.size() - 1));
}

std::size_t Enregistrement::nombreEchantillons() const
{
    std::size_t n = 0;
    for (const SegmentTrace& s : segments)
        n += s.valeurs.size();
    return n;
}

} // namespace vellaro
