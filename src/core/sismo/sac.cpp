#include "core/sismo/enregistrement.h"

#include "core/globe/phases.h"

#include <QDate>
#include <QTimeZone>
#include <QDateTime>
#include <QFile>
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

// A record's times lie within three centuries of its reference; a larger
// value is not a time, and would overflow the counts of samples built on it.
constexpr double kTempsMax = 1e10;

QString nombreMessage(double v)
{
    return QString::number(v, 'g', 7).replace(QLatin1Char('-'), QChar(0x2212));
}

// The header's floats: unset (-12345) reads as absent; anything else must be
// finite and in range, or the file is refused with the field named (the first
// fault is kept in `faute`).
struct LecteurChamps {
    const LecteurEntete& e;
    QString faute;

    std::optional<double> operator()(int mot, const char* champ, const QString& sens, double min,
                                     double max, const QString& unite = {})
    {
        const float v = e.reel(mot);
        if (v == kIndefini)
            return std::nullopt;
        if (std::isfinite(v) && v >= min && v <= max)
            return v;
        if (faute.isEmpty())
            faute = std::isfinite(v)
                        ? QStringLiteral("le champ %1 (%2) vaut %3 : hors de %4…%5%6")
                              .arg(QLatin1String(champ), sens, nombreMessage(v), nombreMessage(min),
                                   nombreMessage(max), unite)
                        : QStringLiteral("le champ %1 (%2) n'est pas un nombre fini")
                              .arg(QLatin1String(champ), sens);
        return std::nullopt;
    }
    std::optional<double> temps(int mot, const char* champ, const QString& sens)
    {
        return (*this)(mot, champ, sens, -kTempsMax, kTempsMax, QStringLiteral(" s"));
    }
};

// The reference time of the header, s since 1970; 0 when unset, so that all
// times stay relative to the same zero. A field outside its calendar range is
// as good as unset, and is checked before any arithmetic.
double tempsReference(const LecteurEntete& e)
{
    struct Borne {
        int mot, min, max;
    };
    int v[6];
    int k = 0;
    for (const Borne b : {Borne{kNzyear, 1800, 2200}, Borne{kNzjday, 1, 366}, Borne{kNzhour, 0, 23},
                          Borne{kNzmin, 0, 59}, Borne{kNzsec, 0, 60}, Borne{kNzmsec, 0, 999}}) {
        v[k] = e.entier(b.mot);
        if (v[k] == -12345 && k >= 2)
            v[k] = 0;  // an unset hour, minute... counts for nothing
        else if (v[k] < b.min || v[k] > b.max)
            return 0;
        ++k;
    }
    const QDate date = QDate(v[0], 1, 1).addDays(v[1] - 1);
    if (!date.isValid())
        return 0;
    const qint64 secondes = QDateTime(date, QTime(0, 0), QTimeZone::utc()).toSecsSinceEpoch();
    return static_cast<double>(secondes) + 3600.0 * v[2] + 60.0 * v[3] + v[4] + v[5] / 1000.0;
}

// Checks the header and reads every field but the samples into `lu`, whose
// one segment is left empty; `mots` counts the 4-byte words after the header.
ResultatFichier analyseEntete(const QByteArray& octets, qint64 mots, const QString& nom,
                              Enregistrement& lu, bool& grosBout, std::size_t& nombre)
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
    if (!std::isfinite(delta) || delta < kPasMin || delta > kPasMax)
        return refus(nom, QStringLiteral("le pas d'échantillonnage (delta = %1 s) est absurde : il "
                                         "doit être compris entre 0,0001 et 100 s")
                              .arg(static_cast<double>(delta)));
    const std::int64_t npts = e.entier(kNpts);
    if (npts <= 0)
        return refus(nom, QStringLiteral("il ne contient aucun échantillon (npts = %1)").arg(npts));
    if (static_cast<std::uint64_t>(npts) > kEchantillonsMax)
        return refus(nom, QStringLiteral("il annonce %1 échantillons, plus que les 50 millions "
                                         "qu'accepte Vellaro").arg(npts));
    if (npts > mots)
        return refus(nom, QStringLiteral("le fichier est tronqué : l'en-tête annonce %1 "
                                         "échantillons (npts), le fichier n'en contient que %2")
                              .arg(npts)
                              .arg(mots));

    LecteurChamps champ{e, {}};
    const QString latitude = QStringLiteral("latitude "), longitude = QStringLiteral("longitude ");
    const QString station = QStringLiteral("de la station"), seisme = QStringLiteral("du séisme");
    lu.latitudeStation = champ(kStla, "stla", latitude + station, -90, 90);
    lu.longitudeStation = champ(kStlo, "stlo", longitude + station, -360, 360);
    lu.latitudeEvenement = champ(kEvla, "evla", latitude + seisme, -90, 90);
    lu.longitudeEvenement = champ(kEvlo, "evlo", longitude + seisme, -360, 360);
    // Producers disagree on evdp's unit: some write km, others metres. No
    // focus is deeper than 700 km, so a value above 1000 can only be metres.
    const bool metres = e.reel(kEvdp) > 1000;
    const double facteur = metres ? 1000 : 1;
    if (const auto evdp = champ(kEvdp, "evdp", QStringLiteral("profondeur du séisme") +
                                              (metres ? QStringLiteral(", en mètres") : QString()),
                                0, kProfondeurFoyerMax * facteur, metres ? QStringLiteral(" m")
                                                                         : QStringLiteral(" km")))
        lu.profondeurEvenement = *evdp / facteur;
    lu.distanceFichier = champ(kGcarc, "gcarc", QStringLiteral("distance épicentrale"), 0, 180, QStringLiteral("°"));
    const double reference = tempsReference(e);
    const auto b = champ.temps(kB, "b", QStringLiteral("début des échantillons"));
    if (const auto o = champ.temps(kO, "o", QStringLiteral("heure origine du séisme")))
        lu.origine = reference + *o;
    // `a` is the analyst's first arrival by convention: P unless its label says
    // otherwise. `t0`-`t9` are whatever the preparer put there, often a model's
    // predicted times, so they are kept as the file's markers, not as picks.
    if (const auto a = champ.temps(kA, "a", QStringLiteral("pointé de l'analyste"))) {
        const QString etiquette = e.texte(kKa);
        lu.pointesAnalyste.push_back({etiquette.isEmpty() ? QStringLiteral("P") : etiquette,
                                      reference + *a, true});
    }
    for (int k = 0; k < 10; ++k) {
        const QByteArray nomChamp = "t" + QByteArray::number(k);
        if (const auto t = champ.temps(kT0 + k, nomChamp.constData(), QStringLiteral("repère du fichier"))) {
            const QString etiquette = e.texte(kKt0 + 8 * k);
            lu.pointesAnalyste.push_back({etiquette.isEmpty() ? QStringLiteral("t%1").arg(k) : etiquette,
                                          reference + *t, false});
        }
    }
    if (!champ.faute.isEmpty())
        return refus(nom, champ.faute);

    lu.fichier = nom;
    lu.pas = delta;
    lu.segments = {SegmentTrace{reference + b.value_or(0.0), {}}};
    lu.station = e.texte(kKstnm);
    lu.reseau = e.texte(kKnetwk);
    lu.composante = e.texte(kKcmpnm);
    grosBout = e.grosBout;
    nombre = static_cast<std::size_t>(npts);
    return {};
}

