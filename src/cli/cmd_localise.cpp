// `localise`: the least-squares epicentre of a picks file, with the residual
// of each pick; `render localisation`: its map.

#include "cli/args.h"
#include "cli/commands.h"
#include "cli/entrees.h"
#include "core/globe/phases.h"
#include "core/localisation/cartelocalisation.h"
#include "core/localisation/pointes.h"
#include "core/model/donnees.h"
#include "core/model/modeleterre.h"
#include "core/output/fichierimage.h"
#include "core/sismo/coupe.h"
#include "core/sismo/enregistrement.h"
#include "core/sismo/stations.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QDir>
#include <QFileInfo>
#include <cmath>
#include <cstdio>

using namespace vellaro;

namespace {

// Shared by both commands; the render one adds --out and --scale to its own copy.
const std::set<std::string> kOptionsLocalise = {"--picks", "--stations", "--model", "--depth"};

void message(const QString& texte)
{
    std::fprintf(stderr, "%s\n", texte.toLocal8Bit().constData());
}

// rendu selects the text for `render localisation`; the exit code is the same for both.
int usage(bool rendu)
{
    message(rendu ? QStringLiteral("Usage : vellaro-cli render localisation --picks F.csv --stations S "
                                   "[--model M] [--depth KM] --out F.png [--scale 1|2|4]")
                  : QStringLiteral("Usage : vellaro-cli localise --picks F.csv --stations S [--model M] [--depth KM]"));
    return cli::kMauvaisArguments;
}

// A folder of records: the coordinates their headers give, one per station.
ResultatFichier stationsDuDossier(const QString& chemin, std::vector<Station>& stations, QStringList& avertissements)
{
    const QDir dossier(chemin);
    // Sorting by name fixes the reading order, and so which file wins when two give different
    // coordinates for one station.
    for (const QFileInfo& f : dossier.entryInfoList(QDir::Files, QDir::Name)) {
        std::vector<Enregistrement> enrs;
        if (!litSismogramme(f.filePath(), enrs))
            continue;  // not a record: a README, the picks themselves...
        for (const Enregistrement& e : enrs) {
            if (!e.latitudeStation || !e.longitudeStation)
                continue;
            // Names are compared without case, so "abc" and "ABC" are one station. litEntrees
            // matches picks to stations in the same way.
            const auto meme = std::find_if(stations.begin(), stations.end(), [&e](const Station& s) {
                return s.nom.compare(e.station, Qt::CaseInsensitive) == 0;
            });
            // The first coordinates stay. A later file that differs by more than 0.01 degree in
            // latitude or longitude only adds a warning: 48.100 against 48.105 passes silently,
            // against 48.120 it is reported.
            if (meme == stations.end())
                stations.push_back({e.station, *e.latitudeStation, *e.longitudeStation});
            else if (std::abs(meme->latitude - *e.latitudeStation) > 0.01
                     || std::abs(meme->longitude - *e.longitudeStation) > 0.01)
                avertissements << QStringLiteral("Station %1 : %2 donne d'autres coordonnées que le fichier lu avant ; "
                                                 "les premières sont gardées.")
                                      .arg(e.station, f.fileName());
        }
    }
    // A folder without usable coordinates is an error here, before the picks are even read.
    if (stations.empty())
        return {false, QStringLiteral("Aucun enregistrement du dossier %1 ne donne les coordonnées de sa station.")
                           .arg(QDir::toNativeSeparators(chemin))};
    return {};
}

// The model: --model as `hodochrone` reads it, else ak135, which has S waves.
int litModele(const cli::Options& o, ModeleExact& modele, QString& nom)
{
    // "--model" is accepted only as an option with a value, so has() being true means that get()
    // holds a text. Only the file's name, without its folder, is kept for display.
    if (o.has("--model")) {
        nom = QFileInfo(QString::fromLocal8Bit(o.get("--model")->c_str())).fileName();
        return cli::litModeleExact(o, modele);
    }
    ModeleTerre terre;
    const QString chemin = cheminDonnees(QString::fromLatin1(kFichierAk135));
    // The empty path is tested first, so litModeleTerre is called only when the data file was
    // found. The lookup depends on the Qt application object that both commands create before
    // litEntrees.
    if (chemin.isEmpty() || !litModeleTerre(chemin, terre)) {
        message(QStringLiteral("Le modèle ak135 fourni est introuvable : donnez un modèle avec --model."));
        return cli::kRefuse;
    }
    modele = modeleDepuisTerre(terre);
    nom = QStringLiteral("ak135");
    return cli::kOk;
}

// What the solver and the map need once the files are read: picks already joined to their
// station's coordinates, travel-time tables for the chosen depth, and the model's display name.
struct Entrees {
    std::vector<PointeLocalisation> pointes;
    TablesTemps tables;
    QString nomModele;
};

// Reads everything the two commands share; kOk or the exit code.
int litEntrees(const cli::Options& o, Entrees& e)
{
    // Neither option has a default. The code returned here makes the calling command print its own
    // usage text, which is why no message is printed at this point.
    const auto picks = o.get("--picks"), source = o.get("--stations");
    if (!picks || !source)
        return cli::kMauvaisArguments;
    // The focal depth is 10 km unless --depth is given, where `hodochrone` starts from 0.
    double profondeur = 10;
    if (const auto d = o.get("--depth")) {
        const auto v = cli::litReel(*d);
        if (!v || *v < 0 || *v > kProfondeurFoyerMax)
            return cli::valeurInvalide("--depth", *d);
        profondeur = *v;
    }
    ModeleExact modele;
    if (const int r = litModele(o, modele, e.nomModele); r != cli::kOk)
        return r;

    // Warnings from the stations and the picks are gathered here and printed together once both
    // are read. If either file is refused, its error alone is printed.
    QStringList avertissements;
    std::vector<Station> stations;
    const QString chemin = QString::fromLocal8Bit(source->c_str());
    // --stations may name a folder of records or a station file; both fill the same vector and
    // report in the same way.
    const ResultatFichier rs = QFileInfo(chemin).isDir() ? stationsDuDossier(chemin, stations, avertissements)
                                                         : litStations(chemin, stations);
    if (!rs) {
        message(rs.message);
        return cli::kRefuse;
    }
    // A successful read can still carry a message, which then counts as a warning.
    if (!rs.message.isEmpty())
        avertissements << rs.message;

    const QString nomPointes = QString::fromLocal8Bit(picks->c_str());
    std::vector<PointeLue> lues;
    const ResultatFichier rp = litPointes(nomPointes, lues, &avertissements);
    if (!rp) {
        message(rp.message);
        return cli::kRefuse;
    }
    for (const PointeLue& p : lues) {
        const auto s = std::find_if(stations.begin(), stations.end(), [&p](const Station& s) {
            return s.nom.compare(p.station, Qt::CaseInsensitive) == 0;
        });
        // A pick whose station has no coordinates can't be placed, so it is left out with a
        // warning that gives its line. refusLocalisation later judges only the picks that remain.
        if (s == stations.end()) {
            avertissements << QStringLiteral("Station inconnue : %1 (ligne %2 de %3) ; ce pointé ne compte pas.")
                                  .arg(p.station)
                                  .arg(p.ligne)
                                  .arg(QFileInfo(nomPointes).fileName());
            continue;
        }
        // Exactly "S" becomes 'S'; every other phase name is treated as 'P'.
        e.pointes.push_back({p.station, p.phase == QLatin1String("S") ? 'S' : 'P', p.instant,
                             {s->latitude, s->longitude}});
    }
    for (const QString& a : avertissements)
        message(a);

    // The model and depth are checked before the tables are computed, and the picks after, because
    // refusLocalisation needs those tables.
    if (const QString refus = refusPhases(modele, profondeur); !refus.isEmpty()) {
        message(refus);
        return cli::kRefuse;
    }
    e.tables = tablesTemps(modele, profondeur);
    if (const QString refus = refusLocalisation(e.pointes, e.tables); !refus.isEmpty()) {
        message(refus);
        return cli::kRefuse;
    }
    return cli::kOk;
}

} // namespace

