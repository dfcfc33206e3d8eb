// vellaro-cli render: a window built offscreen, its drawing run to the end, and
// the picture that "Copier" would put on the clipboard saved as PNG.

#include "app/application.h"
#include "ui/widgets/errorbox.h"
#include "ui/main/form1.h"
#include "ui/widgets/fenetres.h"
#include "cli/args.h"
#include "cli/commands.h"
#include "cli/entrees.h"
#include "core/output/fichierimage.h"
#include "core/output/instantane.h"
#include "ui/hodochrone/fhodochrone.h"
#include "ui/lvz/formdetsurf.h"
#include "ui/widgets/boitedecimale.h"
#include "ui/moho/fmoho.h"
#include "ui/widgets/cadence.h"
#include "core/globe/phases.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QScrollBar>
#include <QSpinBox>
#include <cstdio>
#include <cstring>

using namespace vellaro;

namespace {

int usage()
{
    std::fprintf(stderr, "Usage : vellaro-cli render main|moho|lvz|hodochrone|sismogrammes|localisation "
                         "--out FICHIER.png [--scale 1|2|4] [options]\n"
                         "  main : [--model reference|uniform|FICHIER] [--rays N] [--wave P|S] [--graph]\n"
                         "  hodochrone : [--model reference|uniform|FICHIER] [--rays N] "
                         "[--depth KM] [--phases P,S,ScS,…]\n"
                         "  moho : les options de la commande moho\n"
                         "  lvz  : [--dv H] [--depth KM] [--focus KM] [--rays N]\n");
    return cli::kMauvaisArguments;
}

// PrepareTrace comes first because it installs the tables and the ray count that TraceRais then
// draws. The graph is switched on before the tracing, and the picture is taken last.
QImage rendPrincipale(const cli::ModeleChoisi& choix, bool graphe, double echelle = 1.0)
{
    fenetres().Form1->PrepareTrace(choix.entre, choix.entreS, choix.Modele, choix.rays);
    fenetres().Form1->VitTrace->setValue(fenetres().Form1->VitTrace->maximum());
    if (graphe)
        fenetres().Form1->legraphe->trigger();
    fenetres().Form1->TraceRais(choix.onde);
    return fenetres().Form1->BitmapCopie(echelle);
}

struct ReglagesHodochrone {
    int profondeur = 0;  // km
    QStringList phases;  // empty: the window's own choice
};

// --depth 0..700 (whole km, as the window's box) and --phases, a comma list of
// known names; each returns kOk or the exit code after a French message.
int litReglagesHodochrone(const cli::Options& options, ReglagesHodochrone& r)
{
    if (const auto texte = options.get("--depth")) {
        const auto valeur = cli::litEntier(*texte);
        // Whole kilometres only: "10.5" is refused here, although the `hodochrone` command accepts
        // it. The range is added to the value, so 800 is reported as "800 (de 0 à 700 km)".
        if (!valeur || *valeur < 0 || *valeur > 700)
            return cli::valeurInvalide("--depth", *texte + " (de 0 à 700 km)");
        r.profondeur = static_cast<int>(*valeur);
    }
    if (const auto texte = options.get("--phases")) {
        const QStringList connues = phasesConnues();
        for (const QString& nom : QString::fromUtf8(texte->c_str()).split(QLatin1Char(','))) {
            const QString phase = nom.trimmed();
            if (!connues.contains(phase)) {
                std::fprintf(stderr, "Phase inconnue : « %s ». Phases connues : %s\n",
                             phase.toUtf8().constData(),
                             connues.join(QStringLiteral(", ")).toUtf8().constData());
                return cli::kMauvaisArguments;
            }
            // A repeated phase is kept once, at its first place in the list.
            if (!r.phases.contains(phase))
                r.phases << phase;
        }
    }
    return cli::kOk;
}

// The same full tracing as the main window's picture, and the S fan where the
// model has S velocities, then the hodochrone.
QImage rendHodochrone(const cli::ModeleChoisi& choix, const ReglagesHodochrone& reglages,
                     double echelle)
{
    // Called for its effect on the main window, whose tracing the hodochrone relies on; the
    // returned picture is dropped, so the default scale is enough.
    rendPrincipale(choix, false);
    // The question is asked after PrepareTrace has run, so it concerns the model just loaded and
    // not the start-up one.
    if (fenetres().Form1->tableSCourante())
        fenetres().Form1->TraceRais(Onde::S);
    // Depth and phases are set before the window is shown and copied, so the picture reflects
    // them. An empty phase list leaves the choice to the window.
    fenetres().FHodochrone->Profondeur->setValue(reglages.profondeur);
    fenetres().FHodochrone->choisitPhases(reglages.phases);
    fenetres().FHodochrone->show();
    return fenetres().FHodochrone->BitmapCopie(echelle);
}

QImage rendMoho(const moho::EntreesMoho& e, double echelle)
{
    fenetres().FMoho->show();
    fenetres().FMoho->ProfFoyer->setValue(e.ProfFoyer);
    fenetres().FMoho->DistSismo->setValue(e.DistSismo);
    fenetres().FMoho->CelerManteau->setValeur(e.CelerManteau);
    if (e.ModeTA) {
        // In Qt, setChecked doesn't send the click signal, so the handler is called by hand to
        // change the mode before the two times are filled in.
        fenetres().FMoho->TA->setChecked(true);
        fenetres().FMoho->TAClick();
        fenetres().FMoho->TOD->setValeur(e.TOD);
        fenetres().FMoho->TOR->setValeur(e.TOR);
    } else {
        // The delay mode needs no switch; only its own two boxes are filled.
        fenetres().FMoho->deltat->setValeur(e.deltat);
        fenetres().FMoho->CelerCroute->setValeur(e.CelerCroute);
    }
    fenetres().FMoho->VitTrace->setValue(1000);
    // Runs the calculation and the drawing, so it has to follow all the settings. The values were
    // already checked and rounded by litEntreesMoho.
    fenetres().FMoho->OKClick();
    return fenetres().FMoho->BitmapCopie(echelle);
}

QImage rendLvz(const int reglages[4], double echelle)
{
    // Ready to trace from its creation: nothing to re-arm.
    fenetres().FormDetSurf->show();
    // The indices follow the order of kParametres in the lvz command: velocity change, zone depth,
    // focus depth, number of rays.
    fenetres().FormDetSurf->deltaV->setValue(reglages[0]);
    fenetres().FormDetSurf->Prof->setValue(reglages[1]);
    fenetres().FormDetSurf->Proffoyer->setValue(reglages[2]);
    fenetres().FormDetSurf->NombreTraces->setValue(reglages[3]);
    fenetres().FormDetSurf->BTracerClick();
    return fenetres().FormDetSurf->BitmapCopie(echelle);
}

} // namespace

