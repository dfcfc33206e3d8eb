// The main window's ray fan: the tracing loop, its controls and the travel-time table.

#include "ui/widgets/errorbox.h"
#include "ui/main/form1.h"
#include "core/lecon/lecon.h"
#include "core/globe/faisceaurais.h"
#include "core/globe/section.h"
#include "ui/widgets/cadence.h"
#include "core/raster/traceur.h"
#include "core/raster/rounding.h"

#include <QLabel>
#include <QPushButton>
#include <QScrollBar>
#include <QSpinBox>
#include <limits>

using namespace vellaro;

void TForm1::TraceRais(Onde onde)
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
        if (EchelleEnAttente)
            redessineAEchelle();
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
    // S rays run through a copy: a model changed meanwhile may have no S table.
    TableV tableS{};
    if (onde == Onde::S) {
        const TableV* s = tableSCourante();
        if (!s) {
            afficheErreur(this, QStringLiteral("Ce modèle ne donne pas de célérité des ondes S."));
            return pret();
        }
        if (!tableTracable(*s, Onde::S)) {
            afficheErreur(this, QString::fromUtf8(kMessageCeleriteImpossible));
            return pret();
        }
        tableS = *s;
    }
    const std::function<const TableV&()> table = [this, onde, &tableS]() -> const TableV& {
        return onde == Onde::S ? tableS : V[static_cast<std::size_t>(Modele)];
    };

    Section.Ech = static_cast<double>(Section.Rayon_Sphere) / Section.RT;
    FaisceauRais faisceau(Trace.NbTrace, Trace.Z0, Trace.A0, Section.RT, Trace.DR, table()[0],
                          Section, onde == Onde::S ? kCouleurOndeS : kCouleurOndeP);
    // An S fan joins the P fan of the same model and rays; anything else
    // starts from the empty section.
    const bool surFaisceauP = onde == Onde::S && !OndesS.RecetteP.empty()
                              && OndesS.LigneImageP == V[static_cast<std::size_t>(Modele)]
                              && OndesS.NbTraceImageP == Trace.NbTrace;
    if (surFaisceauP) {
        RecetteGlobe = OndesS.RecetteP;
        globe->bitmap() = imageGlobe(globe->echelle());
        ajouteEtapeGlobe([](QImage& b) { dessineLegendeOndes(b); });
    } else {
        TraceSphere();
        ZoneOmbre();
    }
    if (onde == Onde::P) {
        OndesS.FlgRTr = false;
        OndesS.RecetteP.clear();
    }

    // The rays are kept as they are drawn, to be drawn again at another scale.
    auto rais = std::make_shared<std::vector<SegmentGlobe>>();
    ajouteEtapeGlobe([rais](QImage& b) {
        TraceurLignes t(b);
        for (const SegmentGlobe& s : *rais)
            t.ligne(s.x1, s.y1, s.x2, s.y2, s.couleur, true);
    });
    TraceurLignes traceur(globe->bitmap());
    RaisEnregistres = rais.get();
    const bool fin = DerouleFaisceau(faisceau, table, traceur);
    RaisEnregistres = nullptr;
    if (!fin && Fermeture)
        return pret();
    globe->update();

    // A stopped tracing classifies only the rays that reached the surface.
    std::vector<double> temps = faisceau.tempsClasses();
    for (int i = 0; i < Trace.NbTrace; ++i)
        if (!faisceau.FinTrac[static_cast<std::size_t>(i)])
            temps[static_cast<std::size_t>(i)] = std::numeric_limits<double>::quiet_NaN();
    if (onde == Onde::S) {
        OndesS.TempsParc = tempsParDistance(faisceau.Angle, temps, Trace.NbTrace, Trace.A0);
        OndesS.FlgRTr = true;
        // A stopped fan has not yet shown where its rays cannot go.
        if (fin)
            ajouteEtapeGlobe([g = static_cast<const SectionGeometrie&>(Section), A0 = Trace.A0,
                              zones = zonesOmbre(faisceau, Trace.A0)](QImage& b) {
                dessineOmbreTracee(b, g, A0, zones, kCouleurOndeS);
            });
        pret();
        publieModele();
        LeconEnCours.fixeTrace(Onde::S, OndesS.TempsParc, Trace.NbTrace);
        return;
    }
    OndesS.RecetteP = RecetteGlobe;
    OndesS.LigneImageP = V[static_cast<std::size_t>(Modele)];
    OndesS.NbTraceImageP = Trace.NbTrace;
    ClasseRais(faisceau.Angle, temps);
    publieModele();
    pret();
    LeconEnCours.fixeTrace(Onde::P, Trace.TempsParc, Trace.NbTrace);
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
        if (!faisceau.termine()) {
            const Visite visite = faisceau.avance(table());
            traceur.trace(visite);
            if (RaisEnregistres)
                for (const Segment& s : visite)
                    RaisEnregistres->push_back({static_cast<int>(s.x1), static_cast<int>(s.y1),
                                                static_cast<int>(s.x2), static_cast<int>(s.y2),
                                                s.couleur});
        }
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

void TForm1::PrepareTrace(const TableV& entre, const std::optional<TableV>& entreS, int modele, int nbRais)
{
    V[1] = entre;
    fixeTableS1(entreS);
    Modele = modele;
    Trace.NbTrace = nbRais;
    publieModele();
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
