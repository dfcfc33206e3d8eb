#include "core/localisation/cotes.h"

#include "core/model/donnees.h"

#include <QByteArray>
#include <QtEndian>
#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>

namespace vellaro {

namespace {

constexpr double kRad = M_PI / 180;
constexpr qint64 kTailleMax = 16 * 1024 * 1024;
// Densifying may add points; bounded so that a hostile file cannot ask for
// gigabytes with a few far-apart points.
constexpr std::size_t kPointsMax = 4'000'000;
// Successive points closer than this (radians) draw as straight segments.
const double kPasMax = 0.5 * kRad;

class Lecteur {
public:
    explicit Lecteur(const QByteArray& o) : octets_(o) {}
    bool reste(qint64 n) const { return n >= 0 && octets_.size() - pos_ >= n; }
    qint64 restants() const { return octets_.size() - pos_; }
    bool fini() const { return pos_ == octets_.size(); }
    bool u8(quint8& v)
    {
        if (!reste(1))
            return false;
        v = static_cast<quint8>(octets_[pos_++]);
        return true;
    }
    bool u32(quint32& v)
    {
        if (!reste(4))
            return false;
        v = qFromLittleEndian<quint32>(octets_.constData() + pos_);
        pos_ += 4;
        return true;
    }
    bool f64(double& v)
    {
        quint64 bits = 0;
        if (!reste(8))
            return false;
        bits = qFromLittleEndian<quint64>(octets_.constData() + pos_);
        std::memcpy(&v, &bits, sizeof v);
        pos_ += 8;
        return true;
    }
    // A zigzag LEB128 varint of at most 32 bits; false on a truncated or longer one.
    bool delta(qint64& v)
    {
        quint64 z = 0;
        for (int decalage = 0;; decalage += 7) {
            quint8 b = 0;
            if (decalage > 28 || !u8(b))
                return false;
            z |= quint64(b & 0x7F) << decalage;
            if (!(b & 0x80))
                break;
        }
        if (z > 0xFFFFFFFFu)
            return false;
        v = (z & 1) ? -qint64(z >> 1) - 1 : qint64(z >> 1);
        return true;
    }

private:
    const QByteArray& octets_;
    qint64 pos_ = 0;
};

Vecteur3 normalise(Vecteur3 v)
{
    const double n = std::sqrt(scalaire(v, v));
    return {v.x / n, v.y / n, v.z / n};
}

// The cuts that close Antarctica and the islands split by the date line: along
// the 180° meridian or at the pole, where no coast is.
bool coupure(PointGeo a, PointGeo b)
{
    const bool meridien = std::abs(a.longitude) > 179.999 && std::abs(b.longitude) > 179.999
                          && (a.longitude > 0) == (b.longitude > 0);
    return meridien || (a.latitude < -89.9 && b.latitude < -89.9);
}

// Unit vectors of the points, with points added where two are far apart.
bool ajoutePoints(const std::vector<PointGeo>& geo, std::size_t debut, std::size_t fin,
                  std::vector<Vecteur3>& points, std::size_t& total)
{
    for (std::size_t k = debut; k < fin; ++k) {
        const Vecteur3 b = vecteurDe(geo[k]);
        if (!points.empty()) {
            const Vecteur3 a = points.back();
            const double angle = std::acos(std::clamp(scalaire(a, b), -1.0, 1.0));
            const int n = static_cast<int>(std::ceil(angle / kPasMax));
            // Nearly opposite points have no one great circle between them.
            if (angle > M_PI - 1e-6)
                return false;
            total += static_cast<std::size_t>(std::max(n - 1, 0));
            if (total > kPointsMax)
                return false;
            for (int i = 1; i < n; ++i) {
                // Even steps along the great circle (slerp).
                const double t = static_cast<double>(i) / n;
                const double s = std::sin(angle);
                const double fa = std::sin((1 - t) * angle) / s, fb = std::sin(t * angle) / s;
                points.push_back(normalise({fa * a.x + fb * b.x, fa * a.y + fb * b.y, fa * a.z + fb * b.z}));
            }
        }
        points.push_back(b);
    }
    return true;
}

void fixeCalotte(FormeCotes& f)
{
    Vecteur3 somme;
    for (const Vecteur3& p : f.points) {
        somme.x += p.x;
        somme.y += p.y;
        somme.z += p.z;
    }
    if (scalaire(somme, somme) < 1e-12) {
        f.axe = f.points.front();
        f.cosRayon = -1;
        return;
    }
    f.axe = normalise(somme);
    f.cosRayon = 1;
    for (const Vecteur3& p : f.points)
        f.cosRayon = std::min(f.cosRayon, scalaire(f.axe, p));
}

bool ajouteForme(std::vector<FormeCotes>& formes, FormeCotes::Genre genre,
                 const std::vector<PointGeo>& geo, std::size_t debut, std::size_t fin, std::size_t& total)
{
    if (fin - debut < 2)
        return true;
    FormeCotes f;
    f.genre = genre;
    if (!ajoutePoints(geo, debut, fin, f.points, total))
        return false;
    fixeCalotte(f);
    formes.push_back(std::move(f));
    return true;
}

struct Monde {
    Cotes cotes;
    QString erreur;
};

const Monde& monde()
{
    static const Monde m = [] {
        Monde r;
        const QString chemin = cheminDonnees(QStringLiteral("monde.bin"));
        if (chemin.isEmpty()) {
            r.erreur = QStringLiteral("La carte du monde est introuvable : le fichier %1 manque "
                                      "dans le dossier des données de Vellaro.")
                           .arg(nomEntreGuillemets(QStringLiteral("monde.bin")));
            return r;
        }
        if (const ResultatFichier lu = litCotes(chemin, r.cotes); !lu)
            r.erreur = lu.message;
        return r;
    }();
    return m;
}

} // namespace

Vecteur3 vecteurDe(PointGeo p)
{
    const double phi = p.latitude * kRad, lambda = p.longitude * kRad;
    return {std::cos(phi) * std::cos(lambda), std::cos(phi) * std::sin(lambda), std::sin(phi)};
}

ResultatFichier litCotes(const QString& nom, Cotes& cotes)
{
    QByteArray octets;
    if (ResultatFichier r = litFichierEntier(nom, kTailleMax, QStringLiteral("le fichier dépasse 16 Mio"), octets); !r)
        return r;
    return analyseCotes(octets, nom, cotes);
}

ResultatFichier analyseCotes(const QByteArray& octets, const QString& nom, Cotes& cotes)
{
    const QString debut = QStringLiteral("Impossible de charger la carte du monde %1 : ").arg(nomEntreGuillemets(nom));
    const auto echec = [&](const QString& raison) { return ResultatFichier(false, debut + raison, raison); };
    const QString tronque = QStringLiteral("le fichier est tronqué.");
    const QString corrompu = QStringLiteral("le fichier est corrompu.");

    Lecteur l(octets);
    if (!octets.startsWith("VELMONDE"))
        return echec(QStringLiteral("ce n'est pas un fichier de carte de Vellaro."));
    quint8 ignore = 0;
    for (int i = 0; i < 8; ++i)
        l.u8(ignore);
    quint32 version = 0;
    double echelle[2] = {}, origine[2] = {};
    if (!l.u32(version) || !l.f64(echelle[0]) || !l.f64(echelle[1]) || !l.f64(origine[0]) || !l.f64(origine[1]))
        return echec(tronque);
    if (version != 1)
        return echec(QStringLiteral("la version %1 de ce format est inconnue.").arg(version));
    for (int i = 0; i < 2; ++i)
        if (!std::isfinite(echelle[i]) || !std::isfinite(origine[i]) || echelle[i] <= 0 || echelle[i] > 360
            || std::abs(origine[i]) > 360)
            return echec(corrompu);
    quint32 nbFormes = 0;
    if (!l.u32(nbFormes))
        return echec(tronque);
    // A shape takes at least 5 bytes: a count beyond them is a lie.
    if (nbFormes > l.restants() / 5)
        return echec(tronque);

    std::vector<FormeCotes> terres, lignes, frontieres;
    std::vector<PointGeo> geo;
    std::size_t total = 0;
    for (quint32 i = 0; i < nbFormes; ++i) {
        quint8 genre = 0;
        quint32 nbPoints = 0;
        if (!l.u8(genre) || !l.u32(nbPoints))
            return echec(tronque);
        if (genre > 1 || nbPoints < 2)
            return echec(corrompu);
        if (nbPoints > l.restants() / 2)
            return echec(tronque);
        geo.clear();
        qint64 q[2] = {0, 0};
        for (quint32 k = 0; k < nbPoints; ++k) {
            PointGeo p;
            for (int c = 0; c < 2; ++c) {
                qint64 d = 0;
                if (!l.delta(d))
                    return echec(l.restants() == 0 ? tronque : corrompu);
                q[c] += d;
                if (std::abs(q[c]) > std::numeric_limits<qint32>::max())
                    return echec(corrompu);
            }
            p.longitude = origine[0] + echelle[0] * static_cast<double>(q[0]);
            p.latitude = origine[1] + echelle[1] * static_cast<double>(q[1]);
            if (std::abs(p.longitude) > 180.001 || std::abs(p.latitude) > 90.001)
                return echec(corrompu);
            p.longitude = std::clamp(p.longitude, -180.0, 180.0);
            p.latitude = std::clamp(p.latitude, -90.0, 90.0);
            geo.push_back(p);
        }
        total += geo.size();
        if (total > kPointsMax)
            return echec(corrompu);
        bool bon = true;
        if (genre == 1) {
            bon = ajouteForme(frontieres, FormeCotes::Genre::Frontiere, geo, 0, geo.size(), total);
        } else {
            const PointGeo premier = geo.front(), dernier = geo.back();
            if (premier.latitude != dernier.latitude || premier.longitude != dernier.longitude)
                geo.push_back(premier);
            bon = ajouteForme(terres, FormeCotes::Genre::Terre, geo, 0, geo.size(), total);
            // The coast: the ring's outline less its cuts.
            std::size_t morceau = 0;
            for (std::size_t k = 1; bon && k <= geo.size(); ++k)
                if (k == geo.size() || coupure(geo[k - 1], geo[k])) {
                    bon = ajouteForme(lignes, FormeCotes::Genre::Cote, geo, morceau, k, total);
                    morceau = k;
                }
        }
        if (!bon)
            return echec(corrompu);
    }
    if (!l.fini())
        return echec(corrompu);
    Cotes lu;
    lu.formes = std::move(terres);
    for (auto* autres : {&lignes, &frontieres})
        std::move(autres->begin(), autres->end(), std::back_inserter(lu.formes));
    cotes = std::move(lu);
    return {};
}

const Cotes& cotesDuMonde()
{
    return monde().cotes;
}

QString erreurCotesDuMonde()
{
    return monde().erreur;
}

} // namespace vellaro