int commandeRender(int argc, char* argv[])
{
    // argv[0] is the command's own name and argv[1] the window to draw, so at least two entries
    // are needed.
    if (argc < 2)
        return usage();
    const std::string fenetre = argv[1];
    // These two have their own option sets and application objects. Shifting by one puts the
    // window's name at argv[0], the entry that litOptions skips.
    if (fenetre == "sismogrammes")
        return commandeRenderSismogrammes(argc - 1, argv + 1);
    if (fenetre == "localisation")
        return commandeRenderLocalisation(argc - 1, argv + 1);
    // Each window accepts only its own options, so --wave is known for main but refused for
    // hodochrone, and --rays is refused for moho.
    std::set<std::string> avecValeur;
    if (fenetre == "main") {
        avecValeur = cli::kOptionsTraveltimes;
        avecValeur.insert(cli::kOptionsOnde.begin(), cli::kOptionsOnde.end());
    } else if (fenetre == "hodochrone") {
        avecValeur = cli::kOptionsTraveltimes;
        avecValeur.insert({"--depth", "--phases"});
    } else if (fenetre == "moho") {
        avecValeur = cli::kOptionsMoho;
    } else if (fenetre == "lvz") {
        avecValeur = cli::kOptionsLvz;
    } else {
        return usage();
    }
    avecValeur.insert({"--out", "--scale"});
    const std::set<std::string> drapeaux =
        fenetre == "main" ? std::set<std::string>{"--graph"} : std::set<std::string>{};
    const auto options = cli::litOptions(argc - 1, argv + 1, avecValeur, drapeaux);
    if (!options)
        return usage();
    const auto sortie = options->get("--out");
    // Five characters is the shortest valid name, such as "a.png"; ".png" alone is refused. The
    // length test must come first, because size() - 4 would wrap round on a shorter text. The
    // comparison is case-sensitive, so "a.PNG" is refused too.
    if (!sortie || sortie->size() < 5 || sortie->compare(sortie->size() - 4, 4, ".png") != 0)
        return usage();

    cli::ModeleChoisi choix;
    moho::EntreesMoho entrees;
    int reglages[4] = {};
    ReglagesHodochrone hodochrone;
    // All options are read before any Qt object is created, so a bad argument costs no window
    // start-up. Once code holds an error, the later readers are skipped and the first error
    // becomes the exit code.
    int code = cli::kOk;
    if (fenetre == "main" || fenetre == "hodochrone")
        code = cli::litModeleEtRais(*options, choix);
    else if (fenetre == "moho")
        code = cli::litEntreesMoho(*options, entrees);
    else
        code = cli::litReglagesLvz(*options, reglages);
    if (code == cli::kOk && fenetre == "hodochrone")
        code = litReglagesHodochrone(*options, hodochrone);
    double echelle = 1.0;
    if (code == cli::kOk)
        code = cli::litEchelle(*options, echelle);
    if (code != cli::kOk)
        return code;

    // Qt reads this variable when the application is constructed, so it must be set before app; no
    // display is then needed.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    int qargc = 1;
    char* qargv[] = {argv[0], nullptr};
    // Widgets can't exist without a QApplication, so this comes before creerFenetres. qargc and
    // qargv must outlive app.
    QApplication app(qargc, qargv);
    nettoieEtatAvx();
    // A picture saved to a file has no one watching it grow.
    Cadence::sansAttente(true);
    prepareApplication(app);
    creerFenetres();
    // The windows' error boxes become messages on stderr and a refusal.
    bool refuse = false;
    // The hook holds a reference to the local refuse, so it must be removed before this function
    // returns. Drawing goes on after an error; the flag is looked at afterwards.
    setErreurHook([&refuse](const QString& message) {
        std::fprintf(stderr, "%s\n", message.toUtf8().constData());
        refuse = true;
    });

    QImage image;
    if (fenetre == "main")
        image = rendPrincipale(choix, options->has("--graph"), echelle);
    else if (fenetre == "hodochrone")
        image = rendHodochrone(choix, hodochrone, echelle);
    else if (fenetre == "moho")
        image = rendMoho(entrees, echelle);
    else
        image = rendLvz(reglages, echelle);

    // If an error box was raised during the drawing, no file is written, so an existing picture at
    // that path is left as it was. A failed write also ends in kRefuse.
    if (!refuse) {
        if (const ResultatFichier r = ecritImage(QString::fromLocal8Bit(sortie->c_str()), image); !r) {
            std::fprintf(stderr, "%s\n", r.message.toLocal8Bit().constData());
            refuse = true;
        }
    }
    setErreurHook({});
    // The windows are destroyed here, while app is still alive; leaving them until after it would
    // break Qt's rule for widgets.
    detruireFenetres();
    return refuse ? cli::kRefuse : cli::kOk;
}
