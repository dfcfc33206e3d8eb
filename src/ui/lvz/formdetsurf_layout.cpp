// Controls and menu of the LVZ window, at their designed places.

#include "ui/lvz/formdetsurf.h"

#include "ui/widgets/raccourcis.h"
#include "ui/widgets/controles.h"
#include "ui/widgets/panel.h"
#include "ui/widgets/window.h"
#include "ui/output/dialoguesortie.h"
#include "ui/output/itemscommuns.h"
#include "core/lvz/reglageslvz.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QPushButton>
#include <QScrollBar>
#include <QShowEvent>

using vellaro::Panel;

namespace {

// Builds the window's controls in designed pixels and connects them to the handlers, then adds the
// menu and draws the first picture. The four settings share one layout, so each is a row of a
// table from which a loop creates a panel, caption, bar and read-out. The row order matters, since
// the results are then assigned by index to the named members that the handlers use. The menu's
// image items go through BitmapCopie when they are chosen, so they take the picture as it is at
// that moment.
struct Reglage {
    // Placed within Panel1; the three places that follow are relative to this panel.
    QRect panneau;
    const char* legende;
    QPoint placeLegende;
    QRect barre;
    QRect lecture;
    vellaro::PlageLvz plage;
    // Page step of the bar; the single step is 1 for all four.
    int grandPas;
};

} // namespace

// The order matters: scaling needs Client and its controls in place, and FormCreate comes last
// because it reads the bars and the views' designed sizes to draw the first picture.
TFormDetSurf::TFormDetSurf(QWidget* parent)
    : QMainWindow(parent)
{
    setWindowTitle(QStringLiteral("Détail de la surface : zone d'ombre de la LVZ"));
    creeControles();
    creeMenu();
    vellaro::donnePrioriteAuxRaccourcis();
    vellaro::zoneAEchelle(this, Client, Echelle, 1200, 390, [this] { redessineAEchelle(); });
    FormCreate();
}

void TFormDetSurf::showEvent(QShowEvent* event)
{
    // Placed at the first showing only: closing merely hides the window, so reopening it must not
    // move it from where the user left it.
    if (!DejaMontre) {
        DejaMontre = true;
        // Framed like the window whose menu opens it, framed by now.
        const QWidget* principale = QApplication::activeWindow();
        vellaro::tiensDansEcran(this, principale);
        vellaro::centreCadreSurEcran(this, principale);
    }
    QMainWindow::showEvent(event);
}

