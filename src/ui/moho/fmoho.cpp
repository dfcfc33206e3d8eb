// The Moho window's procedures: calculation, animated section and output.

#include "ui/moho/fmoho.h"

#include "ui/widgets/boitedecimale.h"
#include "ui/widgets/cadence.h"
#include "ui/widgets/errorbox.h"
#include "ui/widgets/fenetres.h"
#include "ui/widgets/imageview.h"
#include "ui/widgets/panel.h"
#include "ui/widgets/window.h"
#include "ui/info/info_b.h"
#include "core/moho/animationmoho.h"
#include "core/moho/calculmoho.h"
#include "core/raster/draw.h"
#include "core/raster/peintresegments.h"
#include "ui/output/instantane_fenetre.h"
#include "ui/output/itemscommuns.h"
#include "ui/output/sortie.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QShortcut>
#include <QSpinBox>
#include <algorithm>
#include <climits>

namespace moho = vellaro::moho;

// Turns the window's entries into a Moho depth and animates the direct and reflected rays on the
// section. OKClick reads the boxes, has calculeMoho compute, stores the results in the fields and
// calls TraceRais, which runs the whole animation before it returns while the window still answers
// clicks and resizes. TraceRais counts its steps in DernierTrace, and coupeA replays that count to
// draw the same section at another scale. ArretDemande and EchelleEnAttente hold requests made
// during the animation until it can act on them. FormCreate needs the controls, above all coupe,
// to exist already.
void TFMoho::FormCreate()
{
    // At the screen's resolution, so that a HiDPI screen shows sharp rays.
    const QSize taille = Echelle.dessin(coupe).size();
    coupe->setBitmap(
        vellaro::makeBitmap(taille.width(), taille.height(), 0xFF000000, coupe->echelle()));
    Niv0 = 20;
    // The designed section is 200 high, so NivM starts at 180; TraceRais later replaces it with
    // the level computed from the depth. TraceFond reads both levels, so they are set before it.
    NivM = vellaro::tailleDessin(coupe->bitmap()).height() - Niv0;
    TraceFond();
    NbTrace = 20;
    NbCycles = 1;
    Libre = true;
    // Escape stops a running animation as the button does, at once (a button's
    // own shortcut would click it only after its animation delay).
    auto* echap = new QShortcut(QKeySequence(Qt::Key_Escape), this);
    connect(echap, &QShortcut::activated, this, [this] {
        if (!Stop->isHidden())
            StopClick();
    });
}

void TFMoho::TraceFond()
{
    moho::traceFondMoho(coupe->bitmap(), Niv0, NivM);
    coupe->update();
}

void TFMoho::DecaClick()
{
    // The mode is passed as a constant, not read from the box, so clicking a box that is already
    // ticked leaves it ticked: the pair behaves like radio buttons.
    choisitMode(false);
}

void TFMoho::TAClick()
{
    choisitMode(true);
}

void TFMoho::choisitMode(bool modeTA)
{
    // Ticking a box from here would fire its own handler: Libre keeps it idle.
    if (!Libre)
        return;
    Libre = false;
    Deca->setChecked(!modeTA);
    TA->setChecked(modeTA);
    vellaro::colorieSaisie(deltat, !modeTA);
    vellaro::colorieSaisie(CelerCroute, !modeTA);
    vellaro::colorieSaisie(TOD, modeTA);
    vellaro::colorieSaisie(TOR, modeTA);
    Libre = true;
}

void TFMoho::OKClick()
{
    // Hidden again for the new run: TraceRais shows each notice once, when its wave arrives, and
    // tests isHidden to know whether it already has.
    PArrivee->hide();
    PArriveeR->hide();

    moho::EntreesMoho e;
    e.ModeTA = TA->isChecked();
    e.ProfFoyer = vellaro::valeurEntiere(ProfFoyer, ProfFoyer->minimum());
    e.DistSismo = vellaro::valeurEntiere(DistSismo, DistSismo->minimum());
    e.deltat = deltat->Valeur();
    e.CelerCroute = CelerCroute->Valeur();
    e.CelerManteau = CelerManteau->Valeur();
    e.TOD = TOD->Valeur();
    e.TOR = TOR->Valeur();
    const moho::ResultatMoho r = moho::calculeMoho(e);

    // The computation may return a different delay or crust velocity. The boxes follow before the
    // error test, so the change is visible even when a message comes next.
    if (r.deltat != e.deltat)
        deltat->setValeur(r.deltat);
    if (r.CelerCroute != e.CelerCroute)
        CelerCroute->setValeur(r.CelerCroute);
    // Leaving here keeps the stored fields and the drawn section of the previous calculation.
    if (r.Erreur != moho::ErreurMoho::Aucune) {
        vellaro::afficheErreur(this, moho::messageErreur(r.Erreur));
        return;
    }
    // Stored even if no depth follows, while ProfM and the angles keep their earlier values. The
    // section can still be redrawn then, since coupeA works from the copies in DernierTrace.
    DSismo = r.DSismo;
    DT = r.DT;
    PF = r.PF;
    CC = r.CC;
    CM = r.CM;
    if (!r.Calcule) {
        vellaro::afficheErreur(this, moho::messageSansResultat());
        return;
    }

    ProfM = r.ProfM;
    Angle0 = r.Angle0;
    AngleBut = r.AngleBut;
    LProfMoho->setText(moho::texteProfondeur(ProfM));
    if (!e.ModeTA) {
        TOD->setValeur(r.TOD);
        TOR->setValeur(r.TOR);
    }
    // Read from the boxes, which by now hold the times in both modes: typed in arrival mode, just
    // filled in above in delay mode.
    PArrivee->setText(moho::texteArriveeDirecte(TOD->Valeur()));
    PArriveeR->setText(moho::texteArriveeReflechie(TOR->Valeur()));

    // TraceRais lets events run, so a second click would enter it again in mid-animation. It
    // enables the button itself when it ends.
    OK->setEnabled(false);
    TraceRais();
}

