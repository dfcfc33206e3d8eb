// The main window's ray fan: the tracing loop, its controls and the travel-time table.

#include "ui/widgets/errorbox.h"
#include "ui/main/form1.h"
#include "core/globe/faisceaurais.h"
#include "ui/widgets/cadence.h"
#include "core/raster/traceur.h"
#include "core/raster/rounding.h"

#include <QLabel>
#include <QPushButton>
#include <QScrollBar>
#include <QSpinBox>
#include <limits>

using namespace vellaro;

void TForm1::TraceRais()
{
    if (!Trace.PretATracer)
        return;
    Trace.PretATracer = false;
    Trace.ArretDemande = false;
    ScrollBar1->setEnabled(false);
    MArreter->setEnabled(true);
    auto pret = [this] {
        Trace.PretATracer = true;
        ScrollBar1->setEnabled(true);
        MArreter->setEnabled(false);
    };
    laisseCourirEvenements();
    if (Fermeture || Trace.ArretDemande)
        return pret();

    Trace.DR = kDR;
    if (const int ligne = ligneTracee(Modele, V[1]); ligne != Modele) {
        Modele = ligne;
        MarqueModele();
        if (!graphe->isHidden())
            RetraceModele();
    }
    if (!tableTracable(V[static_cast<std::size_t>(Modele)])) {
        afficheErreur(this, QString::fromUtf8(kMessageCeleriteImpossible));
        return pret();
    }

    Section.Ech = static_cast<double>(Section.Rayon_Sphere) / Section.RT;
    FaisceauRais faisceau(Trace.NbTrace, Trace.Z0, Trace.A0, Section.RT, Trace.DR,
                          V[static_cast<std::size_t>(Modele)][0], Section);
    TraceSphere();
    ZoneOmbre();

    TraceurLignes traceur(globe->bitmap());
    const bool fin = DerouleFaisceau(faisceau, [this]() -> const TableV& {
        return V[static_cast<std::size_t>(Modele)];
    }, traceur);
    if (!fin && Fermeture)
        return pret();
    globe->update();

    // A stopped tracing classifies only the rays that reached the surface.
    std::vector<double> temps = faisceau.tempsClasses();
    for (int i = 0; i < Trace.NbTrace; ++i)
        if (!faisceau.FinTrac[static_cast<std::size_t>(i)])
            temps[static_cast<std::size_t>(i)] = std::numeric_limits<double>::quiet_NaN();
    ClasseRais(faisceau.Angle, temps);
    MajHodochrone(true);
    pret();
}

bool TForm1::DerouleFaisceau(FaisceauRais& faisceau, const std::function<const TableV&()>& table,
                             TraceurLignes& traceur)
{
    DessinCadence dessin;
    // NbCycles visits per display frame: the speed box sets the wave travel
    // each frame shows, and the clock, not the repaints, sets the duration.
    dessin.parImage = [this] { return std::int64_t(Trace.NbCycles); };
    dessin.visite = [&] {
        // The table is read at every step: a model command during the tracing
        // applies to the remaining steps.
        if (!faisceau.termine())
            traceur.trace(faisceau.avance(table()));
        return !faisceau.termine();
    };
    dessin.repeint = [&] { globe->repaintNow(traceur.prendZoneModifiee()); };
    dessin.arret = [this] { return Fermeture || Trace.ArretDemande; };
    dessin.visible = [this] { return globe->isVisible(); };
    return dessineCadence(dessin);
}

void TForm1::ClasseRais(std::vector<double> AG, std::vector<double> B)
{
    Trace.TempsParc = tempsParDistance(AG, B, Trace.NbTrace, Trace.A0);
    Trace.FlgRTr = true;
}

void TForm1::RaisClick()
{
    TraceRais();
}

void TForm1::MArreterClick()
{
    if (!Trace.PretATracer)
        Trace.ArretDemande = true;
}

void TForm1::ScrollBar1Change()
{
    Trace.NbTrace = 2 * ScrollBar1->value() + 1;
    LNbTraces->setText(QStringLiteral("Nombre de tracés : %1").arg(Trace.NbTrace));
    LNbTraces->adjustSize();
    BRetracer->show();
}

void TForm1::BRetracerClick()
{
    if (!Trace.PretATracer)
        return;
    BRetracer->hide();
    VitTraceChange();
    laisseCourirEvenements();
    TraceRais();
}

void TForm1::VitTraceChange()
{
    Trace.NbCycles = VitTrace->value() * roundEven(Trace.NbTrace / 10.0);
}
