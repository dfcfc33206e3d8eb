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
    if (!PretATracer)
        return;
    PretATracer = false;
    ArretDemande = false;
    ScrollBar1->setEnabled(false);
    MArreter->setEnabled(true);
    auto pret = [this] {
        PretATracer = true;
        ScrollBar1->setEnabled(true);
        MArreter->setEnabled(false);
    };
    laisseCourirEvenements();
    if (Fermeture || ArretDemande)
        return pret();

    DR = 5;
    if (Modele == 1 && V[1][250] == 0.0) {
        Modele = 0;
        MarqueModele();
        if (!graphe->isHidden())
            RetraceModele();
    }
    if (!tableTracable(V[static_cast<std::size_t>(Modele)])) {
        afficheErreur(this, QStringLiteral("Le modèle contient une célérité impossible "
                                           "(nulle, négative ou non définie) : les rais ne "
                                           "peuvent pas être tracés."));
        return pret();
    }

    Ech = static_cast<double>(Rayon_Sphere) / RT;
    FaisceauRais faisceau(NbTrace, Z0, A0, RT, DR, V[static_cast<std::size_t>(Modele)][0],
                          {Rayon_Sphere, XCentreC, YCentreC, Ech});
    TraceSphere();
    ZoneOmbre();

    int CCycle = 0;
    TraceurLignes traceur(globe->bitmap());
    Cadence cadence;
    while (!faisceau.termine()) {
        traceur.trace(faisceau.avance(V[static_cast<std::size_t>(Modele)]));
        if (++CCycle >= NbCycles) {
            // One repaint per display frame at most: NbCycles then sets
            // how much wave travel each frame shows.
            cadence.attendImage(globe->isVisible());
            globe->repaintNow(traceur.prendZoneModifiee());
            laisseCourirEvenements();
            if (Fermeture)
                return pret();
            if (ArretDemande)
                break;
            CCycle = 0;
        }
    }
    globe->update();

    // A stopped tracing classifies only the rays that reached the surface.
    std::vector<double> temps = faisceau.tempsClasses();
    for (int i = 0; i < NbTrace; ++i)
        if (!faisceau.FinTrac[static_cast<std::size_t>(i)])
            temps[static_cast<std::size_t>(i)] = std::numeric_limits<double>::quiet_NaN();
    ClasseRais(faisceau.Angle, temps);
    MajHodochrone(true);
    pret();
}

void TForm1::ClasseRais(std::vector<double> AG, std::vector<double> B)
{
    TempsParc = classeRais(AG, B, NbTrace, A0);
    FlgRTr = true;
}

void TForm1::RaisClick()
{
    TraceRais();
}

void TForm1::MArreterClick()
{
    if (!PretATracer)
        ArretDemande = true;
}

void TForm1::ScrollBar1Change()
{
    NbTrace = 2 * ScrollBar1->value() + 1;
    LNbTraces->setText(QStringLiteral("Nombre de tracés : %1").arg(NbTrace));
    LNbTraces->adjustSize();
    BRetracer->show();
}

void TForm1::BRetracerClick()
{
    if (!PretATracer)
        return;
    BRetracer->hide();
    VitTraceChange();
    laisseCourirEvenements();
    TraceRais();
}

void TForm1::VitTraceChange()
{
    NbCycles = VitTrace->value() * roundEven(NbTrace / 10.0);
}