void TFormDetSurf::creeControles()
{
    Client = new QWidget(this);

    SurfGlobe = new vellaro::ImageView(Client);
    SurfGlobe->setObjectName(QStringLiteral("SurfGlobe"));
    SurfGlobe->setGeometry(0, 0, 892, 316);
    VarieVit = new vellaro::ImageView(Client);
    VarieVit->setObjectName(QStringLiteral("VarieVit"));
    VarieVit->setGeometry(912, 16, 252, 265);

    // Fills the bottom of the 390-pixel area: its top is at 324, 8 pixels below the surface view,
    // which ends at 316.
    Panel1 = new Panel(Client, QRect(0, 390 - 66, 1200, 66));
    BTracer = new QPushButton(QStringLiteral("Tracer"), Panel1);
    BTracer->setGeometry(8, 32, 75, 25);

    QFont etroite(QStringLiteral("Liberation Sans Narrow"));
    // Sized in pixels rather than points, so that the captions keep to the designed layout
    // whatever the screen's resolution.
    etroite.setPixelSize(16);
    etroite.setBold(true);

    // The panels sit edge to edge, from 96 to 1064: the first starts at 96 and is 280 wide, so the
    // second starts at 376. Widening one means moving those after it.
    const Reglage reglages[] = {
        {{96, 8, 280, 58}, "Variation de la célérité des ondes P (km/s)", {0, 0},
         {0, 29, 212, 17}, {216, 24, 56, 23}, vellaro::kPlageDeltaV, 1},
        {{376, 8, 288, 58}, "Profondeur de la zone de discontinuité (km)", {8, 0},
         {8, 29, 208, 17}, {216, 25, 56, 23}, vellaro::kPlageProfLvz, 1},
        {{664, 8, 240, 58}, "Profondeur du foyer du séisme (km)", {8, 0},
         {8, 29, 160, 17}, {176, 25, 56, 23}, vellaro::kPlageFoyerLvz, 1},
        {{904, 8, 160, 58}, "Nombre de tracés", {16, 0},
         {8, 29, 88, 17}, {104, 25, 48, 23}, vellaro::kPlageNbRaisLvz, 10},
    };
    Panel* panneaux[4];
    QLabel* legendes[4];
    QScrollBar* barres[4];
    QLineEdit* lectures[4];
    for (int k = 0; k < 4; ++k) {
        const Reglage& r = reglages[k];
        panneaux[k] = new Panel(Panel1, r.panneau);
        legendes[k] = vellaro::creeLabel(panneaux[k], r.placeLegende.x(), r.placeLegende.y(),
                                         QString::fromUtf8(r.legende));
        legendes[k]->setFont(etroite);
        // After setFont, as the label's size depends on the font.
        legendes[k]->adjustSize();
        barres[k] = new QScrollBar(Qt::Horizontal, panneaux[k]);
        barres[k]->setGeometry(r.barre);
        // The range goes before the value, because a bar clamps its value to the current range:
        // with Qt's default of 0 to 99, a start of 150 would become 99.
        barres[k]->setRange(r.plage.min, r.plage.max);
        barres[k]->setValue(r.plage.depart);
        barres[k]->setSingleStep(1);
        barres[k]->setPageStep(r.grandPas);
        lectures[k] = new QLineEdit(panneaux[k]);
        lectures[k]->setGeometry(r.lecture);
        lectures[k]->setReadOnly(true);
    }
    // Must follow the order of the table, and come before the handler calls below, which write
    // through these members.
    Panel2 = panneaux[0], Label1 = legendes[0], deltaV = barres[0], LDeltaV = lectures[0];
    Panel3 = panneaux[1], Label2 = legendes[1], Prof = barres[1], LProf = lectures[1];
    Panel4 = panneaux[2], Label3 = legendes[2], Proffoyer = barres[2], LProffoyer = lectures[2];
    Panel5 = panneaux[3], Label4 = legendes[3], NombreTraces = barres[3], LNbTraces = lectures[3];

    // The first read-outs come from the same handlers as the later ones, so
    // that they follow the locale too.
    deltaVChange();
    ProfChange();
    ProffoyerChange();
    NombreTracesChange();

    // Created after the views, so that it stacks above them as a later child of Client.
    EtiquetteMobile = new QLabel(Client);
    EtiquetteMobile->setGeometry(158, 37, 138, 35);
    // A label paints no background by default, and the drawing would show through the text.
    EtiquetteMobile->setAutoFillBackground(true);
    QPalette pal = EtiquetteMobile->palette();
    pal.setColor(QPalette::Window, vellaro::couleurFace());
    EtiquetteMobile->setPalette(pal);
    // Hidden explicitly, or it would appear empty along with the window, before the pointer
    // reaches the view.
    EtiquetteMobile->hide();

    // Connected after the starting values are set, so setValue reached no handler; that is why the
    // read-outs are filled by direct calls above.
    connect(BTracer, &QPushButton::clicked, this, &TFormDetSurf::BTracerClick);
    connect(deltaV, &QScrollBar::valueChanged, this, &TFormDetSurf::deltaVChange);
    connect(Prof, &QScrollBar::valueChanged, this, &TFormDetSurf::ProfChange);
    connect(Proffoyer, &QScrollBar::valueChanged, this, &TFormDetSurf::ProffoyerChange);
    connect(NombreTraces, &QScrollBar::valueChanged, this, &TFormDetSurf::NombreTracesChange);
    connect(SurfGlobe, &vellaro::ImageView::mouseMoved, this, &TFormDetSurf::SurfGlobeMouseMove);
    connect(SurfGlobe, &vellaro::ImageView::mouseLeft, this, &TFormDetSurf::SurfGlobeMouseLeave);
}

void TFormDetSurf::creeMenu()
{
    QMenuBar* bar = menuBar();
    auto item = [this, bar](const char* name, const QString& caption, auto handler) {
        return vellaro::ajouteItem(bar, this, name, caption, handler);
    };
    // Takes no scale, so copying and printing get the picture at 1.0, whereas the save item passes
    // on the scale it is given.
    const auto image = [this] { return BitmapCopie(); };
    // Closing only hides the window; a running trace goes on on the hidden view.
    MFermer = vellaro::itemFermer(bar, this, "MFermer", QStringLiteral("&Fermer"));
    MCopier = vellaro::itemImage(bar, this, "MCopier", QStringLiteral("&Copier"), false, image);
    MImprimer = vellaro::itemImage(bar, this, "MImprimer", QStringLiteral("&Imprimer"), true, image);
    MEnregistrer = item("MEnregistrer", QStringLiteral("&Enregistrer l'image…"),
                        [this] { vellaro::enregistreImage(this, [this](double echelle) { return BitmapCopie(echelle); }); });
    MInfo = vellaro::itemInformation(bar, this, "MInfo", QStringLiteral("I&nformation"), 3);
}