int commandeLocalise(int argc, char* argv[])
{
    const auto o = cli::litOptions(argc, argv, kOptionsLocalise);
    if (!o)
        return usage(false);
    // The data folder is found from the program's own place.
    int qargc = 1;
    // Qt gets only argv[0], so it doesn't try to read the command's own options. qargc and qargv
    // must live as long as app, because Qt keeps referring to them.
    char* qargv[] = {argv[0], nullptr};
    QCoreApplication app(qargc, qargv);
    Entrees e;
    // Bad arguments also print the usage; a refusal has already printed its own message, so its
    // code is just passed on.
    if (const int r = litEntrees(*o, e); r != cli::kOk)
        return r == cli::kMauvaisArguments ? usage(false) : r;
    const auto l = localise(e.pointes, e.tables);
    if (!l)
        return cli::kRefuse;
    // The first line is the solution: latitude, longitude, depth, origin time in UTC, rms and
    // number of picks. The residual lines follow, with no header to separate them.
    std::printf("%.4f,%.4f,%.1f,%s,%.3f,%d\n", l->epicentre.latitude, l->epicentre.longitude, l->profondeur,
                texteIsoUTC(l->origine).toLatin1().constData(), l->rms, l->nbPointes);
    for (const ResiduPointe& r : l->residus) {
        // A pick without a computed residual leaves its last column empty, as in "ABC,S,95.000,",
        // so it can't be taken for a residual of zero.
        const QByteArray residu = r.calcule ? QByteArray::number(r.residu, 'f', 3) : QByteArray();
        std::printf("%s,%c,%.3f,%s\n", r.station.toUtf8().constData(), r.phase, r.distance, residu.constData());
    }
    return std::fflush(stdout) == 0 && !std::ferror(stdout) ? cli::kOk : cli::kRefuse;
}

int commandeRenderLocalisation(int argc, char* argv[])
{
    std::set<std::string> options = kOptionsLocalise;
    options.insert({"--out", "--scale"});
    const auto o = cli::litOptions(argc, argv, options);
    if (!o || !o->has("--out"))
        return usage(true);
    double echelle = 1.0;
    // The scale is checked before any Qt object exists, so a bad value fails at once.
    if (const int code = cli::litEchelle(*o, echelle); code != cli::kOk)
        return code;
    // Text needs fonts, and fonts a GUI application; nothing is shown.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    int qargc = 1;
    char* qargv[] = {argv[0], nullptr};
    QGuiApplication app(qargc, qargv);
    Entrees e;
    if (const int r = litEntrees(*o, e); r != cli::kOk)
        return r == cli::kMauvaisArguments ? usage(true) : r;
    EtatLocalisation etat;
    etat.pointes = e.pointes;
    etat.cercles = cerclesStations(e.pointes, e.tables);
    // The result isn't tested here, unlike in commandeLocalise: the picture is drawn and written
    // whether or not a solution was found.
    etat.solution = localise(e.pointes, e.tables);
    etat.nomModele = e.nomModele;
    const QImage image =
        dessineCarte(QSize(900, 700), donneesCarteLocalisation(etat, vueLocalisation(etat)), echelle);
    const QString sortie = QString::fromLocal8Bit(o->get("--out")->c_str());
    if (const ResultatFichier r = ecritImage(sortie, image); !r) {
        message(r.message);
        return cli::kRefuse;
    }
    return cli::kOk;
}
