#include "core/sismo/enregistrement.h"

#include <libmseed.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <mutex>

namespace vellaro {

namespace {

// A compressed file of 50 million samples stays well under this.
constexpr qint64 kMiniSeedMax = qint64{512} << 20;

ResultatFichier refus(const QString& nom, const QString& raison)
{
    return {false, QStringLiteral("Impossible de charger le fichier %1 : %2.")
                       .arg(nomEntreGuillemets(nom), raison)};
}

// libmseed prints its diagnostics on stderr; the pupil gets ours instead.
void silence(char*) {}

void faireTaireLibmseed()
{
    static std::once_flag fait;
    std::call_once(fait, [] { ms_loginit(silence, nullptr, silence, nullptr); });
}

QString raisonLibmseed(int code)
{
    switch (code) {
    case MS_NOTSEED:
        return QStringLiteral("ce ne sont pas des données miniSEED");
    case MS_WRONGLENGTH:
        return QStringLiteral("sa longueur est incorrecte");
    case MS_OUTOFRANGE:
        return QStringLiteral("sa longueur annoncée est hors limites");
    case MS_UNKNOWNFORMAT:
        return QStringLiteral("le codage de ses échantillons est inconnu");
    case MS_STBADCOMPFLAG:
        return QStringLiteral("sa compression Steim est corrompue");
    default:
        return QStringLiteral("libmseed le juge illisible (code %1)").arg(code);
    }
}

struct Bloc {
    double debut;
    double pas;
    std::vector<float> valeurs;
};

struct LibereRecord {
    MSRecord* msr = nullptr;
    ~LibereRecord() { msr_free(&msr); }
};

} // namespace

ResultatFichier litMiniSeed(const QString& nom, std::vector<Enregistrement>& enrs)
{
    QByteArray octets;
    if (auto r = litFichierEntier(nom, kMiniSeedMax, QStringLiteral("il dépasse 512 Mio"), octets); !r)
        return r;
    return litMiniSeedOctets(octets, nom, enrs);
}

ResultatFichier litMiniSeedOctets(QByteArray octets, const QString& nom,
                                  std::vector<Enregistrement>& enrs)
{
    faireTaireLibmseed();

    std::map<QString, std::vector<Bloc>> flux;
    std::map<QString, Enregistrement> entetes;
    std::size_t total = 0;
    int numero = 0;
    LibereRecord lib;
    for (qsizetype position = 0; position < octets.size();) {
        ++numero;
        char* debut = octets.data() + position;
        const int reste = static_cast<int>(std::min<qsizetype>(octets.size() - position, 1 << 30));
        const int code = msr_parse(debut, reste, &lib.msr, 0, 1, 0);
        if (code > 0)
            return refus(nom, QStringLiteral("l'enregistrement miniSEED n° %1 est tronqué").arg(numero));
        if (code < 0)
            return refus(nom, QStringLiteral("l'enregistrement miniSEED n° %1 est corrompu : %2")
                                  .arg(numero)
                                  .arg(raisonLibmseed(code)));
        MSRecord* msr = lib.msr;
        if (msr->reclen <= 0)
            return refus(nom, QStringLiteral("l'enregistrement miniSEED n° %1 est corrompu").arg(numero));
        position += msr->reclen;
        if (msr->numsamples <= 0 || msr->sampletype == 'a')
            continue;  // log and event records carry no samples
        const double pas = msr->samprate > 0 ? 1.0 / msr->samprate : 0;
        if (!(pas > 0) || pas > kPasMax)
            return refus(nom, QStringLiteral("l'enregistrement miniSEED n° %1 annonce une fréquence "
                                             "d'échantillonnage absurde (%2 Hz)")
                                  .arg(numero)
                                  .arg(msr->samprate));
        total += static_cast<std::size_t>(msr->numsamples);
        if (total > kEchantillonsMax)
            return refus(nom, QStringLiteral("il contient plus des 50 millions d'échantillons "
                                             "qu'accepte Vellaro"));
        Bloc bloc{static_cast<double>(msr->starttime) / HPTMODULUS, pas, {}};
        bloc.valeurs.resize(static_cast<std::size_t>(msr->numsamples));
        for (std::int64_t i = 0; i < msr->numsamples; ++i) {
            double v = 0;
            switch (msr->sampletype) {
            case 'i': v = static_cast<const std::int32_t*>(msr->datasamples)[i]; break;
            case 'f': v = static_cast<const float*>(msr->datasamples)[i]; break;
            case 'd': v = static_cast<const double*>(msr->datasamples)[i]; break;
            default:
                return refus(nom, QStringLiteral("l'enregistrement miniSEED n° %1 a un type "
                                                 "d'échantillons inconnu").arg(numero));
            }
            if (!std::isfinite(v) || std::abs(v) > 3.4e38)
                return refus(nom, QStringLiteral("l'enregistrement miniSEED n° %1 contient un "
                                                 "échantillon qui n'est pas un nombre fini")
                                      .arg(numero));
            bloc.valeurs[static_cast<std::size_t>(i)] = static_cast<float>(v);
        }
        const QString cle = QStringLiteral("%1.%2.%3.%4")
                                .arg(QString::fromLatin1(msr->network), QString::fromLatin1(msr->station),
                                     QString::fromLatin1(msr->location), QString::fromLatin1(msr->channel));
        if (!entetes.count(cle)) {
            Enregistrement& e = entetes[cle];
            e.fichier = nom;
            e.reseau = QString::fromLatin1(msr->network).trimmed();
            e.station = QString::fromLatin1(msr->station).trimmed();
            e.composante = QString::fromLatin1(msr->channel).trimmed();
            e.pas = pas;
        }
        flux[cle].push_back(std::move(bloc));
    }
    if (flux.empty())
        return refus(nom, QStringLiteral("il ne contient aucun échantillon"));

    std::vector<Enregistrement> lus;
    for (auto& [cle, blocs] : flux) {
        Enregistrement e = std::move(entetes[cle]);
        std::stable_sort(blocs.begin(), blocs.end(),
                         [](const Bloc& a, const Bloc& b) { return a.debut < b.debut; });
        for (Bloc& b : blocs) {
            // A record that starts within half a sample of where the last one
            // ended continues it; anything else leaves a gap.
            if (!e.segments.empty()) {
                SegmentTrace& s = e.segments.back();
                const double attendu = s.debut + e.pas * static_cast<double>(s.valeurs.size());
                if (std::abs(b.debut - attendu) <= e.pas / 2) {
                    s.valeurs.insert(s.valeurs.end(), b.valeurs.begin(), b.valeurs.end());
                    continue;
                }
            }
            e.segments.push_back({b.debut, std::move(b.valeurs)});
        }
        lus.push_back(std::move(e));
    }
    enrs = std::move(lus);
    return {};
}

ResultatFichier litSismogramme(const QString& nom, std::vector<Enregistrement>& enrs)
{
    QByteArray octets;
    if (auto r = litFichierEntier(nom, kMiniSeedMax, QStringLiteral("il dépasse 512 Mio"), octets); !r)
        return r;
    // miniSEED starts with a 6-digit sequence number and a quality letter;
    // anything else is taken for SAC, whose reader says if it is not.
    if (octets.size() >= 48 && MS_ISVALIDHEADER(octets.constData()))
        return litMiniSeedOctets(std::move(octets), nom, enrs);
    Enregistrement e;
    if (auto r = litSacOctets(octets, nom, e); !r)
        return r;
    enrs = {std::move(e)};
    return {};
}

} // namespace vellaro
