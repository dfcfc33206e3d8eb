#include "ui/moho/fmoho.h"

#include "ui/widgets/errorbox.h"
#include "ui/widgets/fenetres.h"
#include "ui/widgets/panel.h"
#include "ui/widgets/window.h"
#include "ui/info/info_b.h"
#include "core/moho/animationmoho.h"
#include "ui/widgets/boitedecimale.h"
#include "core/moho/calculmoho.h"
#include "ui/output/dialoguesortie.h"
#include "ui/output/instantane_fenetre.h"
#include "ui/output/sortie.h"
#include "ui/widgets/cadence.h"
#include "core/raster/draw.h"
#include "core/raster/peintresegments.h"
#include "ui/widgets/imageview.h"

#include <QCheckBox>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QPainter>
#include <QPushButton>
#include <QScreen>
#include <QShortcut>
#include <QSpinBox>
#include <algorithm>
#include <climits>

using vellaro::BoiteDecimale;
using vellaro::Panel;
namespace moho = vellaro::moho;

namespace {

// The client area, which also carries the scale bars in its own paint.
class ZoneMoho : public QWidget {
public:
    explicit ZoneMoho(TFMoho* fenetre)
        : QWidget(fenetre)
        , Fenetre(fenetre)
    {
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        Fenetre->traceBarres(painter);
    }

private:
    TFMoho* Fenetre;
};

QFont policeGrasse(int pixels)
{
    QFont police(vellaro::defaultFamily());
    police.setPixelSize(pixels);
    police.setBold(true);
    return police;
}

// A sunken strip with a bold title, as heads the parameter and result panels.
Panel* creeTitre(QWidget* parent, const QRect& place, const QString& titre)
{
    auto* bandeau = new Panel(parent, place, titre, Panel::Sunken);
    bandeau->setCaptionFont(policeGrasse(11));
    return bandeau;
}

QSpinBox* creeBoiteEntiere(QWidget* parent, const QRect& place, int minimum, int maximum,
                           int valeur)
{
    auto* boite = new QSpinBox(parent);
    boite->setGeometry(place);
    boite->setRange(minimum, maximum);
    boite->setValue(valeur);
    return boite;
}

BoiteDecimale* creeBoiteDecimale(QWidget* parent, const QRect& place, moho::Plage plage,
                                 double pas, double valeur)
{
    auto* boite = new BoiteDecimale(parent, plage.min, plage.max, pas, valeur);
    boite->setGeometry(place);
    return boite;
}

QLineEdit* creeArrivee(QWidget* parent, const QRect& place, const QString& texte)
{
    auto* edit = new QLineEdit(texte, parent);
    edit->setGeometry(place);
    edit->setReadOnly(true);
    QPalette pal = edit->palette();
    for (auto groupe : {QPalette::Active, QPalette::Inactive, QPalette::Disabled}) {
        // A darker red than pure red, against which the yellow reads.
        pal.setColor(groupe, QPalette::Base, QColor(0xA0, 0x00, 0x00));
        pal.setColor(groupe, QPalette::Text, Qt::yellow);
    }
    edit->setPalette(pal);
    edit->hide();
    return edit;
}

QLabel* creeEtiquette(QWidget* parent, const QRect& place, const QString& texte)
{
    QLabel* label = vellaro::creeLabel(parent, place.x(), place.y(), texte);
    // The designed size, widened where our face draws the text a little wider.
    label->setGeometry(place.x(), place.y(), std::max(place.width(), label->width()),
                       place.height());
    return label;
}

} // namespace

TFMoho::TFMoho(QWidget* parent)
    : QMainWindow(parent)
{
    setWindowTitle(QStringLiteral("Vellaro et Moho"));
    QFont police(vellaro::defaultFamily());
    police.setPixelSize(11);
    setFont(police);
    creeControles();
    creeMenu();
    vellaro::fixeZoneClient(this, 1013, 468);
    FormCreate();
}

