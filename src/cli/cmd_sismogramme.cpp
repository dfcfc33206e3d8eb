// `sismogramme`: the model's arrivals at each record's distance beside the
// file's own picks; `render sismogrammes`: the window's record section.

#include "cli/args.h"
#include "cli/commands.h"
#include "cli/entrees.h"
#include "core/output/fichierimage.h"
#include "core/lecon/assemblage.h"
#include "core/sismo/coupe.h"

#include <QApplication>
#include <cmath>
#include <cstdio>
#include <cstring>

using namespace vellaro;

namespace {

// The byte array from toLocal8Bit is a temporary that lives until the end of the full expression,
// so constData stays valid during the call.
void message(const QString& texte)
{
    std::fprintf(stderr, "%s\n", texte.toLocal8Bit().constData());
}

// Options with a value, and the files: every other argument.
struct Ligne {
    QStringList fichiers;
    cli::Options options;
};

// Sorts the arguments into file names and an argv-like array for litOptions, which keeps argv[0]
// in first place. For `a --model uniform b` the files are a and b, and the array is argv[0],
// --model, uniform. Files and options may therefore be mixed in any order. Empty when litOptions
// refuses the options.
std::optional<Ligne> separe(int argc, char* argv[], const std::set<std::string>& avecValeur)
{
    Ligne l;
    std::vector<char*> opts{argv[0]};
    for (int i = 1; i < argc; ++i) {
        // Only a double dash marks an option: an argument such as -x goes to the files.
        if (std::strncmp(argv[i], "--", 2) != 0) {
            l.fichiers << QString::fromLocal8Bit(argv[i]);
            continue;
        }
        opts.push_back(argv[i]);
        // The value is taken along with its option, even if it starts with two dashes; without the
        // extra increment it would be read as a file name. An option in last place is passed on
        // without a value, for litOptions to judge.
        if (avecValeur.count(argv[i]) && i + 1 < argc)
            opts.push_back(argv[++i]);
    }
    const auto o = cli::litOptions(static_cast<int>(opts.size()), opts.data(), avecValeur);
    if (!o)
        return std::nullopt;
    l.options = *o;
    return l;
}

int usage()
{
    message(QStringLiteral("Usage : vellaro-cli sismogramme FICHIER… [--model M] "
                           "[--stations F --event LAT,LON,PROFONDEUR,ORIGINE]"));
    return cli::kMauvaisArguments;
}

// What places the records and predicts their arrivals.
struct Contexte {
    QString fichierStations;
    std::vector<Station> stations;
    std::optional<Evenement> evenement;
    ModeleExact modele;
};

// Stations, event and model from the options; kOk or the exit code.
int litContexte(const cli::Options& o, Contexte& c)
{
    if (const auto f = o.get("--stations")) {
        // The name is kept, not just the stations: a non-empty name later tells ceQuiManque and
        // the render command that the user gave a station file.
        c.fichierStations = QString::fromLocal8Bit(f->c_str());
        const ResultatFichier r = litStations(c.fichierStations, c.stations);
        if (!r) {
            message(r.message);
            return cli::kRefuse;
        }
    }
    if (const auto e = o.get("--event")) {
        QString erreur;
        // The event stays empty when --event is absent; given but unreadable, it counts as a bad
        // argument, whereas a refused station file gives kRefuse.
        c.evenement = analyseEvenement(QString::fromLocal8Bit(e->c_str()), &erreur);
        if (!c.evenement) {
            message(QStringLiteral("Événement illisible : %1.").arg(erreur));
            return cli::kMauvaisArguments;
        }
    }
    return cli::litModeleExact(o, c.modele);
}

// The records of each file, in the order given; kOk or the exit code.
int litFichiers(const QStringList& fichiers, std::vector<std::vector<Enregistrement>>& parFichier)
{
    for (const QString& f : fichiers) {
        std::vector<Enregistrement> lus;
        // The first file refused ends the reading. Files read before it stay in parFichier, so a
        // caller must check the code before using the list.
        if (const ResultatFichier r = litSismogramme(f, lus); !r) {
            message(r.message);
            return cli::kRefuse;
        }
        parFichier.push_back(std::move(lus));
    }
    return cli::kOk;
}

// What is missing to place a record, after "distance épicentrale inconnue".
QString ceQuiManque(const Enregistrement& e, const Placement& p, const Contexte& c)
{
    // Phrases are full pieces of advice, options the switches to add. With neither station file
    // nor event the result is "donnez --stations et --event"; with a file that does not name the
    // station, and no event, it is the advice about the file, then " ; donnez --event". A record
    // placed on both counts gives an empty text.
    QStringList phrases, options;
    if (!p.stationSituee && !c.fichierStations.isEmpty())
        phrases << QStringLiteral("le fichier des stations %1 ne nomme pas la station %2 : ajoutez-y "
                                  "une ligne %2;latitude;longitude")
                       .arg(nomEntreGuillemets(c.fichierStations), e.station);
    else if (!p.stationSituee)
        options << QStringLiteral("--stations");
    if (!p.epicentreSitue)
        options << QStringLiteral("--event");
    if (!options.isEmpty())
        phrases << QStringLiteral("donnez ") + options.join(QStringLiteral(" et "));
    return phrases.join(QStringLiteral(" ; "));
}

QString nombre(double v)
{
    // QString::number ignores the user's locale, so the decimal sign is a point and cannot be
    // mistaken for the CSV's comma: 12.5 gives 12.50.
    return QString::number(v, 'f', 2);
}

} // namespace

