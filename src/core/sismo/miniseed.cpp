#include "core/sismo/enregistrement.h"

#include <libmseed.h>

#include <QFile>
#include <QtEndian>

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

struct LibereRecord {
    MSRecord* msr = nullptr;
    ~LibereRecord() { msr_free(&msr); }
};

constexpr int kEnteteFixe = 48;

// What a record says of itself in its fixed header and blockette 1000.
struct DescriptionRecord {
    int longueur = 0;  // bytes
    int codage = 0;
    int nombre = 0;    // samples
};

// Bytes of the blockettes libmseed reads; others are taken for their
// 4-byte header alone.
int longueurBlockette(int type)
{
    switch (type) {
    case 100: return 12;
    case 200: return 52;
    case 201: case 300: case 310: return 60;
    case 320: return 64;
    case 390: return 28;
    case 395: case 400: return 16;
    case 405: return 6;
    case 500: return 200;
    case 1000: case 1001: return 8;
    default: return 4;
    }
}

// Samples that `octets` bytes of data can hold in `codage`; -1 for an
// encoding Vellaro does not read.
qint64 capacite(int codage, qint64 octets)
{
    switch (codage) {
    case DE_ASCII: return octets;
    case DE_INT16: case DE_GEOSCOPE163: case DE_GEOSCOPE164: case DE_CDSN: case DE_SRO:
    case DE_DWWSSN: return octets / 2;
    case DE_GEOSCOPE24: return octets / 3;
    case DE_INT32: case DE_FLOAT32: return octets / 4;
    case DE_FLOAT64: return octets / 8;
    case DE_STEIM1: case DE_STEIM2: {
        // 64-byte frames of 15 data words; the first frame spends two on the
        // integration constants. Steim-1 packs up to 4 differences a word, Steim-2 7.
        const qint64 mots = 15 * (octets / 64) - 2;
        return mots <= 0 ? 0 : mots * (codage == DE_STEIM1 ? 4 : 7);
    }
    default: return -1;
    }
}

// libmseed trusts a record's own lengths and offsets and reads past its end
// when they lie, so they are checked here first. Empty when the record is
// sound, else what follows "l'enregistrement miniSEED n° N".
QString verifieRecord(const char* debut, qsizetype disponibles, DescriptionRecord& d)
{
    const auto* p = reinterpret_cast<const uchar*>(debut);
    if (disponibles < kEnteteFixe)
        return QStringLiteral("est tronqué");
    if (!MS_ISVALIDHEADER(debut))
        return QStringLiteral("est corrompu : ce ne sont pas des données miniSEED");
    // The header's byte order is the one that gives a plausible year and day;
    // with neither, libmseed would guess one and this check the other.
    const bool grosBout = MS_ISVALIDYEARDAY(qFromBigEndian<quint16>(p + 20), qFromBigEndian<quint16>(p + 22));
    if (!grosBout && !MS_ISVALIDYEARDAY(qFromLittleEndian<quint16>(p + 20), qFromLittleEndian<quint16>(p + 22)))
        return QStringLiteral("est corrompu : sa date de début (année %1, jour %2) est impossible")
            .arg(qFromBigEndian<quint16>(p + 20))
            .arg(qFromBigEndian<quint16>(p + 22));
    const auto mot = [p, grosBout](qsizetype o) {
        return int(grosBout ? qFromBigEndian<quint16>(p + o) : qFromLittleEndian<quint16>(p + o));
    };
    const qsizetype borne = std::min<qsizetype>(disponibles, 1 << 20);
    std::vector<std::pair<int, int>> blockettes;  // offset, length
    int b1000 = -1;
    for (int o = mot(46), avant = 0; o != 0; avant = o, o = mot(o + 2)) {
        if (o < kEnteteFixe || o <= avant)
            return QStringLiteral("est corrompu : la chaîne de ses blockettes est incohérente "
                                  "(octet %1)").arg(o);
        if (o + 4 > borne)
            return QStringLiteral("est tronqué : la chaîne de ses blockettes dépasse la fin du "
                                  "fichier (octet %1)").arg(o);
        const int type = mot(o);
        int longueur = longueurBlockette(type);
        if (type == 2000)  // opaque data: 15 fixed bytes, its length at byte 4
            longueur = o + 6 <= borne ? std::max(15, mot(o + 4)) : 15;
        if (type == 1000 && o + 8 <= borne)
            b1000 = o;
        blockettes.emplace_back(o, longueur);
    }
    if (b1000 < 0)
        return QStringLiteral("est corrompu : il n'a pas de blockette 1000, qui donne sa longueur "
                              "et son codage");
    const int exposant = p[b1000 + 6];
    if (exposant < 7 || exposant > 20)
        return QStringLiteral("est corrompu : sa longueur annoncée (2 puissance %1 octets) est hors "
                              "de 128 octets…1 Mio").arg(exposant);
    d.longueur = 1 << exposant;
    d.codage = p[b1000 + 4];
    d.nombre = mot(30);
    if (d.longueur > disponibles)
        return QStringLiteral("est tronqué");
    for (const auto& [o, longueur] : blockettes)
        if (o + longueur > d.longueur)
            return QStringLiteral("est corrompu : son blockette %1 (octet %2) déborde de "
                                  "l'enregistrement").arg(mot(o)).arg(o);
    if (d.nombre == 0)
        return {};
    const int donnees = mot(44);
    if (donnees < kEnteteFixe || donnees >= d.longueur)
        return QStringLiteral("est corrompu : ses échantillons commencent hors de "
                              "l'enregistrement (octet %1 sur %2)").arg(donnees).arg(d.longueur);
    const qint64 place = capacite(d.codage, d.longueur - donnees);
    if (place < 0)
        return QStringLiteral("est illisible : le codage de ses échantillons (%1) est inconnu")
            .arg(d.codage);
    if (d.nombre > place)
        return QStringLiteral("est corrompu : il annonce %1 échantillons, sa place en contient "
                              "au plus %2").arg(d.nombre).arg(place);
    return {};
}