void TFMoho::creeControles()
{
    Client = new ZoneMoho(this);
    setCentralWidget(Client);

    // Parameters.
    Panel1 = new Panel(Client, QRect(104, 16, 328, 160), {}, Panel::Sunken);
    creeTitre(Panel1, QRect(2, 2, 324, 26), QStringLiteral("Paramètres"));
    new Panel(Panel1, QRect(2, 28, 70, 55), QStringLiteral("profondeur\ndu foyer\n(km)"),
              Panel::Sunken);
    new Panel(Panel1, QRect(72, 28, 80, 55), QStringLiteral("distance du\nsismographe\n(km)"),
              Panel::Sunken);
    new Panel(Panel1, QRect(152, 28, 174, 55),
              QStringLiteral("décalage de temps (s) entre\nl'arrivée des ondes directes (P)\n"
                             "et des ondes réfléchies (PmP)"),
              Panel::Sunken);
    ProfFoyer = creeBoiteEntiere(Panel1, QRect(2, 84, 70, 21), moho::kFoyerMin, moho::kFoyerMax,
                                 0);
    DistSismo = creeBoiteEntiere(Panel1, QRect(80, 84, 74, 21), moho::kDistMin, moho::kDistMax,
                                 20);
    Deca = new QCheckBox(Panel1);
    Deca->move(160, 86);
    Deca->resize(Deca->sizeHint());
    Deca->setChecked(true);
    deltat = creeBoiteDecimale(Panel1, QRect(184, 84, 90, 21), moho::kPlageTemps, 1.0, 6.0);
    OK = new QPushButton(QStringLiteral("OK"), Panel1);
    OK->setGeometry(296, 84, 26, 21);

    // Arrival-time strip.
    Panel8 = new Panel(Panel1, QRect(2, 112, 324, 46));
    Panel10 = new Panel(Panel8, QRect(2, 2, 116, 42));
    TA = new QCheckBox(Panel10);
    TA->move(4, 8);
    TA->resize(TA->sizeHint());
    Label6 = new QLabel(QStringLiteral("Temps d'arrivée\ndes ondes P (s)"), Panel10);
    Label6->move(24, 7);
    Label6->adjustSize();
    auto* LDirectes = new QLabel(QStringLiteral("ondes directes"), Panel8);
    LDirectes->setGeometry(118, 5, 96, 15);
    LDirectes->setAlignment(Qt::AlignCenter);
    auto* LReflechies = new QLabel(QStringLiteral("ondes réfléchies"), Panel8);
    LReflechies->setGeometry(214, 5, 108, 15);
    LReflechies->setAlignment(Qt::AlignCenter);
    TOD = creeBoiteDecimale(Panel8, QRect(119, 20, 98, 21), moho::kPlageTemps, 1.0, 0.0);
    TOR = creeBoiteDecimale(Panel8, QRect(220, 20, 102, 21), moho::kPlageTemps, 1.0, 0.0);
    vellaro::colorieSaisie(TOD, false);
    vellaro::colorieSaisie(TOR, false);
    vellaro::colorieSaisie(deltat, true);

    // Results.
    Panel7 = new Panel(Client, QRect(448, 16, 384, 80), {}, Panel::Sunken);
    creeTitre(Panel7, QRect(2, 2, 380, 26), QStringLiteral("Résultats du calcul"));
    auto* bandeau = new Panel(Panel7, QRect(2, 28, 380, 50));
    auto* LTexte = new QLabel(
        QStringLiteral("  Profondeur de la discontinuité de Mohorovicic (Moho) :"), bandeau);
    LTexte->move(0, 16);
    LTexte->adjustSize();
    LProfMoho = new QLabel(QStringLiteral("... km"), bandeau);
    LProfMoho->setGeometry(320, 16, 56, 13);

    // Velocities beside the section.
    Label4 = vellaro::creeLabel(Client, 20, 152, QStringLiteral("célérité des\nondes P\n(km/s)"));
    Label4->setAlignment(Qt::AlignCenter);
    QPalette blanc = Label4->palette();
    blanc.setColor(QPalette::Window, Qt::white);
    Label4->setPalette(blanc);
    PCroute = new Panel(Client, QRect(30, 264, 50, 40), {}, Panel::Flat);
    LCroute = new QLabel(QStringLiteral("Croûte"), PCroute);
    LCroute->setGeometry(0, 0, 50, 17);
    LCroute->setAlignment(Qt::AlignCenter);
    CelerCroute = creeBoiteDecimale(PCroute, QRect(0, 19, 50, 21), moho::kPlageCroute, 0.1, 6.0);
    vellaro::colorieSaisie(CelerCroute, true);
    Label5 = vellaro::creeLabel(Client, 32, 376, QStringLiteral("Manteau"));
    CelerManteau = creeBoiteDecimale(Client, QRect(30, 392, 50, 21), moho::kPlageManteau, 0.1,
                                     8.0);

    // Section and animation.
    coupe = new vellaro::ImageView(Client);
    coupe->setGeometry(96, 192, 808, 200);
    Label7 = new QLabel(
        QStringLiteral("Coupe verticale d'une petite portion de la surface du globe terrestre"),
        Client);
    Label7->setFont(policeGrasse(16));
    Label7->move(104, 400);
    Label7->adjustSize();
    LFoyer = creeEtiquette(Client, QRect(64, 200, 26, 13), QStringLiteral("Foyer"));
    LEch = creeEtiquette(Client, QRect(728, 406, 67, 13), QStringLiteral("Echelle : 1 km"));
    LEch->hide();
    LEchV = creeEtiquette(Client, QRect(928, 232, 23, 13), QStringLiteral("1 km"));
    LEchV->hide();
    PArrivee = creeArrivee(Client, QRect(504, 112, 288, 21),
                           QStringLiteral("Arrivée des ondes P directes"));
    PArriveeR = creeArrivee(Client, QRect(504, 144, 288, 21),
                            QStringLiteral("Arrivée des ondes P réfléchies"));
    Stop = new QPushButton(QStringLiteral("Arrêt"), Client);
    Stop->setGeometry(856, 120, 51, 25);
    Stop->hide();
    auto* PVitesse = new Panel(Client, QRect(848, 16, 122, 80));
    auto* LVitesse = new QLabel(QStringLiteral("Vitesse du tracé"), PVitesse);
    LVitesse->setGeometry(0, 12, 122, 15);
    LVitesse->setAlignment(Qt::AlignCenter);
    VitTrace = creeBoiteEntiere(PVitesse, QRect(16, 40, 70, 21), INT_MIN, INT_MAX, 0);

    connect(OK, &QPushButton::clicked, this, &TFMoho::OKClick);
    connect(Deca, &QCheckBox::clicked, this, &TFMoho::DecaClick);
    connect(TA, &QCheckBox::clicked, this, &TFMoho::TAClick);
    connect(Stop, &QPushButton::clicked, this, &TFMoho::StopClick);
    // The spin box reports changes of value; its editor, text it cannot read.
    connect(VitTrace, &QSpinBox::textChanged, this, &TFMoho::VitTraceChange);
    connect(VitTrace->findChild<QLineEdit*>(), &QLineEdit::textChanged, this,
            &TFMoho::VitTraceChange);
}