void TFMoho::traceBarres(QPainter& painter) const
{
    if (!BarresEchelle)
        return;
    // The bar positions are in design pixels. The scaling applies to the pen too: at a factor of
    // 1.5 its width of 2 becomes 3.
    painter.scale(Echelle.facteur(), Echelle.facteur());
    QPen stylo(Qt::black);
    stylo.setWidth(2);
    painter.setPen(stylo);
    painter.drawLine(XEH, YEH, XEH + LSE, YEH);
    painter.drawLine(XEV, YEV, XEV, YEV + LSE);
}

void TFMoho::placeEtiquettes(int YF)
{
    // In design pixels, which the window's factor then scales.
    const QRect foyer = Echelle.dessin(LFoyer), croute = Echelle.dessin(PCroute);
    // YF, Niv0 and NivM count from the top of the section; adding haut turns them into positions
    // in the client area, where both labels live.
    const int haut = Echelle.dessin(coupe).y();
    const int hauteurFoyer = foyer.height();
    const int hautFoyer = haut + YF - hauteurFoyer / 2;
    Echelle.deplace(LFoyer, QPoint(foyer.x(), hautFoyer));

    // The crust's box sits in the middle of the crust, unless the focus label is in the way.
    int hautCroute = (NivM - Niv0 - croute.height()) / 2 + haut + Niv0;
    // With levels 20 and 180, haut 192 and a box 40 high, the box would start at 272. A label 13
    // high at YF 80 starts at 266 and, with the gap, ends at 281, so the box must move.
    if (hautFoyer + hauteurFoyer + 2 > hautCroute) {
        const int milieu = (NivM - Niv0) / 2 + haut + Niv0;
        // In that example the middle, 292, lies below the label's top, so the box goes under it,
        // at 281. At YF 120 the label starts at 306 and the box goes above it, at 264.
        hautCroute = milieu > hautFoyer ? hautFoyer + hauteurFoyer + 2
                                        : hautFoyer - croute.height() - 2;
    }
    Echelle.deplace(PCroute, QPoint(croute.x(), hautCroute));
}

namespace {

// Ray slots per display frame. An animation makes about 17,600 slots: one
// slot per frame would crawl for five minutes. The speed box therefore adds
// to a base of 29 slots (about a pass and a third per frame, some 10 s for
// the whole animation), so that every value from 0 to 1000 stays visibly
// different.
int casesParImage(int NbCycles)
{
    constexpr int kBase = 29;
    // A speed of 1 gives 30 slots and 1000 gives 1029; the upper bound keeps the sum within int.
    return std::clamp(NbCycles, 1, INT_MAX - kBase) + kBase;
}

} // namespace