// Options, model and files are all read before the header is printed, so a refusal there leaves
// stdout empty. A record without a distance is found later, in the row loop: rows of earlier
// records may already be out, and only the exit code tells that the table is incomplete.
int commandeSismogramme(int argc, char* argv[])
{
    const auto ligne = separe(argc, argv, {"--model", "--stations", "--event"});
    if (!ligne || ligne->fichiers.isEmpty())
        return usage();
    Contexte c;
    if (const int code = litContexte(ligne->options, c); code != cli::kOk)
        return code;

    std::vector<std::vector<Enregistrement>> parFichier;
    if (const int code = litFichiers(ligne->fichiers, parFichier); code != cli::kOk)
        return code;
    // One flat list keeps the order of the files, and within each file the order of its records.
    std::vector<Enregistrement> enrs;
    for (std::vector<Enregistrement>& lus : parFichier)
        for (Enregistrement& e : lus)
            enrs.push_back(std::move(e));
    // An analyst's pick and a time the file merely marks (often a model's
    // prediction) go to separate columns: only the first is a measurement.
    std::printf("station,distance_deg,depth_km,phase,model_time_s,pick_time_s,file_marker_s\n");
    for (const Enregistrement& e : enrs) {
        const Placement p = placeEnregistrement(e, c.stations, c.evenement);
        if (!p.distance) {
            message(QStringLiteral("%1 : distance épicentrale inconnue ; %2.").arg(e.station, ceQuiManque(e, p, c)));
            return cli::kRefuse;
        }
        for (const ArriveePhase& a : arriveesPhases(c.modele, p.profondeur, *p.distance, phasesSismogrammes())) {
            QString pointe, repere;
            // Picks are turned into seconds after the origin to stand beside the model's times.
            // Without an origin there is nothing to subtract, so both columns stay empty.
            if (p.origine)
                for (const PointeAnalyste& pa : e.pointesAnalyste) {
                    // A reference, so that the assignment below fills the chosen column itself.
                    // The first matching pick wins, because a column already filled is left alone.
                    QString& colonne = pa.mesure ? pointe : repere;
                    if (colonne.isEmpty() && pa.phase.compare(a.phase, Qt::CaseInsensitive) == 0)
                        colonne = nombre(pa.temps - *p.origine);
                }
            // An absent pick prints as an empty field, which keeps seven columns in each row.
            std::printf("%s,%s,%s,%s,%s,%s,%s\n", champCsv(e.station, u',').toLocal8Bit().constData(),
                        nombre(*p.distance).toLatin1().constData(), nombre(p.profondeur).toLatin1().constData(),
                        a.phase.toLatin1().constData(), nombre(a.temps).toLatin1().constData(),
                        pointe.toLatin1().constData(), repere.toLatin1().constData());
        }
    }
    return cli::kOk;
}

