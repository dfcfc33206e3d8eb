// The main window's ray fan: the tracing loop, its controls and the travel-time table.

#include "app/errorbox.h"
#include "app/form1.h"
#include "globe/faisceau.h"
#include "raster/traceur.h"
#include "raster/rounding.h"

#include <QCoreApplication>
#include <QLabel>
#include <QPushButton>
#include <QScrollBar>
#include <QSpinBox>

using namespace vellaro;

// Draws the fan in passes: each turn of the outer loop visits every ray once, until faisceau
// reports the end. The loop lets events run, so PretATracer bars a second tracing started by a
// click meanwhile. Each exit after that guard must call pret(), or the scroll bar stays disabled
// and no further tracing can start.
void TForm1::TraceRais()
{
    if (!PretATracer)
        return;
    PretATracer = false;
    ScrollBar1->setEnabled(false);
    auto pret = [this] {
        PretATracer = true;
        ScrollBar1->setEnabled(true);
    };
    QCoreApplication::processEvents();
    // The events just handled may have set Fermeture.
    if (Fermeture)
        return pret();

    DR = 5;
    // An exact zero at index 250 of table 1 sends the tracing back to table 0.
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
    SegmentRai s;
    while (!faisceau.termine()) {
        for (int i = 0; i < NbTrace; ++i) {
            if (faisceau.visite(i, V[static_cast<std::size_t>(Modele)], s))
                traceur.ligne(s.x1, s.y1, s.x2, s.y2, 0xFFFF0000, true);
            // CCycle counts visits across rays and passes, so a repaint can fall in mid-pass.
            if (++CCycle >= NbCycles) {
                globe->repaintNow(traceur.prendZoneModifiee());
                QCoreApplication::processEvents();
                if (Fermeture)
                    return pret();
                CCycle = 0;
            }
        }
    }
    globe->update();

    ClasseRais(faisceau.Angle, faisceau.tempsClasses());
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

void TForm1::ScrollBar1Change()
{
    // The count is odd by construction: position 10 gives 21 rays.
    NbTrace = 2 * ScrollBar1->value() + 1;
    LNbTraces->setText(QStringLiteral("Nombre de tracés : %1").arg(NbTrace));
    LNbTraces->adjustSize();
    BRetracer->show();
}

void TForm1::BRetracerClick()
{
    // Tested before the button is hidden, so a click during a tracing leaves it available for
    // later.
    if (!PretATracer)
        return;
    BRetracer->hide();
    VitTraceChange();
    QCoreApplication::processEvents();
    TraceRais();
}

void TForm1::VitTraceChange()
{
    // With 21 rays and the control at 3, 2.1 rounds to 2 and the globe is repainted every 6
    // visits.
    NbCycles = VitTrace->value() * roundEven(NbTrace / 10.0);
}
