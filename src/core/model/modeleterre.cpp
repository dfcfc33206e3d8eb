/*
 * Reads a text Earth model, checks it line by line and adds it to the store as a new current
 * model. litModeleTerre applies the size and encoding checks, normalises the line ends and passes
 * the text to analyse, which either fills a point list or gives a reason and a line number.
 * chargeModeleTerre builds on it and touches the store, the table row and the optional points only
 * after a successful read. Both fill a local ModeleTerre and move it out at the end, so a refusal
 * halfway through leaves the caller's data alone.
 */
#include "core/model/modeleterre.h"

#include "core/model/celerites.h"
#include "core/model/modeles.h"
#include "core/raster/rounding.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QList>
#include <QLocale>
#include <cctype>
#include <cmath>
#include <limits>

namespace vellaro {

namespace {

enum class Format { Tvel, Nd };

QString nomCite(const QString& nom)
{
    return QStringLiteral("« %1 »").arg(QDir::toNativeSeparators(nom));
}

// A leading letter is required, so "outer-core" passes while "35.0" or "-1" goes on to the number
// check. The casts matter: isalpha and isalnum are undefined for negative values, which accented
// bytes give where char is signed.
bool estNomDiscontinuite(const QByteArray& mot)
{
    if (mot.isEmpty() || !std::isalpha(static_cast<unsigned char>(mot[0])))
        return false;
    for (const char c : mot)
        if (!std::isalnum(static_cast<unsigned char>(c)) && c != '-' && c != '_')
            return false;
    return true;
}

// Parses the text; returns an empty string or the French reason, with *ligneFautive set.
QString analyse(const QByteArray& texte, Format format, ModeleTerre& modele, int* ligneFautive)
{
    const int colonnesMin = format == Format::Tvel ? 3 : 4;
    const QList<QByteArray> lignes = texte.split('\n');
    for (qsizetype i = 0; i < lignes.size(); ++i) {
        // Set before any check, so that each return inside the loop carries the current line,
        // counted from 1. The reset to 0 after the loop marks faults that concern the whole file.
        const int numero = static_cast<int>(i) + 1;
        *ligneFautive = numero;
        if (format == Format::Tvel && i < 2)
            continue;
        const QByteArray ligne = lignes[i].trimmed();
        if (ligne.isEmpty())
            continue;
        if (format == Format::Nd && (ligne.startsWith('#') || ligne.startsWith("//")))
            continue;
        // simplified() turns runs of spaces and tabs into one space, so the split yields no empty
        // field.
        const QList<QByteArray> champs = ligne.simplified().split(' ');
        if (format == Format::Nd && champs.size() == 1 && estNomDiscontinuite(champs[0]))
            continue;
        std::vector<double> valeurs;
        for (const QByteArray& champ : champs) {
            bool ok = false;
            const double x = champ.toDouble(&ok);
            if (!ok || !std::isfinite(x))
                return QStringLiteral("%1 n'est pas un nombre").arg(citeChamp(champ));
            valeurs.push_back(x);
        }
        // An .nd line needs its density to be accepted, although only the first three values are
        // stored.
        if (static_cast<int>(valeurs.size()) < colonnesMin)
            return format == Format::Tvel
                       ? QStringLiteral("il faut au moins trois colonnes : profondeur, célérité "
                                        "P et célérité S")
                       : QStringLiteral("il faut au moins quatre colonnes : profondeur, "
                                        "célérité P, célérité S et densité");
        const PointModeleTerre point{valeurs[0], valeurs[1], valeurs[2]};
        if (point.profondeur < 0)
            return QStringLiteral("la profondeur est négative");
        // Both the exact curve and the sampled table start at the surface.
        if (modele.points.empty() && point.profondeur != 0)
            return QStringLiteral("la première profondeur vaut %1 km, or un modèle de Terre "
                                  "commence à la surface (0 km)")
                .arg(QLocale(QLocale::French).toString(point.profondeur, 'g', 10));
        // Equality is allowed: 35 after 35 is a jump, 34.9 after 35 is refused.
        if (!modele.points.empty() && point.profondeur < modele.points.back().profondeur)
            return QStringLiteral("la profondeur diminue");
        if (const QString r = refusCelerite(point.celeriteP, Onde::P); !r.isEmpty())
            return r;
        if (point.celeriteP == kCeleriteAbsente)
            return QStringLiteral("la célérité P doit être positive");
        if (const QString r = refusCelerite(point.celeriteS, Onde::S); !r.isEmpty())
            return r;
        // chargeModeleTerre converts the rounded depth to a 32-bit integer, and that conversion is
        // undefined when the value does not fit.
        if (point.profondeur > std::numeric_limits<std::int32_t>::max())
            return QStringLiteral("la profondeur est trop grande");
        modele.points.push_back(point);
    }
    *ligneFautive = 0;
    if (modele.points.empty())
        return QStringLiteral("il ne contient aucun point");
    // Depths start at 0 and never decrease, so this catches a file whose points all lie at the
    // surface, a single point included.
    if (modele.rayon() <= 0)
        return QStringLiteral("la dernière profondeur, rayon de la planète, doit être positive");
    return {};
}

} // namespace

bool estModeleTerre(const QString& nom)
{
    const QString suffixe = QFileInfo(nom).suffix();
    return suffixe.compare(QStringLiteral("tvel"), Qt::CaseInsensitive) == 0
           || suffixe.compare(QStringLiteral("nd"), Qt::CaseInsensitive) == 0;
}

ResultatFichier litModeleTerre(const QString& nom, ModeleTerre& modele)
{
    const QString debut = QStringLiteral("Impossible de charger le modèle %1 : ").arg(nomCite(nom));
    if (const QString refus = raisonLectureImpossible(nom); !refus.isEmpty())
        return {false, debut + refus + u'.'};
    // A first test on the reported size, which spares opening a file that is plainly too large.
    if (QFileInfo(nom).size() > kTailleModeleTerreMax)
        return {false, debut + QStringLiteral("le fichier dépasse 1 Mio.")};
    QFile f(nom);
    if (!f.open(QIODevice::ReadOnly))
        return {false, debut + raisonLectureImpossible(nom, &f) + u'.'};
    // One byte more than the limit is requested: a file that grew since the size test then shows
    // as too large instead of being cut without notice, and memory use stays bounded.
    QByteArray texte = f.read(kTailleModeleTerreMax + 1);
    if (f.error() != QFileDevice::NoError)
        return {false, debut + QStringLiteral("erreur de lecture (%1).").arg(raisonErreurFichier(f))};
    if (texte.size() > kTailleModeleTerreMax)
        return {false, debut + QStringLiteral("le fichier dépasse 1 Mio.")};
    // Tested on the bytes as read, before the edits below change them.
    if (const QString encodage = encodageLarge(texte); !encodage.isEmpty())
        return {false, debut + QStringLiteral("il est encodé en %1 ; enregistrez-le en UTF-8 ou "
                                              "en ANSI.").arg(encodage)};
    // A UTF-8 byte order mark would stick to the first field of an .nd file, and "0" would no
    // longer parse as a number.
    if (texte.startsWith("\xEF\xBB\xBF"))
        texte.remove(0, 3);
    // Lines may end with LF, CR LF or a lone CR.
    texte.replace("\r\n", "\n");
    // The CR LF pairs must already be gone here; otherwise each would become two line ends, which
    // would double the reported line numbers and upset the count of header lines.
    texte.replace('\r', '\n');

    // Any suffix other than "nd" is read as Tvel; callers that need to filter names use
    // estModeleTerre.
    const Format format = QFileInfo(nom).suffix().compare(QStringLiteral("nd"), Qt::CaseInsensitive) == 0
                              ? Format::Nd
                              : Format::Tvel;
    ModeleTerre lu;
    int ligne = 0;
    const QString raison = analyse(texte, format, lu, &ligne);
    if (!raison.isEmpty()) {
        if (ligne > 0)
            return {false, debut + QStringLiteral("ligne %1, %2.").arg(ligne).arg(raison)};
        return {false, debut + raison + u'.'};
    }
    modele = std::move(lu);
    return {};
}

ResultatFichier chargeModeleTerre(MagasinModeles& modeles, const QString& nom, TableV& ligne1,
                                  ModeleTerre* points)
{
    ModeleTerre modele;
    const ResultatFichier r = litModeleTerre(nom, modele);
    if (!r)
        return r;
    ModeleCeler celer;
    // Distinct depths can merge once rounded: 24.6 and 25.2 both become 25 and then form a jump.
    // The cast cannot overflow because analyse has bounded the depth.
    for (const PointModeleTerre& p : modele.points)
        celer.push_back({static_cast<std::int32_t>(roundEven64(p.profondeur)),
                         static_cast<float>(p.celeriteP), static_cast<float>(p.celeriteS)});
    modeles.Modeles.push_back(std::move(celer));
    // The model has to be in the store first: its index is the last one, 2 in a store that held
    // two models, and the sampling below finds it by that index.
    modeles.NumModeleCourant = static_cast<std::int32_t>(modeles.Modeles.size() - 1);
    ligne1 = tableDepuisModele(modeles, modeles.NumModeleCourant);
    // Moved last, since the loop above still reads these points.
    if (points)
        *points = std::move(modele);
    return {};
}

} // namespace vellaro
