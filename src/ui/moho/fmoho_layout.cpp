// Controls and menu of the Moho window, at their designed places.

#include "ui/moho/fmoho.h"

#include "ui/widgets/boitedecimale.h"
#include "ui/widgets/controles.h"
#include "ui/widgets/imageview.h"
#include "ui/widgets/panel.h"
#include "ui/widgets/window.h"
#include "ui/widgets/raccourcis.h"
#include "core/moho/calculmoho.h"
#include "core/raster/draw.h"
#include "ui/output/dialoguesortie.h"
#include "ui/output/itemscommuns.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QPainter>
#include <QPushButton>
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
        // This painter works in the widget's real pixels, and traceBarres applies the window's
        // factor. Qt paints child controls after their parent, so a control placed over a bar
        // would hide it.
        QPainter painter(this);
        Fenetre->traceBarres(painter);
    }

private:
    // A plain pointer to the window, which is also this widget's Qt parent and deletes it.
    TFMoho* Fenetre;
};

// A sunken strip with a bold title, as heads the parameter and result panels.
Panel* creeTitre(QWidget* parent, const QRect& place, const QString& titre)
{
    auto* bandeau = new Panel(parent, place, titre, Panel::Sunken);
    bandeau->setCaptionFont(vellaro::policeGrasse(11));
    return bandeau;
}

// The limits come as a moho::Plage, so they are defined beside the calculation and not repeated in
// the layout; only the step and the start value are chosen by the caller.
BoiteDecimale* creeBoiteDecimale(QWidget* parent, const QRect& place, moho::Plage plage,
                                 double pas, double valeur)
{
    auto* boite = new BoiteDecimale(parent, plage.min, plage.max, pas, valeur);
    boite->setGeometry(place);
    return boite;
}

// Builds a notice for one wave's arrival. The text given here is only a first one: OKClick
// replaces it with the time before TraceRais can show the box.
QLineEdit* creeArrivee(QWidget* parent, const QRect& place, const QString& texte)
{
    auto* edit = new QLineEdit(texte, parent);
    edit->setGeometry(place);
    edit->setReadOnly(true);
    QPalette pal = edit->palette();
    // A widget takes its colours from the group matching its state, so all three are set;
    // otherwise the notice would change colour when the window loses focus.
    for (auto groupe : {QPalette::Active, QPalette::Inactive, QPalette::Disabled}) {
        // A darker red than pure red, against which the yellow reads.
        pal.setColor(groupe, QPalette::Base, QColor(0xA0, 0x00, 0x00));
        pal.setColor(groupe, QPalette::Text, Qt::yellow);
    }
    edit->setPalette(pal);
    // An explicit hide keeps the box hidden when the window itself is shown, and TraceRais relies
    // on isHidden to tell that the wave has not arrived yet.
    edit->hide();
    return edit;
}

QLabel* creeEtiquette(QWidget* parent, const QRect& place, const QString& texte)
{
    // The label is first made at its own size, then compared with the designed one: a place 26
    // wide with a text needing 31 gives a label 31 wide, still of the designed height.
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
    // Set before the controls are made: children inherit the window's font, and several are sized
    // from their text as they are created.
    setFont(police);
    creeControles();
    creeMenu();
    vellaro::donnePrioriteAuxRaccourcis();
    vellaro::zoneAEchelle(this, Client, Echelle, 1013, 468, [this] { redessineAEchelle(); });
    // Last, because it paints into coupe and asks Echelle for that control's designed size.
    FormCreate();
}

