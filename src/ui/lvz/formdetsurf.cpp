// The LVZ window's procedures: profile, surface view, ray fan and read-out.

#include "ui/lvz/formdetsurf.h"

#include "ui/widgets/fenetres.h"
#include "ui/info/info_b.h"
#include "core/lvz/faisceaulvz.h"
#include "core/lvz/profil.h"
#include "core/raster/draw.h"
#include "core/raster/traceur.h"
#include "ui/output/instantane_fenetre.h"
#include "ui/output/sortie.h"
#include "ui/widgets/cadence.h"
#include "ui/widgets/window.h"
#include "core/texte/formatnombre.h"

#include <QShortcut>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QScrollBar>

using namespace vellaro;

// Draws the window from its four scroll bars: CalculeV rebuilds the velocity table, TraceGlobe
// redraws the view without rays and unpacks its geometry into members, and TraceRais does both
// before running the fan on top. The pointer read-out and the redraws at another scale rebuild the
// geometry from those members, so TraceGlobe has to run first, as it does here. DernierTrace keeps
// the inputs of the last fan and the number of steps it made, from which surfaceA redraws it.
// Events still run during a trace; EnCours tells the other methods to leave the bitmap alone until
// it ends.
void TFormDetSurf::FormCreate()
{
    PretATracer = true;
    RT = kRTLvz;
    CalculeV();
    TraceGlobe();
    auto* echap = new QShortcut(QKeySequence(Qt::Key_Escape), this);
    connect(echap, &QShortcut::activated, this, &TFormDetSurf::ArreteTrace);
}

// Moving a bar does not call this: the profile follows the bars only when the next trace starts.
// The deltaV bar is passed raw, in hundredths of the km/s that deltaVChange shows.
void TFormDetSurf::CalculeV()
{
    ProfMax = kProfMaxLvz;
    V = calculeProfilLvz(deltaV->value(), Prof->value());
    // At the screen's resolution, as the surface view.
    VarieVit->bitmap() = profilA(VarieVit->echelle());
    VarieVit->repaintNow();
}

void TFormDetSurf::TraceGlobe()
{
    // The geometry is worked out in designed pixels, whatever the window's size; the scale comes
    // in only when the bitmap is drawn.
    const QSize taille = Echelle.dessin(SurfGlobe).size();
    const GeometrieLvz g = calculeGeometrieLvz(taille.width(), taille.height());
    MargeGG = g.MargeGG;
    LargG = g.LargG;
    Zoom = g.Zoom;
    Ang2 = g.Ang2;
    XCentreC = g.XCentreC;
    YCentreC = g.YCentreC;
    R2 = g.R2;
    traceGlobeLvz(SurfGlobe->bitmap(), g, SurfGlobe->echelle());
    // The fresh picture holds no rays, so surfaceA must not replay the previous fan onto it.
    TraceFaitValide = false;
    SurfGlobe->repaintNow();
}

// Reassembles what TraceGlobe unpacked, with the size taken from the bitmap now in the view.
GeometrieLvz TFormDetSurf::geometrie() const
{
    GeometrieLvz g;
    const QSize taille = tailleDessin(SurfGlobe->bitmap());
    g.Largeur = taille.width();
    g.Hauteur = taille.height();
    g.MargeGG = MargeGG;
    g.LargG = LargG;
    g.Zoom = Zoom;
    g.Ang2 = Ang2;
    g.XCentreC = XCentreC;
    g.YCentreC = YCentreC;
    g.R2 = R2;
    return g;
}

void TFormDetSurf::TraceRais()
{
    // A click during a trace is ignored until it ends, even when the main
    // window's "LVZ" item has set PretATracer again: a nested trace would
    // clear the picture under the running one.
    if (!PretATracer || EnCours)
        return;
    PretATracer = false;
    // Set before events are let through: a second click handled there stops at the guard above,
    // and an Escape is accepted by ArreteTrace.
    EnCours = true;
    // Cleared before the events run, not after, or an Escape pressed during them would be lost.
    ArretDemande = false;
    laisseCourirEvenements();
    bool arret = programmeEnFermeture() || ArretDemande;

    if (!arret) {
        CalculeV();
        TraceGlobe();
        NbTrace = NombreTraces->value();
        FaisceauLvz faisceau(V, geometrie(), Proffoyer->value(), NbTrace);
        Ech = faisceau.Ech;
        A0 = faisceau.A0;
        Z0 = faisceau.Z0;
        // Stores its own copy of the profile and restarts with no steps and no focus symbol, as
        // the fields left out take their defaults.
        DernierTrace = {V, Proffoyer->value(), NbTrace};
        TraceFaitValide = true;

        {
            TraceurLignes traceur(SurfGlobe->bitmap());
            DessinCadence dessin;
            // One pass per display frame: the wavefront advances one second
            // of travel per frame, whatever the processor.
            dessin.parImage = [this] { return std::int64_t(NbTrace); };
            dessin.visite = [&] {
                if (!faisceau.termine()) {
                    traceur.trace(faisceau.avance());
                    // Counted with each advance, so that a stopped fan replays to exactly the same
                    // point: after 250 steps, surfaceA makes 250.
                    ++DernierTrace.visites;
                }
                return !faisceau.termine();
            };
            dessin.repeint = [&] { SurfGlobe->repaintNow(traceur.prendZoneModifiee()); };
            // Closing the main window ends the program: stop drawing at once.
            dessin.arret = [this] { return programmeEnFermeture() || ArretDemande; };
            dessin.visible = [this] { return SurfGlobe->isVisible(); };
            arret = !dessineCadence(dessin);
        }
        // The symbol goes on top of the rays once the tracer is gone, and only for a fan that ran
        // to its end.
        if (!arret) {
            traceSymboleFoyer(SurfGlobe->bitmap(), faisceau.Foyer);
            DernierTrace.symbole = true;
            SurfGlobe->repaintNow();
        }
    }
    // Cleared before the waiting rescale below, which would otherwise see a running trace and
    // postpone itself again.
    EnCours = false;
    PretATracer = true;
    if (EchelleEnAttente)
        redessineAEchelle();
}

