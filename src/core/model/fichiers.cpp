#include "core/model/fichiers.h"

#include "core/model/celerites.h"
#include "core/model/modeles.h"
#include "core/model/modeleterre.h"
#include "core/raster/rounding.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLocale>
#include <QSaveFile>
#include <algorithm>
#include <bit>
#include <cmath>
#include <cstring>
#include <functional>
#include <limits>

namespace vellaro {

namespace {

constexpr qint64 kTailleTable = 8 * kNbEchantillons;  // 2008 bytes
// No data line is this long; beyond it a line's tail is dropped so that a
// binary file without line breaks cannot exhaust memory.
constexpr qsizetype kLigneMax = 1 << 20;
// A real text model is a few kilobytes; a huge file is a wrong choice, and
// reading it would hold the window for seconds.
constexpr qint64 kTexteMax = 1 << 20;

bool chiffre(QChar c)
{
    return c >= u'0' && c <= u'9';
}

ResultatFichier echec(const QString& message)
{
    return {false, message};
}

QString guillemets(const QString& nom)
{
    return QStringLiteral("« %1 »").arg(QDir::toNativeSeparators(nom));
}

// The system's own texts are English ("Permission denied"); the pupil reads
// French, so only the kind of error is passed on.
QString raisonSysteme(const QFileDevice& f)
{
    switch (f.error()) {
    case QFileDevice::ResourceError:
        return QStringLiteral("le disque est plein");
    case QFileDevice::ReadError:
        return QStringLiteral("erreur de lecture du disque");
    case QFileDevice::WriteError:
        return QStringLiteral("erreur d'écriture sur le disque");
    case QFileDevice::PermissionsError:
        return QStringLiteral("accès refusé");
    case QFileDevice::RenameError:
        return QStringLiteral("l'ancien fichier n'a pas pu être remplacé");
    case QFileDevice::TimeOutError:
        return QStringLiteral("le disque ne répond pas");
    default:
        return QStringLiteral("erreur du système (code %1)").arg(static_cast<int>(f.error()));
    }
}

// True when some folder on the way to `nom` exists but cannot be entered or
// listed: the file may well exist, the system only hides it.
bool cheminInterdit(const QString& nom)
{
    QFileInfo dossier(QFileInfo(nom).absolutePath());
    while (!dossier.exists() && !dossier.isRoot() && dossier.absoluteFilePath() != dossier.absolutePath())
        dossier.setFile(dossier.absolutePath());
    return dossier.exists() && (!dossier.isExecutable() || !dossier.isReadable());
}

// French reason why `nom` cannot be read, checked before opening it: a FIFO or
// a device would block the window or never end; empty when reading may go on.
QString refusLecture(const QString& nom)
{
    const QFileInfo info(nom);  // follows links, so /dev/zero behind a link is seen
    if (!info.exists())
        return cheminInterdit(nom) ? QStringLiteral("accès refusé")
                                   : QStringLiteral("ce fichier n'existe pas");
    if (info.isDir())
        return QStringLiteral("c'est un dossier");
    if (!info.isFile())
        return QStringLiteral("ce n'est pas un fichier ordinaire (tube, périphérique…)");
    if (!info.isReadable())
        return QStringLiteral("accès refusé");
    return {};
}

// French reason for a file that could not be opened.
QString raisonOuverture(const QString& nom, const QFileDevice& f)
{
    const QString refus = refusLecture(nom);
    return refus.isEmpty() ? raisonSysteme(f) : refus;
}

QString raisonEcriture(const QString& nom, const QFileDevice& f)
{
    const QFileInfo info(nom);
    if (info.isDir())
        return QStringLiteral("c'est un dossier");
    if (info.exists() && !info.isFile())
        return QStringLiteral("ce n'est pas un fichier ordinaire (tube, périphérique…)");
    if (!info.absoluteDir().exists())
        return cheminInterdit(nom) ? QStringLiteral("accès refusé")
                                   : QStringLiteral("le dossier n'existe pas");
    if (info.exists() && !info.isWritable())
        return QStringLiteral("le fichier est protégé en écriture");
    if (!QFileInfo(info.absolutePath()).isWritable())
        return QStringLiteral("le dossier est protégé en écriture");
    return raisonSysteme(f);
}

// A write that stops short without an error from the system ran out of room:
// Qt reports a partial write as no error at all.
QString raisonEcritureEchouee(const QFileDevice& f)
{
    return f.error() == QFileDevice::NoError ? QStringLiteral("le disque est plein")
                                             : raisonSysteme(f);
}

// Holding the old content is what lets an in-place write undo a failure; past
// this size, holding it would strain the pupil's machine.
constexpr qint64 kAncienEnMemoireMax = 64 * 1024 * 1024;

// Rewrites `f` in place, keeping its old content in memory and writing it back
// if the new one does not fit: a full disk then costs the save, not the file.
ResultatFichier ecritEnPlace(QFile& f, const QByteArray& octets,
                             const std::function<ResultatFichier(const QString&)>& refus)
{
    if (QFileInfo(f.fileName()).size() > kAncienEnMemoireMax)
        return refus(QStringLiteral("le dossier est protégé en écriture, il faudrait donc "
                                    "réécrire le fichier sur place, et son ancien contenu, de plus "
                                    "de 64 Mo, est trop gros pour être gardé en mémoire en cas "
                                    "d'échec"));
    // Unbuffered: a failed write must leave no pending bytes that a later
    // seek would try to flush before the old content goes back.
    if (!f.open(QIODevice::ReadWrite | QIODevice::Unbuffered))
        return refus(raisonEcriture(f.fileName(), f));
    const QByteArray ancien = f.read(kAncienEnMemoireMax + 1);
    if (f.error() != QFileDevice::NoError)
        return refus(raisonSysteme(f));
    if (ancien.size() > kAncienEnMemoireMax)
        return refus(QStringLiteral("l'ancien fichier a grandi au-delà de 64 Mo pendant "
                                    "l'enregistrement"));
    const auto remplace = [&f](const QByteArray& contenu) {
        return f.seek(0) && f.write(contenu) == contenu.size() && f.resize(contenu.size());
    };
    if (remplace(octets))
        return {};
    const QString raison = raisonEcritureEchouee(f);
    f.unsetError();
    return refus(raison + (remplace(ancien)
                               ? QStringLiteral(" ; l'ancien contenu du fichier a été rétabli")
                               : QStringLiteral(" ; l'ancien contenu n'a pas pu être rétabli, "
                                                "le fichier est abîmé")));
}

ResultatFichier refusChargement(const QString& nom, const QString& raison)
{
    return echec(QStringLiteral("Impossible de charger le fichier %1 : %2.")
                     .arg(guillemets(nom), raison));
}

// Calls `ligne` for each line, ended by LF, CR or CR LF, as Latin-1 text (only
// ASCII matters to the reader). Stops early when `ligne` returns false.
void parcourtLignes(const QByteArray& texte, const std::function<bool(const QByteArray&)>& ligne)
{
    QByteArray courante;
    bool apresCR = false;
    bool tronquee = false;
    for (const char c : texte) {
        if (c == '\n' && apresCR) {
            apresCR = false;
            continue;
        }
        apresCR = c == '\r';
        if (c == '\n' || c == '\r') {
            if (!ligne(courante))
                return;
            courante.clear();
            tronquee = false;
        } else if (!tronquee) {
            courante.append(c);
            tronquee = courante.size() >= kLigneMax;
        }
    }
    if (!courante.isEmpty())
        ligne(courante);
}

// Text in an encoding whose every other byte is zero reads as garbage or as
// nothing; refusing it with its name tells the teacher what to change.
QString encodageRefuse(const QByteArray& debut)
{
    if (debut.startsWith(QByteArray("\xFF\xFE\0\0", 4)) || debut.startsWith(QByteArray("\0\0\xFE\xFF", 4)))
        return QStringLiteral("UTF-32");
    if (debut.startsWith("\xFF\xFE") || debut.startsWith("\xFE\xFF"))
        return QStringLiteral("UTF-16");
    // Without a mark: a model's text is plain ASCII, so the zero bytes of a wide
    // encoding fall on a fixed pattern of positions.
    const auto zerosEn = [&](int largeur, int rangNonNul) {
        const qsizetype n = std::min<qsizetype>(debut.size(), 64) / largeur * largeur;
        if (n < 2 * largeur)
            return false;
        for (qsizetype i = 0; i < n; ++i)
            if ((debut[i] == '\0') != (i % largeur != rangNonNul))
                return false;
        return true;
    };
    if (zerosEn(4, 0) || zerosEn(4, 3))
        return QStringLiteral("UTF-32");
    if (zerosEn(2, 0) || zerosEn(2, 1))
        return QStringLiteral("UTF-16");
    return {};
}

// False when the bytes hold control characters that no text editor writes:
// a binary file given a ".txt" name.
bool estTexte(const QByteArray& texte)
{
    return std::none_of(texte.begin(), texte.end(), [](char c) {
        const auto u = static_cast<unsigned char>(c);
        return u == 0 || u == 0x7F || (u < 0x20 && !std::strchr("\t\n\v\f\r\x1A", c));
    });
}

// Strips blanks and control characters (codes up to 0x20) at both ends.
QByteArray elague(const QByteArray& s)
{
    qsizetype debut = 0;
    qsizetype fin = s.size();
    while (debut < fin && static_cast<unsigned char>(s[debut]) <= 0x20)
        ++debut;
    while (fin > debut && static_cast<unsigned char>(s[fin - 1]) <= 0x20)
        --fin;
    return s.mid(debut, fin - debut);
}

} // namespace

TCeler TraduitChaine(const QString& Chaine, bool* ProfTropGrande)
{
    TCeler resultat;
    if (ProfTropGrande)
        *ProfTropGrande = false;

    QLocale locale;
    // A grouping character inside a field must not glue two numbers together.
    locale.setNumberOptions(QLocale::RejectGroupSeparator);
    const QString D = locale.decimalPoint();
    const QChar N = D == QStringLiteral(",") ? u'.' : u',';

    const qsizetype n = Chaine.size();
    qsizetype p = 0;
    std::int64_t prof = 0;
    bool trop = false;
    while (p < n && chiffre(Chaine[p])) {
        if (!trop) {
            prof = prof * 10 + (Chaine[p].unicode() - u'0');
            trop = prof > std::numeric_limits<std::int32_t>::max();
        }
        ++p;
    }
    if (p == 0)
        return resultat;
    if (trop) {
        if (ProfTropGrande)
            *ProfTropGrande = true;
        return resultat;
    }

    // A sign or a word before a number belongs to the value ("-5", "nan 4.5"):
    // reading the digits after it would give another number, so the field is
    // unreadable instead.
    bool souille = false;
    auto sauteNonChiffres = [&] {
        souille = false;
        while (p < n && !chiffre(Chaine[p])) {
            souille = souille || Chaine[p] == u'-' || Chaine[p] == u'+' || Chaine[p].isLetter();
            ++p;
        }
    };
    auto champ = [&]() -> float {
        const qsizetype debut = p;
        while (p < n && (Chaine[p] == u',' || Chaine[p].unicode() >= 0x2E))
            ++p;
        if (souille)
            return -1.0f;
        QString texte = Chaine.mid(debut, p - debut);
        texte.replace(N, D);
        bool ok = false;
        const double x = locale.toDouble(texte, &ok);
        // A value beyond a 32-bit float does not convert either.
        if (!ok || !std::isfinite(static_cast<float>(x)))
            return -1.0f;
        return static_cast<float>(x);
    };

    sauteNonChiffres();
    resultat.VitP = champ();
    sauteNonChiffres();
    resultat.VitS = champ();
    resultat.Prof = resultat.VitP == -1.0f ? -1 : static_cast<std::int32_t>(prof);
    return resultat;
}

ResultatFichier ChargeModele(MagasinModeles& Magasin, const QString& NomFichier,
                             std::int32_t& Numero)
{
    // Refusals that leave everything as it was, the model store included.
    if (const QString refus = refusLecture(NomFichier); !refus.isEmpty())
        return refusChargement(NomFichier, refus);
    if (QFileInfo(NomFichier).size() > kTexteMax)
        return refusChargement(NomFichier,
                               QStringLiteral("il dépasse 1 Mio, bien plus qu'un modèle (quelques "
                                              "kilo-octets) ; ce n'est sans doute pas un modèle"));
    std::vector<ModeleCeler>& Modeles = Magasin.Modeles;
    if (Numero < 0 || static_cast<std::size_t>(Numero) >= Modeles.size()) {
        Numero = static_cast<std::int32_t>(Modeles.size());
        Modeles.emplace_back();
    }
    QFile f(NomFichier);
    if (!f.open(QIODevice::ReadOnly))
        return echec(QStringLiteral("Impossible d'ouvrir le fichier %1 : %2.")
                         .arg(guillemets(NomFichier), raisonOuverture(NomFichier, f)));
    // One more byte than allowed shows a file that grew since it was measured.
    QByteArray texte = f.read(kTexteMax + 1);
    if (f.error() != QFileDevice::NoError)
        return echec(QStringLiteral("Erreur de lecture du fichier %1 : %2.")
                         .arg(guillemets(NomFichier), raisonSysteme(f)));
    if (texte.size() > kTexteMax)
        return refusChargement(NomFichier, QStringLiteral("il dépasse 1 Mio"));
    if (const QString encodage = encodageRefuse(texte); !encodage.isEmpty())
        return refusChargement(NomFichier,
                               QStringLiteral("il est encodé en %1 ; enregistrez-le en UTF-8 ou "
                                              "en ANSI").arg(encodage));
    // A UTF-8 byte-order mark would hide the first line's leading digit.
    if (texte.startsWith("\xEF\xBB\xBF"))
        texte.remove(0, 3);
    if (!estTexte(texte))
        return refusChargement(NomFichier, QStringLiteral("ce n'est pas un fichier texte"));

    ModeleCeler& modele = Modeles[static_cast<std::size_t>(Numero)];
    int numeroLigne = 0;
    int ligneTropGrande = 0;
    int lignesNonVides = 0;
    int lignesDonnees = 0;
    QString refusValeur;
    parcourtLignes(texte, [&](const QByteArray& brute) {
        ++numeroLigne;
        const QByteArray ligne = elague(brute);
        if (ligne.isEmpty())
            return true;
        ++lignesNonVides;
        if (ligne[0] < '0' || ligne[0] > '9')
            return true;
        bool trop = false;
        const TCeler P = TraduitChaine(QString::fromLatin1(ligne), &trop);
        if (trop) {
            ligneTropGrande = numeroLigne;
            return false;
        }
        if (P.Prof < 0)
            return true;
        for (const auto& [v, onde] : {std::pair{P.VitP, Onde::P}, std::pair{P.VitS, Onde::S}})
            if (const QString r = refusCelerite(v, onde); !r.isEmpty()) {
                refusValeur = QStringLiteral("ligne %1, %2").arg(numeroLigne).arg(r);
                return false;
            }
        ++lignesDonnees;
        modele.push_back(P);
        return true;
    });
    if (ligneTropGrande > 0)
        return echec(QStringLiteral("Impossible de charger le fichier %1 : la profondeur de la "
                                    "ligne %2 dépasse 2147483647 km.")
                         .arg(guillemets(NomFichier))
                         .arg(ligneTropGrande));
    // Refusals of the whole file: no point of it may be traced.
    if (!refusValeur.isEmpty()) {
        modele.clear();
        return refusChargement(NomFichier, refusValeur);
    }
    // Headers and comments are welcome, but random bytes also yield the odd
    // "line" that starts with a digit.
    if (lignesDonnees > 0 && 2 * lignesDonnees < lignesNonVides) {
        modele.clear();
        return refusChargement(NomFichier,
                               QStringLiteral("moins de la moitié de ses lignes (%1 sur %2) sont "
                                              "des points de modèle ; ce n'est sans doute pas un "
                                              "modèle").arg(lignesDonnees).arg(lignesNonVides));
    }
    Magasin.NumModeleCourant = Numero;
    return {};
}

TableV tableDepuisModele(const MagasinModeles& modeles, std::int32_t numero)
{
    TableV ligne{};
    for (int i = 0; i < kNbEchantillons; ++i)
        ligne[i] = modeles.VitesseP(numero, roundEven(i * 637.0 / 25.0));
    return ligne;
}

QString nomEntreGuillemets(const QString& nom)
{
    return guillemets(nom);
}

// Opens a regular file for reading, or says in French why not.
static ResultatFichier ouvreEnLecture(const QString& nom, QFile& f)
{
    if (const QString refus = refusLecture(nom); !refus.isEmpty())
        return echec(QStringLiteral("Impossible d'ouvrir le fichier %1 : %2.")
                         .arg(guillemets(nom), refus));
    if (!f.open(QIODevice::ReadOnly))
        return echec(QStringLiteral("Impossible d'ouvrir le fichier %1 : %2.")
                         .arg(guillemets(nom), raisonOuverture(nom, f)));
    return {};
}

ResultatFichier litFichierEntier(const QString& nom, qint64 tailleMax, const QString& tropGrand,
                                 QByteArray& octets)
{
    QFile f(nom);
    if (auto r = ouvreEnLecture(nom, f); !r)
        return r;
    if (f.size() > tailleMax)
        return echec(QStringLiteral("Impossible de charger le fichier %1 : %2.")
                         .arg(guillemets(nom), tropGrand));
    // Room for what the file holds, not for the limit: read(tailleMax + 1)
    // would reserve the limit for every small file. One byte more than the
    // file's size shows a file that grew since it was measured; it may grow
    // up to the limit, one byte past which shows it is too big.
    QByteArray lus(std::min(f.size(), tailleMax) + 1, Qt::Uninitialized);
    qint64 n = 0;
    for (;;) {
        if (n == lus.size()) {
            if (n > tailleMax)
                break;
            lus.resize(std::min(2 * n, tailleMax + 1));
        }
        const qint64 r = f.read(lus.data() + n, lus.size() - n);
        if (r < 0)
            return echec(QStringLiteral("Erreur de lecture du fichier %1 : %2.")
                             .arg(guillemets(nom), raisonSysteme(f)));
        if (r == 0)
            break;
        n += r;
    }
    if (n > tailleMax)
        return echec(QStringLiteral("Impossible de charger le fichier %1 : %2.")
                         .arg(guillemets(nom), tropGrand));
    lus.truncate(n);
    octets = std::move(lus);
    return {};
}

ResultatFichier litTable(const QString& nom, TableV& ligne)
{
    QFile f(nom);
    if (auto r = ouvreEnLecture(nom, f); !r)
        return r;
    QByteArray octets;
    octets.reserve(kTailleTable);
    // read() may return less than asked before the end (pipes, network files).
    while (octets.size() < kTailleTable) {
        char tampon[kTailleTable];
        const qint64 lus = f.read(tampon, kTailleTable - octets.size());
        if (lus < 0)
            return echec(QStringLiteral("Erreur de lecture du fichier %1 : %2.")
                             .arg(guillemets(nom), raisonSysteme(f)));
        if (lus == 0)
            break;
        octets.append(tampon, lus);
    }
    // A cut file would be traced as a plausible model made of its last value.
    if (octets.size() < kTailleTable)
        return refusChargement(nom, QStringLiteral("fichier incomplet (%1 %2 au lieu de %3)")
                                        .arg(octets.size())
                                        .arg(octets.size() < 2 ? QStringLiteral("octet")
                                                               : QStringLiteral("octets"))
                                        .arg(kTailleTable));

    TableV lue{};
    for (int i = 0; i < kNbEchantillons; ++i) {
        std::uint64_t bits = 0;
        for (int b = 0; b < 8; ++b)
            bits |= std::uint64_t{static_cast<unsigned char>(octets[8 * i + b])} << (8 * b);
        lue[i] = std::bit_cast<double>(bits);
        // 0 is the table's own mark of an undefined row, which the tracing
        // replaces by the reference; every other value must be a real speed.
        if (const QString r = refusCelerite(lue[i], Onde::P); !r.isEmpty() && lue[i] != 0)
            return refusChargement(nom, QStringLiteral("échantillon %1 (profondeur %2 km), %3")
                                            .arg(i)
                                            .arg(roundEven(i * 637.0 / 25.0))
                                            .arg(r));
    }
    ligne = lue;
    return {};
}

ResultatFichier ecritFichierAtomique(const QString& nom, const QByteArray& octets)
{
    auto refus = [&](const QString& raison) {
        return ResultatFichier(false, QStringLiteral("Impossible d'enregistrer le fichier %1 : %2.")
                                          .arg(guillemets(nom), raison),
                               raison);
    };
    const QFileInfo ancien(nom);
    // Read now: after the commit the name is the new file's.
    const bool existait = ancien.isFile();
    // The "user" flags say what we may do (root may write anything) and would
    // land on the owner's bits: only the file's own bits are kept.
    const QFileDevice::Permissions mode =
        ancien.permissions()
        & ~(QFileDevice::ReadUser | QFileDevice::WriteUser | QFileDevice::ExeUser);
    QSaveFile f(nom);
    if (!f.open(QIODevice::WriteOnly)) {
        // A writable file in a folder that is not: no temporary file can be
        // made beside it, so it is written in place, as the pupil expects.
        if (existait && ancien.isWritable()) {
            QFile enPlace(nom);
            return ecritEnPlace(enPlace, octets, refus);
        }
        return refus(raisonEcriture(nom, f));
    }
    // A buffered write succeeds until the buffer reaches the disk: only
    // flush() shows a full disk, and commit() would rename the short file over
    // the old one regardless.
    if (f.write(octets) != octets.size() || !f.flush()) {
        const QString raison = raisonEcritureEchouee(f);
        f.cancelWriting();  // the temporary file goes with f
        return refus(raison);
    }
    if (!f.commit())
        return refus(raisonEcritureEchouee(f));
    // The new file takes the old one's mode: a protected file stays protected.
    // A file system without modes (a USB key) refuses this, and the content
    // matters more than the mode, so a refusal is not an error.
    if (existait)
        QFile::setPermissions(nom, mode);
    return {};
}

ResultatFichier ecritTable(const QString& nom, const TableV& ligne)
{
    QByteArray octets(kTailleTable, '\0');
    for (int i = 0; i < kNbEchantillons; ++i) {
        const auto bits = std::bit_cast<std::uint64_t>(ligne[i]);
        for (int b = 0; b < 8; ++b)
            octets[8 * i + b] = static_cast<char>((bits >> (8 * b)) & 0xFF);
    }
    return ecritFichierAtomique(nom, octets);
}

QString raisonLectureImpossible(const QString& nom, const QFileDevice* f)
{
    const QString refus = refusLecture(nom);
    return refus.isEmpty() && f ? raisonSysteme(*f) : refus;
}

QString encodageLarge(const QByteArray& debut)
{
    return encodageRefuse(debut);
}

QString citeChamp(const QByteArray& champ)
{
    constexpr qsizetype kMax = 40;
    QString cite;
    for (qsizetype i = 0; i < std::min(champ.size(), kMax); ++i) {
        const auto u = static_cast<unsigned char>(champ[i]);
        cite += u >= 0x20 && u < 0x7F ? QChar(u) : QChar(u'?');
    }
    if (champ.size() > kMax)
        cite += u'…';
    return QStringLiteral("« %1 »").arg(cite);
}

QString raisonErreurFichier(const QFileDevice& f)
{
    return raisonSysteme(f);
}

QString raisonCreationImpossible(const QString& nom, const QFileDevice& f)
{
    return raisonEcriture(nom, f);
}

bool estModeleTexte(const QString& nom)
{
    return QFileInfo(nom).suffix().compare(QStringLiteral("txt"), Qt::CaseInsensitive) == 0;
}

ResultatFichier chargeFichierModele(MagasinModeles& modeles, const QString& nom, TableV& ligne1)
{
    if (estModeleTerre(nom))
        return chargeModeleTerre(modeles, nom, ligne1);
    if (!estModeleTexte(nom))
        return litTable(nom, ligne1);
    std::int32_t n = -1;
    ResultatFichier r = ChargeModele(modeles, nom, n);
    if (!r)
        return r;
    if (modeles.Modeles[static_cast<std::size_t>(n)].empty())
        return echec(QStringLiteral("Le fichier %1 ne contient aucun point de modèle valide : "
                                    "chaque ligne de données doit donner une profondeur (km) "
                                    "et une célérité P (km/s).")
                         .arg(guillemets(nom)));
    ligne1 = tableDepuisModele(modeles, n);
    return {};
}

QString champCsv(const QString& texte, QChar separateur)
{
    if (!texte.contains(separateur) && !texte.contains(QLatin1Char('"'))
        && !texte.contains(QLatin1Char('\n')) && !texte.contains(QLatin1Char('\r')))
        return texte;
    QString t = texte;
    t.replace(QStringLiteral("\""), QStringLiteral("\"\""));
    return QLatin1Char('"') + t + QLatin1Char('"');
}

} // namespace vellaro
