/*
 * Builds seismogram files in memory and writes them out. A SAC header starts as undefined values,
 * which the caller's maps then overwrite; miniSEED samples go through libmseed, which hands back
 * finished records through a callback. The synthetic traces can feed either format and take their
 * noise from the caller's generator, so the order of calls decides the noise each trace gets.
 */
#include "fabrique.h"

#include <QFile>
#include <QtEndian>
#include <cmath>
#include <cstring>
#include <libmseed.h>

namespace fabrique {

EnteteSac enteteComplete()
{
    EnteteSac e;
    e.entiers = {{kNzyear, 2024}, {kNzjday, 61}, {kNzhour, 12}, {kNzmin, 0}, {kNzsec, 0},
                 {kNzmsec, 0}};
    // Times count from the reference time, not from the first sample: with B at -10 s, the marker
    // at 655.5 s lies 665.5 s into the record.
    e.reels = {{kB, -10.0f}, {kO, 0.0f}, {kA, 368.0f}, {kT0, 655.5f}, {kT0 + 3, 700.0f},
               {kStla, 45.0f}, {kStlo, 90.0f}, {kEvla, 45.0f}, {kEvlo, 0.0f}, {kEvdp, 33.0f}};
    e.textes = {{kKstnm, "ECH"}, {kKnetwk, "G"}, {kKcmpnm, "BHZ"}, {kKt0, "S"}};
    return e;
}

QByteArray sac(const std::vector<float>& valeurs, float delta, EnteteSac entete, bool grosBout)
{
    QByteArray octets(632 + 4 * static_cast<int>(valeurs.size()), '\0');
    auto* p = reinterpret_cast<uchar*>(octets.data());
    auto ecritMot = [&](int mot, std::uint32_t bits) {
        if (grosBout)
            qToBigEndian(bits, p + 4 * mot);
        else
            qToLittleEndian(bits, p + 4 * mot);
    };
    auto ecritReel = [&](int mot, float v) {
        std::uint32_t bits;
        std::memcpy(&bits, &v, 4);
        ecritMot(mot, bits);
    };
    // Undefined marks go in first, then the required fields, then the caller's entries, so the
    // last write wins: an entry for kNpts replaces the sample count.
    for (int m = 0; m < 70; ++m)
        ecritReel(m, -12345.0f);
    for (int m = 70; m < 105; ++m)
        ecritMot(m, static_cast<std::uint32_t>(-12345));
    for (int m = 105; m < 110; ++m)
        ecritMot(m, 0);
    for (int o = 440; o < 632; o += 8)
        std::memcpy(octets.data() + o, "-12345  ", 8);
    ecritReel(kDelta, delta);
    ecritMot(kNvhdr, 6);
    ecritMot(kNpts, static_cast<std::uint32_t>(valeurs.size()));
    ecritMot(kIftype, 1);
    ecritMot(kLeven, 1);
    for (const auto& [mot, v] : entete.reels)
        ecritReel(mot, v);
    for (const auto& [mot, v] : entete.entiers)
        ecritMot(mot, static_cast<std::uint32_t>(v));
    for (const auto& [o, t] : entete.textes) {
        QByteArray champ = t.leftJustified(8, ' ');
        std::memcpy(octets.data() + o, champ.constData(), 8);
    }
    for (std::size_t i = 0; i < valeurs.size(); ++i)
        ecritReel(158 + static_cast<int>(i), valeurs[i]);
    return octets;
}

namespace {
void recueille(char* record, int longueur, void* sortie)
{
    static_cast<QByteArray*>(sortie)->append(record, longueur);
}
} // namespace

QByteArray miniSeed(const std::vector<int>& valeurs, double debut, double frequence, Codage codage,
                    const char* station, const char* reseau, const char* canal)
{
    MSRecord* msr = msr_init(nullptr);
    std::strncpy(msr->network, reseau, 10);
    std::strncpy(msr->station, station, 10);
    std::strncpy(msr->channel, canal, 10);
    msr->starttime = static_cast<hptime_t>(std::llround(debut * HPTMODULUS));
    msr->samprate = frequence;
    msr->reclen = 512;
    msr->byteorder = 1;
    msr->dataquality = 'D';
    std::vector<std::int32_t> entiers(valeurs.begin(), valeurs.end());
    std::vector<float> reels(valeurs.begin(), valeurs.end());
    msr->numsamples = static_cast<std::int64_t>(valeurs.size());
    switch (codage) {
    case Steim1: msr->encoding = DE_STEIM1; break;
    case Steim2: msr->encoding = DE_STEIM2; break;
    case Entier16: msr->encoding = DE_INT16; break;
    case Entier32: msr->encoding = DE_INT32; break;
    case Reel32: msr->encoding = DE_FLOAT32; break;
    }
    // The sample type describes the samples in memory, the encoding those in the record: Entier16
    // too starts from 32-bit integers.
    if (codage == Reel32) {
        msr->datasamples = reels.data();
        msr->sampletype = 'f';
    } else {
        msr->datasamples = entiers.data();
        msr->sampletype = 'i';
    }
    QByteArray sortie;
    std::int64_t emballes = 0;
    // The 1 asks for a flush: samples too few to fill a last 512-byte record are packed as well.
    msr_pack(msr, recueille, &sortie, &emballes, 1, 0);
    // The vectors own the samples; msr_free would otherwise free that memory too.
    msr->datasamples = nullptr;
    msr_free(&msr);
    return sortie;
}

bool ecrit(const QString& nom, const QByteArray& octets)
{
    QFile f(nom);
    // A write may only reach QFile's buffer, so the flush is what brings out a full disk.
    return f.open(QIODevice::WriteOnly) && f.write(octets) == octets.size() && f.flush();
}

std::vector<float> traceSynthetique(std::size_t n, double pas, const std::vector<TrainOndes>& trains,
                                    QRandomGenerator& alea)
{
    std::vector<float> v(n);
    // One draw per sample whatever the trains, so changing a train leaves the noise of later
    // traces alone. The noise stays within 0.025 of a swell of period 2π/0.3, about 21 s.
    for (std::size_t i = 0; i < n; ++i)
        v[i] = static_cast<float>(0.05 * (alea.generateDouble() - 0.5) + 0.02 * std::sin(0.3 * i * pas));
    for (const TrainOndes& o : trains)
        for (std::size_t i = 0; i < n; ++i) {
            const double t = static_cast<double>(i) * pas - o.debut;
            // At 40 s the decay is exp(-5), about 0.007, so the cut leaves no visible step.
            if (t >= 0 && t < 40)
                v[i] += static_cast<float>(o.amplitude * std::exp(-t / 8) * std::sin(2 * M_PI * o.frequence * t));
        }
    return v;
}

} // namespace fabrique