void TFormDetSurf::redessineAEchelle()
{
    SurfGlobe->setFacteur(Echelle.facteur());
    VarieVit->setFacteur(Echelle.facteur());
    if (EnCours) {
        // Meanwhile the views resample their pictures.
        EchelleEnAttente = true;
        return;
    }
    EchelleEnAttente = false;
    SurfGlobe->redessineAEchelle([this](double e) { return surfaceA(e); });
    VarieVit->redessineAEchelle([this](double e) { return profilA(e); });
}

void TFormDetSurf::Ouvre()
{
    metDevant(this);
    PretATracer = true;
}

// Only raises a flag, which the running trace reads between its drawing passes; with no trace
// running, Escape does nothing here.
void TFormDetSurf::ArreteTrace()
{
    if (EnCours)
        ArretDemande = true;
}

void TFormDetSurf::CalculeAngleDistProf(int X, int Y, float& AngleDeg,
                                        std::int32_t& DisteSouris,
                                        std::int32_t& ProfSouris) const
{
    const LectureSouris l = litSurfaceLvz(geometrie(), X, Y);
    AngleDeg = l.AngleDeg;
    DisteSouris = l.DisteSouris;
    ProfSouris = l.ProfSouris;
}

void TFormDetSurf::BTracerClick()
{
    TraceRais();
}

// A bar value of 150 reads as 1.50, with the locale's decimal separator.
void TFormDetSurf::deltaVChange()
{
    LDeltaV->setText(formatDecimales(deltaV->value() / 100.0, 2));
}

void TFormDetSurf::ProfChange()
{
    LProf->setText(QString::number(Prof->value()));
}

void TFormDetSurf::ProffoyerChange()
{
    LProffoyer->setText(QString::number(Proffoyer->value()));
}

void TFormDetSurf::NombreTracesChange()
{
    LNbTraces->setText(QString::number(NombreTraces->value()));
}

// X and Y are in designed pixels, like MargeGG, whatever the window's factor.
void TFormDetSurf::SurfGlobeMouseMove(Qt::MouseButtons, int X, int Y)
{
    if (X < MargeGG) {
        EtiquetteMobile->hide();
        return;
    }
    float AngleDeg = 0;
    std::int32_t DisteSouris = 0;
    std::int32_t ProfSouris = 0;
    CalculeAngleDistProf(X, Y, AngleDeg, DisteSouris, ProfSouris);
    // The depth doubles as a code: -1 hides the label, 0 shows the distance instead, and other
    // values are shown as a depth.
    if (ProfSouris == -1) {
        EtiquetteMobile->hide();
        return;
    }
    const QRect vue = Echelle.dessin(SurfGlobe);
    // Placed 20 pixels right of the pointer: with the view at (0, 0), a pointer at (300, 120) puts
    // the label at (320, 120).
    Echelle.deplace(EtiquetteMobile, QPoint(vue.x() + X + 20, vue.y() + Y));
    QString texte = QStringLiteral("Angle : ") + formatDecimales(AngleDeg, 2)
                    + QStringLiteral(" °\n");
    if (ProfSouris == 0)
        texte += QStringLiteral("Distance : %1 km").arg(DisteSouris);
    else
        texte += QStringLiteral("Profondeur : %1 km").arg(ProfSouris);
    EtiquetteMobile->setText(texte);
    EtiquetteMobile->show();
}

void TFormDetSurf::SurfGlobeMouseLeave()
{
    EtiquetteMobile->hide();
}

// Draws into a new image and leaves the view's bitmap as it is. Called during a trace, it gives
// the rays drawn so far.
QImage TFormDetSurf::surfaceA(double echelle) const
{
    const GeometrieLvz g = geometrie();
    QImage bitmap;
    traceGlobeLvz(bitmap, g, echelle);
    if (!TraceFaitValide)
        return bitmap;
    const TraceFait& t = DernierTrace;
    // Uses the profile, focus depth and ray count stored at the start of the trace, not the bars,
    // which may have moved since.
    FaisceauLvz faisceau(t.V, g, t.ProfFoyer, t.NbTrace);
    {
        TraceurLignes traceur(bitmap);
        for (std::int64_t i = 0; i < t.visites; ++i)
            traceur.trace(faisceau.avance());
    }
    if (t.symbole)
        traceSymboleFoyer(bitmap, faisceau.Foyer);
    return bitmap;
}

QImage TFormDetSurf::profilA(double echelle) const
{
    QImage profil;
    const QSize taille = Echelle.dessin(VarieVit).size();
    traceProfilLvz(profil, taille.width(), taille.height(), V, echelle);
    return profil;
}

// When both views already have the requested pixel ratio their bitmaps are used as they stand;
// otherwise both pictures are redrawn at that ratio and handed over in place of the views' own.
QImage TFormDetSurf::BitmapCopie(double echelle)
{
    const vellaro::AuDessin dessin(Echelle, {SurfGlobe, VarieVit});
    if (SurfGlobe->bitmap().devicePixelRatio() == echelle
        && VarieVit->bitmap().devicePixelRatio() == echelle)
        return vellaro::instantaneZoneClient(Client, 1200, 410, echelle);
    return vellaro::instantaneZoneClient(Client, 1200, 410, echelle,
                                         {{SurfGlobe, surfaceA(echelle)}, {VarieVit, profilA(echelle)}});
}