void TFMoho::creeMenu()
{
    QMenuBar* menu = menuBar();
    Fermer = menu->addAction(QStringLiteral("&Fermer"));
    Fermer->setShortcut(Qt::CTRL | Qt::Key_W);
    Copier = menu->addAction(QStringLiteral("&Copier"));
    Copier->setData(0);
    Copier->setShortcut(Qt::CTRL | Qt::Key_C);
    Imprimer = menu->addAction(QStringLiteral("&Imprimer"));
    Imprimer->setData(1);
    Imprimer->setShortcut(Qt::CTRL | Qt::Key_P);
    Imprimer->setVisible(false);
    Enregistrer = menu->addAction(QStringLiteral("&Enregistrer l'image…"));
    MInfo = menu->addAction(QStringLiteral("I&nformation"));
    MInfo->setShortcut(Qt::Key_F1);
    connect(Fermer, &QAction::triggered, this, &TFMoho::FermerClick);
    connect(Copier, &QAction::triggered, this, [this] { CopierClick(Copier); });
    connect(Imprimer, &QAction::triggered, this, [this] { CopierClick(Imprimer); });
    connect(Enregistrer, &QAction::triggered, this,
            [this] { vellaro::enregistreImage(this, BitmapCopie()); });
    connect(MInfo, &QAction::triggered, this, &TFMoho::MInfoClick);
}

void TFMoho::FormCreate()
{
    coupe->setBitmap(vellaro::makeBitmap(coupe->width(), coupe->height(), 0xFF000000));
    Niv0 = 20;
    NivM = coupe->bitmap().height() - Niv0;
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

    if (r.deltat != e.deltat)
        deltat->setValeur(r.deltat);
    if (r.CelerCroute != e.CelerCroute)
        CelerCroute->setValeur(r.CelerCroute);
    if (r.Erreur != moho::ErreurMoho::Aucune) {
        vellaro::afficheErreur(this, moho::messageErreur(r.Erreur));
        return;
    }
    DSismo = r.DSismo;
    DT = r.DT;
    PF = r.PF;
    CC = r.CC;
    CM = r.CM;
    if (!r.Calcule)
        return;

    ProfM = r.ProfM;
    Angle0 = r.Angle0;
    AngleBut = r.AngleBut;
    LProfMoho->setText(moho::texteProfondeur(ProfM));
    if (!e.ModeTA) {
        TOD->setValeur(r.TOD);
        TOR->setValeur(r.TOR);
    }
    PArrivee->setText(moho::texteArriveeDirecte(TOD->Valeur()));
    PArriveeR->setText(moho::texteArriveeReflechie(TOR->Valeur()));

    OK->setEnabled(false);
    TraceRais();
}

bool TFMoho::fermeture() const
{
    return vellaro::programmeEnFermeture();
}