int commandeRenderSismogrammes(int argc, char* argv[])
{
    const auto ligne = separe(argc, argv, {"--model", "--stations", "--event", "--out", "--scale"});
    const auto sortie = ligne ? ligne->options.get("--out") : std::nullopt;
    // The length test must come before compare: under four characters, size() - 4 would wrap
    // around and compare would throw. Five is the shortest name with something before the
    // extension, as in a.png. The test is case-sensitive, so a.PNG is refused.
    if (!ligne || ligne->fichiers.isEmpty() || !sortie || sortie->size() < 5
        || sortie->compare(sortie->size() - 4, 4, ".png") != 0) {
        message(QStringLiteral("Usage : vellaro-cli render sismogrammes FICHIER… --out F.png "
                               "[--model M] [--stations F --event LAT,LON,PROFONDEUR,ORIGINE] [--scale 1|2|4]"));
        return cli::kMauvaisArguments;
    }
    double echelle = 1.0;
    if (const int code = cli::litEchelle(ligne->options, echelle); code != cli::kOk)
        return code;
    Contexte c;
    if (const int code = litContexte(ligne->options, c); code != cli::kOk)
        return code;

    // Qt chooses its platform when the application object is built, so this must be set first; the
    // command then runs without a display.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    // QApplication keeps a reference to the count and uses the array, so both must outlive app.
    // With a count of 1 Qt sees the command's name and none of its options.
    int qargc = 1;
    char* qargv[] = {argv[0], nullptr};
    QApplication app(qargc, qargv);
    std::vector<std::vector<Enregistrement>> parFichier;
    if (const int code = litFichiers(ligne->fichiers, parFichier); code != cli::kOk)
        return code;
    // The window's section: the same lesson state, the same assembly, so that
    // records without an origin share one zero in both.
    Lecon lecon;
    lecon.fixeStations(c.stations);
    lecon.fixeEvenement(c.evenement);
    std::vector<Enregistrement> enrs;
    for (std::vector<Enregistrement>& lus : parFichier)
        for (Enregistrement& e : lus)
            enrs.push_back(std::move(e));
    lecon.remplaceEnregistrements(std::move(enrs));
    CoupeAssemblee a = assembleCoupe(lecon, kLesTroisComposantes, {});
    DonneesCoupe d;
    d.traces = std::move(a.traces);
    d.zeroUTC = a.zeroUTC;
    QString manque;
    // Stops at the first record without a distance: the message explains one case, not the whole
    // list. It stays empty when each record is placed.
    for (std::size_t i = 0; i < lecon.enregistrements().size() && manque.isEmpty(); ++i)
        if (const Placement p = lecon.placement(i); !p.distance)
            manque = ceQuiManque(lecon.enregistrements()[i], p, c);
    // Given a station file or an event, the user meant the records to be
    // placed: failing is a refusal. Given neither, the records stand by
    // station against UTC, as the window shows them.
    const bool placementDemande = !c.fichierStations.isEmpty() || c.evenement;
    // Refused in two cases: nothing to draw, or traces on a UTC zero although --stations or
    // --event was given.
    if (d.traces.empty() || (d.zeroUTC && placementDemande)) {
        message(QStringLiteral("Aucun enregistrement n'a de distance épicentrale ; %1.").arg(manque));
        return cli::kRefuse;
    }
    const QString nomModele = QString::fromLocal8Bit(ligne->options.get("--model").value_or("reference").c_str());
    // Title, arrivals and view all travel to the drawing inside d, so they are set before
    // dessineCoupe is called.
    d.titre = QStringLiteral("Sismogrammes ; modèle : ") + nomModele;
    calculeArrivees(d, c.modele);
    d.vue = vueEntiere(d.traces);
    const QImage image = dessineCoupe(QSize(990, 620), d, echelle);
    if (const ResultatFichier r = ecritImage(QString::fromLocal8Bit(sortie->c_str()), image); !r) {
        message(r.message);
        return cli::kRefuse;
    }
    return cli::kOk;
}