// The file's sample words, copied as they are into `valeurs`, become samples.
ResultatFichier convertitEchantillons(std::vector<float>& valeurs, bool grosBout, const QString& nom)
{
    for (std::size_t i = 0; i < valeurs.size(); ++i) {
        std::uint32_t bits;
        std::memcpy(&bits, &valeurs[i], sizeof bits);
        bits = grosBout ? qFromBigEndian(bits) : qFromLittleEndian(bits);
        float v;
        std::memcpy(&v, &bits, sizeof v);
        if (!std::isfinite(v))
            return refus(nom, QStringLiteral("l'échantillon n° %1 n'est pas un nombre fini").arg(i + 1));
        valeurs[i] = v;
    }
    return {};
}

} // namespace

ResultatFichier litSacOctets(const QByteArray& octets, const QString& nom, Enregistrement& enr)
{
    Enregistrement lu;
    bool grosBout = false;
    std::size_t npts = 0;
    if (auto r = analyseEntete(octets, (octets.size() - kTailleEntete) / 4, nom, lu, grosBout, npts); !r)
        return r;
    std::vector<float>& valeurs = lu.segments.front().valeurs;
    valeurs.resize(npts);
    std::memcpy(valeurs.data(), octets.constData() + kTailleEntete, 4 * npts);
    if (auto r = convertitEchantillons(valeurs, grosBout, nom); !r)
        return r;
    enr = std::move(lu);
    return {};
}

ResultatFichier litSac(const QString& nom, Enregistrement& enr)
{
    // The samples are read straight into their vector, never held twice.
    QFile f(nom);
    QString raison = raisonLectureImpossible(nom);
    if (raison.isEmpty() && !f.open(QIODevice::ReadOnly))
        raison = raisonLectureImpossible(nom, &f);
    if (!raison.isEmpty())
        return {false, QStringLiteral("Impossible d'ouvrir le fichier %1 : %2.")
                           .arg(nomEntreGuillemets(nom), raison)};
    const qint64 tailleMax = kTailleEntete + 4 * static_cast<qint64>(kEchantillonsMax) + 4096;
    if (f.size() > tailleMax)
        return refus(nom, QStringLiteral("il dépasse 50 millions d'échantillons"));
    Enregistrement lu;
    bool grosBout = false;
    std::size_t npts = 0;
    const QByteArray entete = f.read(kTailleEntete);
    if (auto r = analyseEntete(entete, (f.size() - kTailleEntete) / 4, nom, lu, grosBout, npts); !r)
        return r;
    std::vector<float>& valeurs = lu.segments.front().valeurs;
    valeurs.resize(npts);
    auto* destination = reinterpret_cast<char*>(valeurs.data());
    const qint64 attendus = 4 * static_cast<qint64>(npts);
    qint64 lus = 0;
    while (lus < attendus) {
        const qint64 n = f.read(destination + lus, attendus - lus);
        if (n < 0)
            return {false, QStringLiteral("Erreur de lecture du fichier %1 : %2.")
                               .arg(nomEntreGuillemets(nom), raisonLectureImpossible(nom, &f))};
        if (n == 0)
            return refus(nom, QStringLiteral("le fichier est tronqué : il a raccourci pendant sa lecture"));
        lus += n;
    }
    if (auto r = convertitEchantillons(valeurs, grosBout, nom); !r)
        return r;
    enr = std::move(lu);
    return {};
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