// A record's place in the file and in time, from its header alone.
struct Morceau {
    qsizetype position;
    int longueur;
    int numero;
    double debut;
    double pas;
    std::size_t nombre;
    std::size_t piste = 0;  // record made of this stream at this rate
    std::size_t segment = 0;
};

bool memeFrequence(double pas1, double pas2)
{
    // libmseed's own tolerance when it joins records into traces.
    return std::abs(1.0 - pas1 / pas2) < 1e-4;
}

} // namespace

ResultatFichier litMiniSeed(const QString& nom, std::vector<Enregistrement>& enrs)
{
    QByteArray octets;
    if (auto r = litFichierEntier(nom, kMiniSeedMax, QStringLiteral("il dépasse 512 Mio"), octets); !r)
        return r;
    return litMiniSeedOctets(std::move(octets), nom, enrs);
}

ResultatFichier litMiniSeedOctets(QByteArray octets, const QString& nom,
                                  std::vector<Enregistrement>& enrs)
{
    faireTaireLibmseed();
    const auto refusRecord = [&nom](int numero, const QString& raison) {
        return refus(nom, QStringLiteral("l'enregistrement miniSEED n° %1 %2").arg(numero).arg(raison));
    };

    // First the headers, to size every run once; the samples are then decoded
    // straight into their place, so the peak is the file and its samples.
    std::map<QString, std::vector<Morceau>> flux;
    std::map<QString, Enregistrement> entetes;
    std::size_t total = 0;
    int numero = 0;
    LibereRecord lib;
    for (qsizetype position = 0; position < octets.size();) {
        ++numero;
        char* debut = octets.data() + position;
        DescriptionRecord d;
        if (const QString raison = verifieRecord(debut, octets.size() - position, d); !raison.isEmpty())
            return refusRecord(numero, raison);
        if (const int code = msr_unpack(debut, d.longueur, &lib.msr, 0, 0); code != MS_NOERROR)
            return refusRecord(numero, QStringLiteral("est corrompu : ") + raisonLibmseed(code));
        position += d.longueur;
        const MSRecord* msr = lib.msr;
        if (d.nombre == 0 || d.codage == DE_ASCII)
            continue;  // log and event records carry no samples
        const double pas = msr->samprate > 0 ? 1.0 / msr->samprate : 0;
        if (!(pas >= kPasMin) || pas > kPasMax)
            return refusRecord(numero, QStringLiteral("annonce une fréquence d'échantillonnage "
                                                      "absurde (%1 Hz)").arg(msr->samprate));
        total += static_cast<std::size_t>(d.nombre);
        if (total > kEchantillonsMax)
            return refus(nom, QStringLiteral("il contient plus des 50 millions d'échantillons "
                                             "qu'accepte Vellaro"));
        const QString cle = QStringLiteral("%1.%2.%3.%4")
                                .arg(QString::fromLatin1(msr->network), QString::fromLatin1(msr->station),
                                     QString::fromLatin1(msr->location), QString::fromLatin1(msr->channel));
        if (!entetes.count(cle)) {
            Enregistrement& e = entetes[cle];
            e.fichier = nom;
            e.reseau = QString::fromLatin1(msr->network).trimmed();
            e.station = QString::fromLatin1(msr->station).trimmed();
            e.composante = QString::fromLatin1(msr->channel).trimmed();
        }
        flux[cle].push_back({position - d.longueur, d.longueur, numero,
                             static_cast<double>(msr->starttime) / HPTMODULUS, pas,
                             static_cast<std::size_t>(d.nombre)});
    }
    if (flux.empty())
        return refus(nom, QStringLiteral("il ne contient aucun échantillon"));

    std::vector<Enregistrement> lus;
    for (auto& [cle, morceaux] : flux) {
        std::stable_sort(morceaux.begin(), morceaux.end(),
                         [](const Morceau& a, const Morceau& b) { return a.debut < b.debut; });
        // A change of sample rate starts another record of the stream rather
        // than re-timing the samples; each rate keeps its own runs.
        const std::size_t premiere = lus.size();
        std::vector<std::vector<std::size_t>> tailles;  // per record, per run
        for (Morceau& m : morceaux) {
            std::size_t k = premiere;
            while (k < lus.size() && !memeFrequence(lus[k].pas, m.pas))
                ++k;
            if (k == lus.size()) {
                lus.push_back(entetes[cle]);
                lus.back().pas = m.pas;
                tailles.emplace_back();
            }
            Enregistrement& e = lus[k];
            std::vector<std::size_t>& n = tailles[k - premiere];
            // A record that starts within half a sample of where the last one
            // ended continues it; anything else leaves a gap.
            const bool suite = !n.empty()
                               && std::abs(m.debut - (e.segments.back().debut
                                                      + e.pas * static_cast<double>(n.back())))
                                      <= e.pas / 2;
            if (!suite) {
                e.segments.push_back({m.debut, {}});
                n.push_back(0);
            }
            m.piste = k;
            m.segment = e.segments.size() - 1;
            n.back() += m.nombre;
        }
        for (std::size_t k = premiere; k < lus.size(); ++k)
            for (std::size_t s = 0; s < lus[k].segments.size(); ++s)
                lus[k].segments[s].valeurs.reserve(tailles[k - premiere][s]);
        for (const Morceau& m : morceaux) {
            const int code = msr_unpack(octets.data() + m.position, m.longueur, &lib.msr, 1, 0);
            const MSRecord* msr = lib.msr;
            if (code != MS_NOERROR)
                return refusRecord(m.numero, QStringLiteral("est corrompu : ") + raisonLibmseed(code));
            if (msr->numsamples != static_cast<std::int64_t>(m.nombre) || !msr->datasamples)
                return refusRecord(m.numero, QStringLiteral("est corrompu : ses échantillons ne "
                                                            "sont pas au nombre annoncé"));
            std::vector<float>& valeurs = lus[m.piste].segments[m.segment].valeurs;
            for (std::size_t i = 0; i < m.nombre; ++i) {
                double v = 0;
                switch (msr->sampletype) {
                case 'i': v = static_cast<const std::int32_t*>(msr->datasamples)[i]; break;
                case 'f': v = static_cast<const float*>(msr->datasamples)[i]; break;
                case 'd': v = static_cast<const double*>(msr->datasamples)[i]; break;
                default:
                    return refusRecord(m.numero, QStringLiteral("a un type d'échantillons inconnu"));
                }
                if (!std::isfinite(v) || std::abs(v) > 3.4e38)
                    return refusRecord(m.numero, QStringLiteral("contient un échantillon qui n'est "
                                                                "pas un nombre fini"));
                valeurs.push_back(static_cast<float>(v));
            }
        }
    }
    enrs = std::move(lus);
    return {};
}

ResultatFichier litSismogramme(const QString& nom, std::vector<Enregistrement>& enrs)
{
    // miniSEED starts with a 6-digit sequence number and a quality letter;
    // anything else is taken for SAC, whose reader says if it is not. Only
    // the start is read here (a pipe or a device is never opened): each
    // reader then reads the file once, so its samples are not held twice.
    QByteArray debut;
    if (QFile f(nom); raisonLectureImpossible(nom).isEmpty() && f.open(QIODevice::ReadOnly))
        debut = f.read(kEnteteFixe);
    if (debut.size() >= kEnteteFixe && MS_ISVALIDHEADER(debut.constData()))
        return litMiniSeed(nom, enrs);
    Enregistrement e;
    if (auto r = litSac(nom, e); !r)
        return r;
    // Not `enrs = {std::move(e)}`: an initializer list copies its samples.
    std::vector<Enregistrement> lu;
    lu.push_back(std::move(e));
    enrs = std::move(lu);
    return {};
}

} // namespace vellaro