void TFMoho::traceBarres(QPainter& painter) const
{
    if (!BarresEchelle)
        return;
    QPen stylo(Qt::black);
    stylo.setWidth(2);
    painter.setPen(stylo);
    painter.drawLine(XEH, YEH, XEH + LSE, YEH);
    painter.drawLine(XEV, YEV, XEV, YEV + LSE);
}

void TFMoho::placeEtiquettes(int YF)
{
    const int hauteurFoyer = LFoyer->height();
    const int hautFoyer = coupe->y() + YF - hauteurFoyer / 2;
    LFoyer->move(LFoyer->x(), hautFoyer);

    // The crust's box sits in the middle of the crust, unless the focus label is in the way.
    int hautCroute = (NivM - Niv0 - PCroute->height()) / 2 + coupe->y() + Niv0;
    if (hautFoyer + hauteurFoyer + 2 > hautCroute) {
        const int milieu = (NivM - Niv0) / 2 + coupe->y() + Niv0;
        hautCroute = milieu > hautFoyer ? hautFoyer + hauteurFoyer + 2
                                        : hautFoyer - PCroute->height() - 2;
    }
    PCroute->move(PCroute->x(), hautCroute);
}

namespace {

// Ray slots between two repaints. A repaint comes at most once per display
// frame, and an animation makes about 17,600 slots: a repaint every slot would
// crawl for five minutes. The speed box therefore adds to a base of 29 slots
// (about a pass and a third per frame, some 10 s for the whole animation), so
// that every value from 0 to 1000 stays visibly different.
int casesParImage(int NbCycles)
{
    constexpr int kBase = 29;
    return std::clamp(NbCycles, 1, INT_MAX - kBase) + kBase;
}

} // namespace

void TFMoho::TraceRais()
{
    if (ProfM > 0.0) {
        QImage& bitmap = coupe->bitmap();
        const moho::GeometrieMoho g = moho::geometrieMoho(ProfM, DSismo, PF, bitmap.width(),
                                                          bitmap.height(), Niv0, NbTrace);
        NivM = g.NivM;
        XSismo = g.XSismo;
        Angle0 = g.Angle0;
        DAngle = g.DAngle;
        TraceFond();

        LEch->setText(g.UnKm ? QStringLiteral("Echelle : 1 km") : QStringLiteral("Echelle : 5 km"));
        LEchV->setText(g.UnKm ? QStringLiteral("1 km") : QStringLiteral("5 km"));
        LSE = g.LSE;
        XEH = (LEch->width() - LSE) / 2 + LEch->x();
        YEH = LEch->y() - 4;
        XEV = LEchV->x() - 4;
        YEV = (LEchV->height() - LSE) / 2 + LEchV->y();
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
        int CCycle = 0;
        moho::AnimationMoho animation(g, Niv0, NbTrace, AngleBut, CC, CM);
        vellaro::PeintreSegments peintre(bitmap);
        vellaro::Cadence cadence;
        while (!fermeture() && !animation.termine()) {
            const vellaro::Visite visite = animation.avance();
            peintre.trace(visite);
            if (animation.directeArrivee() && PArrivee->isHidden())
                PArrivee->show();
            if (animation.reflechieArrivee() && PArriveeR->isHidden())
                PArriveeR->show();
            if (++CCycle >= casesParImage(NbCycles)) {
                cadence.attendImage(coupe->isVisible());
                coupe->repaintNow();
                vellaro::laisseCourirEvenements();
                CCycle = 0;
            }
            if (visite.finPasse && ArretDemande)
                break;
        }
    }
    OK->setEnabled(true);
    Stop->hide();
    coupe->update();
}

void TFMoho::StopClick()
{
    ArretDemande = true;
}

void TFMoho::VitTraceChange()
{
    NbCycles = vellaro::valeurEntiere(VitTrace, 1);
}

void TFMoho::FermerClick()
{
    close();
}

QImage TFMoho::BitmapCopie()
{
    return vellaro::instantaneZoneClient(this, Client, 1013, 488);
}

void TFMoho::CopierClick(QAction* Sender)
{
    vellaro::copieOuImprime(BitmapCopie(), Sender->data().toInt());
}

void TFMoho::MInfoClick()
{
    TInfo_b* info = vellaro::fenetres().Info_b;
    const QScreen* ecran = info->screen() ? info->screen() : QGuiApplication::primaryScreen();
    if (ecran) {
        const QRect zone = ecran->geometry();
        vellaro::placeFenetre(info, this, [zone](const QSize& cadre) {
            return QPoint(zone.x() + (zone.width() - cadre.width()) / 2,
                          zone.y() + (zone.height() - cadre.height()) / 2);
        });
    }
    if (!info->Affiche(2))
        return;
    info->show();
    info->raise();
    info->activateWindow();
}