// Positions are relative to each control's parent and in design pixels: ProfFoyer at (2, 84)
// inside Panel1 at (104, 16) stands at (106, 100) in the client area. The controls are deleted by
// their Qt parents, so nothing here needs a delete.
void TFMoho::creeControles()
{
    Client = new ZoneMoho(this);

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
    // The start values are those of the computation, which the command line shares.
    const moho::EntreesMoho depart;
    ProfFoyer = vellaro::creeBoiteEntiere(Panel1, QRect(2, 84, 70, 21), moho::kFoyerMin,
                                          moho::kFoyerMax, depart.ProfFoyer);
    DistSismo = vellaro::creeBoiteEntiere(Panel1, QRect(80, 84, 74, 21), moho::kDistMin,
                                          moho::kDistMax, depart.DistSismo);
    Deca = new QCheckBox(Panel1);
    Deca->move(160, 86);
    Deca->resize(Deca->sizeHint());
    Deca->setChecked(!depart.ModeTA);
    deltat = creeBoiteDecimale(Panel1, QRect(184, 84, 90, 21), moho::kPlageTemps, 1.0,
                               depart.deltat);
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
    // A local pointer is enough for a caption that no handler changes; Panel8 keeps it alive.
    auto* LDirectes = new QLabel(QStringLiteral("ondes directes"), Panel8);
    LDirectes->setGeometry(118, 5, 96, 15);
    LDirectes->setAlignment(Qt::AlignCenter);
    auto* LReflechies = new QLabel(QStringLiteral("ondes réfléchies"), Panel8);
    LReflechies->setGeometry(214, 5, 108, 15);
    LReflechies->setAlignment(Qt::AlignCenter);
    TOD = creeBoiteDecimale(Panel8, QRect(119, 20, 98, 21), moho::kPlageTemps, 1.0, depart.TOD);
    TOR = creeBoiteDecimale(Panel8, QRect(220, 20, 102, 21), moho::kPlageTemps, 1.0, depart.TOR);
    // TA starts unticked, and these colours are the ones choisitMode(false) would set.
    // CelerCroute, which belongs to the same mode, gets its colour further down because it does
    // not exist yet.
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
    // A fixed width, as the text changes with each result: 320 + 56 = 376 stays inside the strip's
    // 380.
    LProfMoho->setGeometry(320, 16, 56, 13);

    // Velocities beside the section.
    Label4 = vellaro::creeLabel(Client, 20, 152, QStringLiteral("célérité des\nondes P\n(km/s)"));
    Label4->setAlignment(Qt::AlignCenter);
    QPalette blanc = Label4->palette();
    blanc.setColor(QPalette::Window, Qt::white);
    Label4->setPalette(blanc);
    // The crust's caption and velocity box share one panel so that placeEtiquettes moves them
    // together. Its height of 40 is the box's offset of 19 plus its 21. The mantle's pair sits
    // directly on Client, since no animation moves it.
    PCroute = new Panel(Client, QRect(30, 264, 50, 40), {}, Panel::Flat);
    LCroute = new QLabel(QStringLiteral("Croûte"), PCroute);
    LCroute->setGeometry(0, 0, 50, 17);
    LCroute->setAlignment(Qt::AlignCenter);
    CelerCroute = creeBoiteDecimale(PCroute, QRect(0, 19, 50, 21), moho::kPlageCroute, 0.1,
                                    depart.CelerCroute);
    vellaro::colorieSaisie(CelerCroute, true);
    Label5 = vellaro::creeLabel(Client, 32, 376, QStringLiteral("Manteau"));
    CelerManteau = creeBoiteDecimale(Client, QRect(30, 392, 50, 21), moho::kPlageManteau, 0.1,
                                     depart.CelerManteau);

    // Section and animation.
    coupe = new vellaro::ImageView(Client);
    // This size decides the section's bitmap in FormCreate, and the top, 192, is the offset
    // placeEtiquettes adds to the section's levels.
    coupe->setGeometry(96, 192, 808, 200);
    Label7 = new QLabel(
        QStringLiteral("Coupe verticale d'une petite portion de la surface du globe terrestre"),
        Client);
    Label7->setFont(vellaro::policeGrasse(16));
    Label7->move(104, 400);
    Label7->adjustSize();
    // Only the height of this label changes later, to follow the focus; its x of 64 keeps it left
    // of the section, which starts at 96.
    LFoyer = creeEtiquette(Client, QRect(64, 200, 26, 13), QStringLiteral("Foyer"));
    LEch = creeEtiquette(Client, QRect(728, 406, 67, 13), QStringLiteral("Echelle : 1 km"));
    // Hidden until TraceRais has chosen between 1 and 5 km. The place already matters, since the
    // bars are positioned from it.
    LEch->hide();
    LEchV = creeEtiquette(Client, QRect(928, 232, 23, 13), QStringLiteral("1 km"));
    LEchV->hide();
    PArrivee = creeArrivee(Client, QRect(504, 112, 288, 21),
                           QStringLiteral("Arrivée des ondes P directes"));
    PArriveeR = creeArrivee(Client, QRect(504, 144, 288, 21),
                            QStringLiteral("Arrivée des ondes P réfléchies"));
    Stop = new QPushButton(QStringLiteral("Arrêt"), Client);
    Stop->setGeometry(856, 120, 51, 25);
    // Being hidden also means that no animation is running: the Escape shortcut tests it before
    // calling StopClick.
    Stop->hide();
    auto* PVitesse = new Panel(Client, QRect(848, 16, 122, 80));
    auto* LVitesse = new QLabel(QStringLiteral("Vitesse du tracé"), PVitesse);
    LVitesse->setGeometry(0, 12, 122, 15);
    LVitesse->setAlignment(Qt::AlignCenter);
    // The box starts at 0 while FormCreate sets NbCycles to 1; casesParImage raises 0 to 1, so
    // both mean 30 slots per frame.
    VitTrace = vellaro::creeBoiteEntiere(PVitesse, QRect(16, 40, 70, 21), moho::kVitesseMin,
                                          moho::kVitesseMax, 0);

    // Connected last, so that the start values given above run no handler.
    connect(OK, &QPushButton::clicked, this, &TFMoho::OKClick);
    connect(Deca, &QCheckBox::clicked, this, &TFMoho::DecaClick);
    connect(TA, &QCheckBox::clicked, this, &TFMoho::TAClick);
    connect(Stop, &QPushButton::clicked, this, &TFMoho::StopClick);
    // The spin box reports changes of value; its editor, text it cannot read.
    connect(VitTrace, &QSpinBox::textChanged, this, &TFMoho::VitTraceChange);
    // One edit can reach the handler through both connections, which does no harm as it only reads
    // the value again.
    connect(VitTrace->findChild<QLineEdit*>(), &QLineEdit::textChanged, this,
            &TFMoho::VitTraceChange);
}

void TFMoho::creeMenu()
{
    QMenuBar* menu = menuBar();
    // A function and not a picture, so each use captures the window as it is then, at the default
    // scale of 1.0.
    const auto image = [this] { return BitmapCopie(); };
    Fermer = vellaro::itemFermer(menu, this, "Fermer", QStringLiteral("&Fermer"));
    Copier = vellaro::itemImage(menu, this, "Copier", QStringLiteral("&Copier"), false, image);
    Imprimer = vellaro::itemImage(menu, this, "Imprimer", QStringLiteral("&Imprimer"), true, image);
    Enregistrer = menu->addAction(QStringLiteral("&Enregistrer l'image…"));
    MInfo = menu->addAction(QStringLiteral("I&nformation"));
    MInfo->setShortcut(Qt::Key_F1);
    // Saving passes the scale on to BitmapCopie, unlike the copy and print items, so an image at
    // another density has its section replayed and not stretched.
    connect(Enregistrer, &QAction::triggered, this,
            [this] { vellaro::enregistreImage(this, [this](double echelle) { return BitmapCopie(echelle); }); });
    connect(MInfo, &QAction::triggered, this, &TFMoho::MInfoClick);
}
