// The main window's side of the lesson's other windows: the model in use that
// it hands to the lesson, the hodochrone's and the records' menu items, and the
// travel-time export.

#include "ui/main/form1.h"
#include "core/lecon/lecon.h"
#include "ui/widgets/fenetres.h"
#include "ui/widgets/window.h"
#include "core/globe/courbeexacte.h"
#include "ui/hodochrone/fhodochrone.h"
#include "ui/sismogrammes/fsismogrammes.h"
#include "ui/localisation/flocalisation.h"
#include "ui/output/dialoguesortie.h"
#include "core/globe/phases.h"
#include "core/model/modeleterre.h"

#include <QAction>
#include <QFileInfo>

using namespace vellaro;

ModeleExact TForm1::modeleEnUsage() const
{
    ModeleExact modele = modeleExactCourant();
    // A row of the table carries P only; its S table, sampled at the same
    // depths, gives the S curves that the S fan is traced beside.
    const TableV* s = tableSCourante();
    if (s && !modeleAOndesS(modele) && modele.points.size() == s->size())
        modele = modeleDepuisTable(V[static_cast<std::size_t>(Modele)], s);
    return modele;
}

QString TForm1::nomModeleEnUsage() const
{
    if (Modele == 0)
        return QStringLiteral("modèle usuel");
    if (NomModeleEntre.isEmpty())
        return QStringLiteral("modèle entré");
    // A shipped Earth model by the name its menu gives it, any other file by its name.
    for (const auto& [nom, fichier] : kModelesTerreLivres)
        if (QFileInfo(QString::fromLatin1(fichier)).fileName() == NomModeleEntre)
            return QString::fromLatin1(nom);
    return NomModeleEntre;
}

void TForm1::publieModele()
{
    const TableV* s = tableSCourante();
    LeconEnCours.fixeModele({modeleEnUsage(), nomModeleEnUsage(), V[static_cast<std::size_t>(Modele)],
                             s ? std::optional<TableV>(*s) : std::nullopt});
}

void TForm1::AfHodochroneClick()
{
    TFHodochrone* f = fenetres().FHodochrone;
    basculeFenetre(f, AfHodochrone, [this, f] { f->placeLaPremiereFois(frameGeometry()); });
}

void TForm1::basculeFenetre(QWidget* fenetre, QAction* item, const std::function<void()>& place)
{
    // The window's own show and hide events keep the check mark in step. A
    // window that is open but minimised comes back rather than closing; one
    // that refuses to close (picks not exported yet) keeps its mark.
    if (fenetre->isVisible() && !(fenetre->windowState() & Qt::WindowMinimized)) {
        item->setChecked(!fenetre->close());
        return;
    }
    publieModele();
    if (place)
        place();
    metDevant(fenetre);
    // The click has unticked the item; a window that was only minimised sends
    // no show event to tick it again.
    item->setChecked(true);
}

void TForm1::ExporterTempsClick()
{
    publieModele();
    exporteTemps(this, fenetres().FHodochrone->csv());
}

void TForm1::AfSismogrammesClick()
{
    basculeFenetre(fenetres().FSismogrammes, AfSismogrammes);
}

void TForm1::AfLocalisationClick()
{
    TFLocalisation* f = fenetres().FLocalisation;
    basculeFenetre(f, AfLocalisation, [this, f] { f->placeLaPremiereFois(frameGeometry()); });
}

void TForm1::OuvrirSismogrammesClick()
{
    publieModele();
    fenetres().FSismogrammes->MOuvrirClick();
}

void TForm1::OuvrirExempleClick(int indice)
{
    publieModele();
    fenetres().FSismogrammes->ChargeExemple(indice);
}