void TFMoho::TraceRais()
{
    // Raised before any event can run: a resize would otherwise redraw the view's bitmap while
    // this method holds a reference to it and paints into it.
    EnTrace = true;
    if (ProfM > 0.0) {
        QImage& bitmap = coupe->bitmap();
        const QSize taille = vellaro::tailleDessin(bitmap);
        const moho::GeometrieMoho g = moho::calculeGeometrieMoho(ProfM, DSismo, PF, taille.width(),
                                                          taille.height(), Niv0, NbTrace);
        // The old record goes before NivM changes, as it belongs to the previous level. A copy
        // requested by an event before the new record exists gets the background alone.
        DernierTrace.reset();
        NivM = g.NivM;
        XSismo = g.XSismo;
        Angle0 = g.Angle0;
        DAngle = g.DAngle;
        TraceFond();

        LEch->setText(g.UnKm ? QStringLiteral("Echelle : 1 km") : QStringLiteral("Echelle : 5 km"));
        LEchV->setText(g.UnKm ? QStringLiteral("1 km") : QStringLiteral("5 km"));
        LSE = g.LSE;
        const QRect ech = Echelle.dessin(LEch), echV = Echelle.dessin(LEchV);
        // A 40-pixel bar above a label 67 wide at x 728 starts at 741. A bar longer than its label
        // gives a negative offset and overhangs it on both sides.
        XEH = (ech.width() - LSE) / 2 + ech.x();
        YEH = ech.y() - 4;
        XEV = echV.x() - 4;
        YEV = (echV.height() - LSE) / 2 + echV.y();
        BarresEchelle = true;
        Client->update();
        vellaro::laisseCourirEvenements();
        LEch->show();
        LEchV->show();
        vellaro::laisseCourirEvenements();

        moho::traceMarquesMoho(bitmap, Niv0, g.YF, XSismo);
        placeEtiquettes(g.YF);

        Stop->show();
        ArretDemande = false;
        moho::AnimationMoho animation(g, Niv0, NbTrace, AngleBut, CC, CM);
        DernierTrace = TraceFait{g, AngleBut, CC, CM};
        vellaro::PeintreSegments peintre(bitmap);
        vellaro::DessinCadence dessin;
        dessin.parImage = [this] { return std::int64_t(casesParImage(NbCycles)); };
        dessin.visite = [&] {
            if (animation.termine())
                return false;
            const vellaro::Visite visite = animation.avance();
            peintre.trace(visite);
            // One count per call of avance, so that coupeA reaches the same state. The record
            // cannot vanish meanwhile: only TraceRais resets it, and OK is disabled.
            ++DernierTrace->visites;
            if (animation.ondeDirecteArrivee() && PArrivee->isHidden())
                PArrivee->show();
            if (animation.ondeReflechieArrivee() && PArriveeR->isHidden())
                PArriveeR->show();
            // Stop takes effect at the end of a pass.
            return !animation.termine() && !(visite.finPasse && ArretDemande);
        };
        dessin.repeint = [&] { coupe->repaintNow(); };
        dessin.arret = [] { return vellaro::programmeEnFermeture(); };
        dessin.visible = [this] { return coupe->isVisible(); };
        vellaro::dessineCadence(dessin);
    }
    OK->setEnabled(true);
    Stop->hide();
    // Must fall before the redraw below, which would otherwise only postpone itself again.
    EnTrace = false;
    if (EchelleEnAttente)
        redessineAEchelle();
    coupe->update();
}

void TFMoho::redessineAEchelle()
{
    coupe->setFacteur(Echelle.facteur());
    Client->update();
    if (EnTrace) {
        // Meanwhile the view resamples the section as it grows.
        EchelleEnAttente = true;
        return;
    }
    EchelleEnAttente = false;
    coupe->redessineAEchelle([this](double e) { return coupeA(e); });
}

void TFMoho::StopClick()
{
    ArretDemande = true;
}

void TFMoho::VitTraceChange()
{
    NbCycles = vellaro::valeurEntiere(VitTrace, 1);
}

QImage TFMoho::coupeA(double echelle) const
{
    const QSize taille = vellaro::tailleDessin(coupe->bitmap());
    QImage bitmap = vellaro::makeBitmap(taille.width(), taille.height(), 0xFF000000, echelle);
    moho::traceFondMoho(bitmap, Niv0, NivM);
    if (!DernierTrace)
        return bitmap;
    const TraceFait& t = *DernierTrace;
    moho::traceMarquesMoho(bitmap, Niv0, t.g.YF, t.g.XSismo);
    moho::AnimationMoho animation(t.g, Niv0, NbTrace, t.AngleBut, t.CC, t.CM);
    {
        // Replays every recorded step without pacing, so the cost grows with how far the animation
        // went. The block ends the painter's life before the image is returned.
        vellaro::PeintreSegments peintre(bitmap);
        for (std::int64_t i = 0; i < t.visites; ++i)
            peintre.trace(animation.avance());
    }
    return bitmap;
}

QImage TFMoho::BitmapCopie(double echelle)
{
    const vellaro::AuDessin dessin(Echelle, {coupe});
    // A bitmap already at the requested density is captured as it stands; otherwise a replayed
    // section takes its place in the picture.
    if (coupe->bitmap().devicePixelRatio() == echelle)
        return vellaro::instantaneZoneClient(Client, 1013, 488, echelle);
    return vellaro::instantaneZoneClient(Client, 1013, 488, echelle, {{coupe, coupeA(echelle)}});
}

void TFMoho::MInfoClick()
{
    // Centred on the screen of this window, which covers the main window.
    vellaro::centreCadreSurEcran(vellaro::fenetres().Info_b, this);
    vellaro::montreInformation(2);
}

void TFMoho::placeLaPremiereFois(const QWidget* principale)
{
    if (Placee)
        return;
    vellaro::tiensDansEcran(this, principale);
    vellaro::centreSurFenetre(this, principale);
    Placee = true;
}
