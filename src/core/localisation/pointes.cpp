/*
 * Turns the text of a pick table into a list of picks with station, phase, time and source line,
 * or into a French message that refuses it. litPointes loads the bytes, rejects wide encodings,
 * and hands the decoded text to analysePointes, which does all the parsing. The first line that is
 * neither blank nor a '#' comment fixes the layout for the rest: named columns or fixed order.
 * Each later line is split into fields, checked, and tested against the station and phase pairs
 * already met. The caller's list is replaced only once the whole text has been accepted.
 */
#include "core/localisation/pointes.h"

#include "core/sismo/stations.h"

#include <QHash>
#include <QRegularExpression>
#include <algorithm>
#include <optional>

namespace vellaro {

namespace {

// 1,048,576 bytes, the 1 Mio quoted in the refusal message.
constexpr qint64 kFichierPointesMax = 1 << 20;
constexpr std::size_t kNombrePointesMax = 100000;

// The fields of one line as champCsv writes them: bare, or quoted with the
// quotes inside doubled. Empty when a quote is left open.
std::optional<QStringList> champs(const QString& ligne, QChar sep)
{
    // A separator ends a field only outside quotes, and the last field is added after the loop, so
    // "ECH,P," gives three fields with the last one empty. Quotes may open in mid-field, and
    // spaces at the ends are trimmed even when they were quoted.
    QStringList resultat;
    QString champ;
    bool entreGuillemets = false;
    for (qsizetype i = 0; i < ligne.size(); ++i) {
        const QChar c = ligne[i];
        // Inside quotes a doubled quote stands for one and a single quote closes: "a""b" gives
        // a"b. The pre-increment consumes the second of the pair, which would otherwise close the
        // field.
        if (entreGuillemets) {
            if (c != u'"')
                champ += c;
            else if (i + 1 < ligne.size() && ligne[i + 1] == u'"')
                champ += ligne[++i];
            else
                entreGuillemets = false;
        }
        else if (c == u'"')
            entreGuillemets = true;
        else if (c == sep) {
            resultat << champ.trimmed();
            champ.clear();
        }
        else
            champ += c;
    }
    if (entreGuillemets)
        return std::nullopt;
    resultat << champ.trimmed();
    return resultat;
}

QChar separateur(const QString& ligne)
{
    // One ';' anywhere wins, so in "ECH;P;05:52:31,96" the comma stays inside the time.
    return ligne.contains(u';') ? QChar(u';') : QChar(u',');
}

// Every line of data holds a time, which starts with a digit, and a phase;
// a heading has words only, and no column is called P or S.
bool estEntete(const QStringList& c)
{
    return std::none_of(c.begin(), c.end(), [](const QString& f) {
        return (!f.isEmpty() && f.front().isDigit()) || f.compare(u"P", Qt::CaseInsensitive) == 0
               || f.compare(u"S", Qt::CaseInsensitive) == 0;
    });
}

// Index of the first cell equal to the name, ignoring case, or -1 when there is none; callers must
// test the sign before using it.
qsizetype colonne(const QStringList& entete, const char16_t* nom)
{
    for (qsizetype i = 0; i < entete.size(); ++i)
        if (entete[i].compare(QStringView(nom), Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}

const QString kExemple = QStringLiteral("ECH,P,2011-03-11T05:52:31.960Z");

QString refaireExport()
{
    return QStringLiteral("Exportez de nouveau les pointés depuis la fenêtre Sismogrammes "
                          "(« Exporter les pointés… ») : l'export donne alors l'heure de chaque pointé.");
}

// Where each field sits: by heading names in the export, in order otherwise.
struct Colonnes {
    // The defaults describe the fixed order station, phase, time. The separator held here counts
    // only when nommees is true.
    QChar sep = u',';
    bool nommees = false;
    qsizetype station = 0, phase = 1, temps = 2;
};

} // namespace

ResultatFichier analysePointes(const QString& texte, std::vector<PointeLue>& pointes, QStringList* avertissements)
{
    // The two-character ending comes first in the alternation: otherwise each "\r\n" would count
    // as two line ends and the line numbers in messages would be wrong.
    static const QRegularExpression finDeLigne(QStringLiteral("\\r\\n|\\r|\\n"));
    QStringList lignes = texte.split(finDeLigne);
    // trimmed() does not remove this mark, which would stick to the first field and spoil a
    // heading name, a station code or a leading '#'.
    if (lignes.front().startsWith(QChar(0xFEFF)))
        lignes.front().remove(0, 1);
    std::vector<PointeLue> lues;
    QStringList avertis;
    QHash<QString, int> vues;  // station and phase -> line
    bool reseauSignale = false;
    std::optional<Colonnes> colonnes;
    for (qsizetype i = 0; i < lignes.size(); ++i) {
        const QString ligne = lignes[i].trimmed();
        if (ligne.isEmpty() || ligne.startsWith(u'#'))
            continue;
        // Counted from 1 with skipped lines included, so it matches what a text editor shows.
        const int numero = static_cast<int>(i + 1);
        const QString illisible = QStringLiteral("Ligne %1 du fichier des pointés illisible : « %2 ». Écrivez "
                                                 "station,phase,heure en temps universel, par exemple %3.")
                                      .arg(numero)
                                      .arg(ligne.left(60), kExemple);
        // Runs once. The layout is stored before the heading test, so a first line that is already
        // data goes on to be parsed below, in the fixed order.
        if (!colonnes) {
            Colonnes c;
            c.sep = separateur(ligne);
            const auto entete = champs(ligne, c.sep);
            colonnes = c;
            if (entete && estEntete(*entete)) {
                if (const qsizetype utc = colonne(*entete, u"Temps UTC"); utc >= 0) {
                    colonnes->nommees = true;
                    colonnes->station = colonne(*entete, u"Station");
                    colonnes->phase = colonne(*entete, u"Phase");
                    colonnes->temps = utc;
                    if (colonnes->station < 0 || colonnes->phase < 0)
                        return {false, QStringLiteral("Ligne %1 du fichier des pointés : il manque la colonne "
                                                      "« Station » ou « Phase ».")
                                           .arg(numero)};
                }
                else if (colonne(*entete, u"Temps mesuré (s)") >= 0)
                    return {false, QStringLiteral("Ce fichier de pointés n'a pas de colonne « Temps UTC » : "
                                                  "rien n'y dit à quelle heure chaque onde est arrivée. ")
                                       + refaireExport()};
                // A heading without either of these time columns is skipped, and the fixed order
                // stands whatever its words are.
                continue;
            }
        }
        // The hand-written form may use either separator, line by line.
        const QChar sep = colonnes->nommees ? colonnes->sep : separateur(ligne);
        auto lus = champs(ligne, sep);
        if (!lus)
            return {false, illisible};
        // "05:52:31,96": between commas, a decimal comma splits the time in two.
        if (!colonnes->nommees && sep == u',' && lus->size() == 4)
            (*lus)[2] += u',' + lus->takeLast();
        // With named columns the furthest one must exist and extra fields are ignored: indexes 0,
        // 2 and 5 need at least six fields. The fixed order takes exactly three.
        const qsizetype attendus =
            colonnes->nommees ? 1 + std::max({colonnes->station, colonnes->phase, colonnes->temps}) : 3;
        if (lus->size() < attendus || (!colonnes->nommees && lus->size() > 3))
            return {false, illisible};
        // "ECH BHZ" in the export: the station, then its channel.
        QString station = lus->at(colonnes->station).section(u' ', 0, 0, QString::SectionSkipEmpty);
        if (const QStringList parties = station.split(u'.'); parties.size() > 1) {
            // The picks are matched to stations by code, as records are.
            if (!reseauSignale)
                avertis << QStringLiteral("Ligne %1 : « %2 » est lue comme la station %3, sans son réseau.")
                               .arg(numero)
                               .arg(station, parties[1]);
            reseauSignale = true;
            station = parties[1];
        }
        // Also catches "NET.", whose part after the dot is empty.
        if (station.isEmpty())
            return {false, illisible};
        const QString phase = lus->at(colonnes->phase).toUpper();
        if (phase != u"P" && phase != u"S")
            return {false, QStringLiteral("Ligne %1 du fichier des pointés : phase « %2 » inconnue ; écrivez P ou S.")
                               .arg(numero)
                               .arg(lus->at(colonnes->phase).left(20))};
        const QString temps = lus->at(colonnes->temps);
        if (temps.isEmpty() && colonnes->nommees)
            return {false, QStringLiteral("Ligne %1 du fichier des pointés : pas d'heure UTC. ").arg(numero)
                               + refaireExport()};
        const auto instant = analyseOrigine(temps);
        if (!instant)
            return {false, QStringLiteral("Ligne %1 du fichier des pointés : heure « %2 » illisible ; écrivez-la "
                                          "en temps universel, par exemple 2011-03-11T05:52:31.960Z.")
                               .arg(numero)
                               .arg(temps.left(40))};
        // The upper-case code makes "ech" and "ECH" the same station. No field can contain a line
        // feed, so two different pairs cannot build the same key.
        const QString cle = station.toUpper() + u'\n' + phase;
        if (const auto vue = vues.constFind(cle); vue != vues.cend()) {
            avertis << QStringLiteral("Ligne %1 : l'onde %2 de %3 est déjà pointée ligne %4 ; le pointé de la "
                                      "ligne %4 est gardé.")
                           .arg(numero)
                           .arg(phase, station)
                           .arg(*vue);
            continue;
        }
        // Duplicates have already been dropped, so only kept picks count: the 100,000th is
        // accepted and the next refuses the file.
        if (lues.size() >= kNombrePointesMax)
            return {false, QStringLiteral("Le fichier compte plus de %1 pointés : ce n'est pas un "
                                          "fichier de pointés d'une classe.")
                               .arg(kNombrePointesMax)};
        vues.insert(cle, numero);
        lues.push_back({station, phase, *instant, numero});
    }
    if (lues.empty())
        return {false, QStringLiteral("Le fichier ne contient aucun pointé. Écrivez une ligne station,phase,heure "
                                      "par pointé, par exemple %1.")
                           .arg(kExemple)};
    // Reached only on success; every refusal above leaves both the caller's list and its warnings
    // untouched.
    pointes = std::move(lues);
    if (avertissements)
        *avertissements = avertis;
    return {};
}

ResultatFichier litPointes(const QString& nom, std::vector<PointeLue>& pointes, QStringList* avertissements)
{
    QByteArray octets;
    if (auto r = litFichierEntier(nom, kFichierPointesMax, QStringLiteral("il dépasse 1 Mio"), octets); !r)
        return r;
    // Checked before decoding, on the first 64 bytes at most, so that the pupil is told the
    // encoding instead of getting an unreadable first line.
    if (const QString large = encodageLarge(octets.left(64)); !large.isEmpty())
        return {false, QStringLiteral("%1 est écrit en %2 : enregistrez-le en UTF-8.")
                           .arg(nomEntreGuillemets(nom), large)};
    // Collected locally because the warnings also go into the returned message, even when the
    // caller passes no list.
    QStringList avertis;
    if (auto r = analysePointes(QString::fromUtf8(octets), pointes, &avertis); !r)
        return {false, nomEntreGuillemets(nom) + QStringLiteral(" : ") + r.message};
    if (avertissements)
        *avertissements = avertis;
    if (avertis.isEmpty())
        return {};
    // Still a success, but with a message: callers must look at the flag, not at whether the
    // message is empty.
    return {true, QStringLiteral("%1 est lu, avec ces avertissements :\n%2")
                      .arg(nomEntreGuillemets(nom), avertis.join(u'\n'))};
}

} // namespace vellaro
