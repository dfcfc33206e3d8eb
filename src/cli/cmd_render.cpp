// vellaro-cli render: a window built offscreen, its drawing run to the end, and
// the picture that "Copier" would put on the clipboard saved as PNG.

#include "app/application.h"
#include "ui/widgets/errorbox.h"
#include "ui/main/form1.h"
#include "ui/widgets/fenetres.h"
#include "cli/args.h"
#include "cli/commands.h"
#include "cli/entrees.h"
#include "ui/hodochrone/fhodochrone.h"
#include "ui/lvz/formdetsurf.h"
#include "ui/widgets/boitedecimale.h"
#include "ui/moho/fmoho.h"
#include "ui/widgets/cadence.h"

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
    std::fprintf(stderr, "Usage : vellaro-cli render main|moho|lvz|hodochrone --out FICHIER.png "
                         "[options]\n"
                         "  main : [--model reference|uniform|FICHIER] [--rays N] [--graph]\n"
                         "  hodochrone : [--model reference|uniform|FICHIER] [--rays N]\n"
                         "  moho : les options de la commande moho\n"
                         "  lvz  : [--dv H] [--depth KM] [--focus KM] [--rays N]\n");
    return cli::kMauvaisArguments;
}

QImage rendPrincipale(const cli::ModeleChoisi& choix, bool graphe)
{
    fenetres().Form1->V[1] = choix.entre;
    fenetres().Form1->Modele = choix.Modele;
    fenetres().Form1->Trace.NbTrace = choix.rays;
    fenetres().Form1->VitTrace->setValue(fenetres().Form1->VitTrace->maximum());
    if (graphe)
        fenetres().Form1->legraphe->trigger();
    fenetres().Form1->TraceRais();
    return fenetres().Form1->BitmapCopie();
}

// The same full tracing as the main window's picture, then the hodochrone.
QImage rendHodochrone(const cli::ModeleChoisi& choix)
{
    rendPrincipale(choix, false);
    fenetres().FHodochrone->show();
    return fenetres().FHodochrone->BitmapCopie();
}

QImage rendMoho(const moho::EntreesMoho& e)
{
    fenetres().FMoho->show();
    fenetres().FMoho->ProfFoyer->setValue(e.ProfFoyer);
    fenetres().FMoho->DistSismo->setValue(e.DistSismo);
    fenetres().FMoho->CelerManteau->setValeur(e.CelerManteau);
    if (e.ModeTA) {
        fenetres().FMoho->TA->setChecked(true);
        fenetres().FMoho->TAClick();
        fenetres().FMoho->TOD->setValeur(e.TOD);
        fenetres().FMoho->TOR->setValeur(e.TOR);
    } else {
        fenetres().FMoho->deltat->setValeur(e.deltat);
        fenetres().FMoho->CelerCroute->setValeur(e.CelerCroute);
    }
    fenetres().FMoho->VitTrace->setValue(1000);
    fenetres().FMoho->OKClick();
    return fenetres().FMoho->BitmapCopie();
}

QImage rendLvz(const int reglages[4])
{
    fenetres().FormDetSurf->show();
    fenetres().FormDetSurf->deltaV->setValue(reglages[0]);
    fenetres().FormDetSurf->Prof->setValue(reglages[1]);
    fenetres().FormDetSurf->Proffoyer->setValue(reglages[2]);
    fenetres().FormDetSurf->NombreTraces->setValue(reglages[3]);
    fenetres().FormDetSurf->PretATracer = true;
    fenetres().FormDetSurf->BTracerClick();
    return fenetres().FormDetSurf->BitmapCopie();
}

} // namespace

int commandeRender(int argc, char* argv[])
{
    if (argc < 2)
        return usage();
    const std::string fenetre = argv[1];
    if (fenetre == "sismogrammes")
        return commandeRenderSismogrammes(argc - 1, argv + 1);
    std::set<std::string> avecValeur;
    if (fenetre == "main" || fenetre == "hodochrone")
        avecValeur = cli::kOptionsTraveltimes;
    else if (fenetre == "moho")
        avecValeur = cli::kOptionsMoho;
    else if (fenetre == "lvz")
        avecValeur = cli::kOptionsLvz;
    else
        return usage();
    avecValeur.insert("--out");
    const std::set<std::string> drapeaux =
        fenetre == "main" ? std::set<std::string>{"--graph"} : std::set<std::string>{};
    const auto options = cli::litOptions(argc - 1, argv + 1, avecValeur, drapeaux);
    if (!options)
        return usage();
    const auto sortie = options->get("--out");
    if (!sortie || sortie->size() < 5 || sortie->compare(sortie->size() - 4, 4, ".png") != 0)
        return usage();

    cli::ModeleChoisi choix;
    moho::EntreesMoho entrees;
    int reglages[4] = {};
    int code = cli::kOk;
    if (fenetre == "main" || fenetre == "hodochrone")
        code = cli::litModeleEtRais(*options, choix);
    else if (fenetre == "moho")
        code = cli::litEntreesMoho(*options, entrees);
    else
        code = cli::litReglagesLvz(*options, reglages);
    if (code != cli::kOk)
        return code;

    qputenv("QT_QPA_PLATFORM", "offscreen");
    int qargc = 1;
    char* qargv[] = {argv[0], nullptr};
    QApplication app(qargc, qargv);
    nettoieEtatAvx();
    // A picture saved to a file has no one watching it grow.
    Cadence::sansAttente(true);
    prepareApplication(app);
    creerFenetres();
    // The windows' error boxes become messages on stderr and a refusal.
    bool refuse = false;
    setErreurHook([&refuse](const QString& message) {
        std::fprintf(stderr, "%s\n", message.toUtf8().constData());
        refuse = true;
    });

    QImage image;
    if (fenetre == "main")
        image = rendPrincipale(choix, options->has("--graph"));
    else if (fenetre == "hodochrone")
        image = rendHodochrone(choix);
    else if (fenetre == "moho")
        image = rendMoho(entrees);
    else
        image = rendLvz(reglages);

    if (!refuse && !image.save(QString::fromLocal8Bit(sortie->c_str()), "PNG")) {
        std::fprintf(stderr, "Impossible d'écrire le fichier « %s ».\n", sortie->c_str());
        refuse = true;
    }
    setErreurHook({});
    detruireFenetres();
    return refuse ? cli::kRefuse : cli::kOk;
}
