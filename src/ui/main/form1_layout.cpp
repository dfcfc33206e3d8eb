// Controls and menu of the main window, at their designed places.

#include "ui/main/form1.h"
#include "ui/widgets/controles.h"
#include "ui/widgets/panel.h"
#include "core/globe/reglagesglobe.h"
#include "core/sismo/exemples.h"

#include <QActionGroup>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QPushButton>
#include <QScrollBar>
#include <QSpinBox>

using vellaro::Panel;

namespace {

// A child widget paints no background of its own unless autoFillBackground is set, so the Window
// colour would not show without it. The palette is copied, changed in two roles and put back,
// which leaves the other roles as they were.
void setColours(QWidget* w, const QColor& background, const QColor& text)
{
    w->setAutoFillBackground(true);
    QPalette pal = w->palette();
    pal.setColor(QPalette::Window, background);
    pal.setColor(QPalette::WindowText, text);
    w->setPalette(pal);
}

} // namespace

// Builds the controls from the outside in, since each takes its parent at construction: the parent
// deletes it, and its coordinates count from that parent's corner. The signals are connected at
// the very end.
void TForm1::creeControles()
{
    Client = new QWidget(this);
    setCentralWidget(Client);
    setColours(Client, Qt::blue, Qt::black);
    // Without tracking, Client would get mouse moves only while a button is held. The filter lets
    // the form see Client's events before Client handles them.
    Client->setMouseTracking(true);
    Client->installEventFilter(this);

    globe = new vellaro::ImageView(Client);
    globe->setObjectName(QStringLiteral("globe"));
    globe->setGeometry(88, 48, vellaro::kCoteGlobe, vellaro::kCoteGlobe);

    graphe = new vellaro::ImageView(Client);
    graphe->setObjectName(QStringLiteral("graphe"));
    graphe->setGeometry(552, 208, 80, 96);
    // Without an explicit hide the graph would appear along with the window. legrapheClick decides
    // from isHidden(), so the first click on the unticked menu item shows it.
    graphe->hide();

    // Model-entry panel.
    PanelTraceMod = new Panel(Client, QRect(615, 48, 249, 232));
    // The inner panels leave a one-pixel rim: 1 + 247 = 248 of the 249 pixels across. Panel3
    // starts at 35 = 1 + 34, right under this one, so a change of height here must move it too.
    Panel2 = new Panel(PanelTraceMod, QRect(1, 1, 247, 34), QStringLiteral("Entrée d'un modèle"),
                       Panel::Sunken);
    Panel2->setCaptionFont(vellaro::policeGrasse(13));
    Panel3 = new Panel(PanelTraceMod, QRect(1, 35, 247, 61));
    Panel4 = new Panel(Panel3, QRect(1, 1, 71, 59), {}, Panel::Sunken);
    Label2 = new QLabel(QStringLiteral("Position\nde la souris"), Panel4);
    Label2->setAlignment(Qt::AlignCenter);
    Label2->setGeometry(Panel4->rect());
    // grapheMouseMove rewrites this label and the next during model entry and calls adjustSize on
    // both, so the longer texts are not cut off.
    LCelerS = vellaro::creeLabel(Panel3, 80, 5, QStringLiteral("Célérité : "));
    LProfS = vellaro::creeLabel(Panel3, 80, 29, QStringLiteral("Profondeur :"));
    Label1 = new QLabel(QStringLiteral("Cliquer sur le graphique avec la souris\n"
                                       "pour indiquer les points repères du modèle\n"
                                       "d'évolution de la célérité des ondes P\n"
                                       "avec la profondeur.\n"
                                       "Travailler de gauche à droite.\n"
                                       "Pour tout annuler, cliquer à gauche de l'axe."),
                        PanelTraceMod);
    Label1->setGeometry(9, 104, 228, 90);
    Label1->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    BOKMod = new QPushButton(QStringLiteral("OK"), PanelTraceMod);
    BOKMod->setGeometry(113, 200, 35, 25);
    // DefModClick shows the panel and first moves it beside the graph, so the position given above
    // is only a starting one. BOKModClick hides it again.
    PanelTraceMod->hide();

    // Floating read-outs.
    TextXY = new QLabel(QStringLiteral("P = ; C ="), Client);
    TextXY->setGeometry(576, 287, 120, 41);
    TextXY->setFrameStyle(QFrame::Box | QFrame::Plain);
    setColours(TextXY, Qt::blue, Qt::yellow);
    TextXY->hide();

    LTemps = new QLineEdit(QStringLiteral("Temps :"), Client);
    LTemps->setGeometry(392, 8, 208, 23);
    // Read-only still allows the text to be selected and copied, which a plain label does not
    // offer by default.
    LTemps->setReadOnly(true);
    LTemps->hide();

    LTitre = new QLabel(QStringLiteral("Coupe du globe \nterrestre"), Client);
    LTitre->setGeometry(592, 497, 136, 51);
    LTitre->setAlignment(Qt::AlignCenter);
    LTitre->setFont(vellaro::policeGrasse(16));
    setColours(LTitre, vellaro::couleurFace(), Qt::black);

    // Number of rays.
    PanelChoix = new Panel(Client, QRect(88, 560, 210, 50));
    LNbTraces = vellaro::creeLabel(PanelChoix, 15, 5, QStringLiteral("Nombre de tracés : %1")
                                                          .arg(vellaro::kNbTraceDepart));
    ScrollBar1 = new QScrollBar(Qt::Horizontal, PanelChoix);
    ScrollBar1->setGeometry(15, 24, 121, 17);
    // The range must come before the value: setValue clamps to the range in force, and a new
    // scroll bar runs from 0 to 99 only.
    ScrollBar1->setRange(20, 1000);
    // The bar holds about half the number of rays: a count of 101 gives (101 - 1) / 2 = 50. The
    // integer division drops a remainder, so 102 gives 50 as well.
    ScrollBar1->setValue((vellaro::kNbTraceDepart - 1) / 2);
    ScrollBar1->setSingleStep(2);
    ScrollBar1->setPageStep(2);
    BRetracer = new QPushButton(QStringLiteral("OK"), PanelChoix);
    BRetracer->setGeometry(143, 11, 48, 25);
    BRetracer->hide();

    // Drawing speed.
    Panel13 = new Panel(Client, QRect(616, 552, 104, 64));
    Panel14 = new Panel(Panel13, QRect(1, 1, 102, 24), QStringLiteral("Vitesse du tracé"),
                        Panel::Sunken);
    Panel14->setCaptionColour(Qt::yellow);
    Panel14->setBackground(vellaro::couleurBandeau());
    VitTrace = new QSpinBox(Panel13);
    VitTrace->setGeometry(16, 32, 70, 23);
    // Typed values are held to these bounds too, so valueChanged carries a number from 1 to 1000
    // and not 0.
    VitTrace->setRange(1, 1000);
    VitTrace->setValue(5);

    // Circle read-out.
    InfoCercle = new Panel(Client, QRect(344, 560, 210, 50));
    Panel1 = new Panel(InfoCercle, QRect(1, 1, 63, 48), QStringLiteral("Cercle"), Panel::Sunken);
    Panel1->setCaptionColour(Qt::yellow);
    Panel1->setBackground(vellaro::couleurBandeau());
    LProf = vellaro::creeLabel(InfoCercle, 72, 5, QStringLiteral("Profondeur :"));
    LDiam = vellaro::creeLabel(InfoCercle, 72, 26, QStringLiteral("Diamètre :"));
    InfoCercle->hide();

    // Connected only now, so that the setValue calls above do not run the handlers on a half-built
    // window: when ScrollBar1 gets its value, BRetracer does not exist yet.
    connect(globe, &vellaro::ImageView::mouseMoved, this, &TForm1::globeMouseMove);
    connect(globe, &vellaro::ImageView::mouseLeft, this, &TForm1::globeMouseLeave);
    connect(graphe, &vellaro::ImageView::mousePressed, this, &TForm1::grapheMouseDown);
    connect(graphe, &vellaro::ImageView::mouseMoved, this, &TForm1::grapheMouseMove);
    connect(graphe, &vellaro::ImageView::mouseLeft, this, &TForm1::grapheMouseLeave);
    connect(BOKMod, &QPushButton::clicked, this, &TForm1::BOKModClick);
    connect(ScrollBar1, &QScrollBar::valueChanged, this, &TForm1::ScrollBar1Change);
    connect(BRetracer, &QPushButton::clicked, this, &TForm1::BRetracerClick);
    connect(VitTrace, &QSpinBox::valueChanged, this, &TForm1::VitTraceChange);
}

// Three local helpers create the entries, which appear in the order of the calls. The actions are
// kept in members because other methods tick, rename or enable them later, MarqueModele for
// instance.
void TForm1::creeMenu()
{
    QMenuBar* bar = menuBar();
    auto item = [this](QMenu* menu, const char* name, const QString& caption, auto handler,
                       bool checkable = false) {
        QAction* action = menu->addAction(caption);
        action->setObjectName(QString::fromLatin1(name));
        action->setCheckable(checkable);
        // triggered fires when the user picks the item, not on setChecked, so a handler can
        // correct its own mark without being called again. Qt has already toggled a checkable item
        // by the time the handler runs.
        if (handler)
            connect(action, &QAction::triggered, this, handler);
        return action;
    };
    // Puts the action straight on the menu bar, so that one click runs it without opening a menu.
    auto topItem = [this, bar](const char* name, const QString& caption, auto handler) {
        QAction* action = bar->addAction(caption);
        action->setObjectName(QString::fromLatin1(name));
        connect(action, &QAction::triggered, this, handler);
        return action;
    };
    // The owner's type is left open because both the bar and a menu can be given a submenu.
    auto submenu = [](auto* owner, const char* name, const QString& caption) {
        QMenu* menu = owner->addMenu(caption);
        menu->setObjectName(QString::fromLatin1(name));
        return menu;
    };
    Quitter = topItem("Quitter", QStringLiteral("&Quitter"), &TForm1::QuitterClick);
    Quitter->setShortcut(Qt::CTRL | Qt::Key_Q);

    MFichier = submenu(bar, "MFichier", QStringLiteral("&Fichier"));
    OuvrirSismogrammes = item(MFichier, "OuvrirSismogrammes", QStringLiteral("Ouvrir des sismogrammes…"),
                              &TForm1::OuvrirSismogrammesClick);
    OuvrirSismogrammes->setShortcut(Qt::CTRL | Qt::SHIFT | Qt::Key_O);
    MExemples = submenu(MFichier, "MExemples", QStringLiteral("Ouvrir un exemple"));
    // Each action keeps its own copy of i, as the loop variable is gone by the time of the click.
    // The index goes through OuvrirExempleClick to ChargeExemple, so it must keep meaning the same
    // entry of the list.
    for (std::size_t i = 0; i < vellaro::exemplesSismogrammes().size(); ++i)
        connect(MExemples->addAction(vellaro::exemplesSismogrammes()[i].libelle), &QAction::triggered, this,
                [this, i] { OuvrirExempleClick(static_cast<int>(i)); });

    Afficher = submenu(bar, "Afficher", QStringLiteral("&Afficher"));
    legraphe = item(Afficher, "legraphe", QStringLiteral("le graphe célérité-profondeur"),
                    &TForm1::legrapheClick, true);
    AfCercle = item(Afficher, "AfCercle", QStringLiteral("le cercle"), &TForm1::AfCercleClick,
                    true);
    AfHodochrone = item(Afficher, "AfHodochrone", QStringLiteral("l'hodochrone"),
                        &TForm1::AfHodochroneClick, true);
    AfSismogrammes = item(Afficher, "AfSismogrammes", QStringLiteral("les sismogrammes"),
                          &TForm1::AfSismogrammesClick, true);
    AfLocalisation = item(Afficher, "AfLocalisation", QStringLiteral("la localisation"),
                          &TForm1::AfLocalisationClick, true);
    PleinEcran = item(Afficher, "PleinEcran", QStringLiteral("Plein écran"), &TForm1::PleinEcranClick,
                      true);
    PleinEcran->setShortcut(Qt::Key_F11);
    // Kept apart from the menu: Escape is the tracing's before it is the full screen's.
    QuitterPleinEcran = new QAction(this);
    QuitterPleinEcran->setObjectName(QStringLiteral("QuitterPleinEcran"));
    QuitterPleinEcran->setShortcut(Qt::Key_Escape);
    // An action that sits in no menu must be added to a widget, or its shortcut does not work.
    addAction(QuitterPleinEcran);
    connect(QuitterPleinEcran, &QAction::triggered, this,
            [this] {
                // Escape must do nothing in an ordinary window; without this test it would run the
                // same handler as F11.
                if (isFullScreen())
                    PleinEcranClick();
            });

    Tracer = submenu(bar, "Tracer", QStringLiteral("&Tracer"));
    Rais = item(Tracer, "Rais", QStringLiteral("les rais sismiques"), &TForm1::RaisClick);
    RaisS = item(Tracer, "RaisS", QStringLiteral("les rais S"), &TForm1::RaisSClick);
    // A disabled item says why on hovering; the window has no status bar.
    Tracer->setToolTipsVisible(true);
    Cercle = item(Tracer, "Cercle", QStringLiteral("un cercle"), &TForm1::CercleClick, true);
    MNvCercle = item(Tracer, "MNvCercle", QStringLiteral("un nouveau cercle"),
                     &TForm1::MNvCercleClick);
    MEffacerCercles = item(Tracer, "MEffacerCercles", QStringLiteral("Effacer les cercles"),
                           &TForm1::MEffacerCerclesClick);
    MArreter = item(Tracer, "MArreter", QStringLiteral("Arrêter le tracé"),
                    &TForm1::MArreterClick);
    MArreter->setShortcut(Qt::Key_Escape);
    // Disabling an action also disables its shortcut, so Escape does not reach MArreter until it
    // is enabled.
    MArreter->setEnabled(false);
    // Qt treats one key on two enabled actions of the same window as ambiguous and triggers
    // neither, so the full-screen Escape is looked at again whenever MArreter changes state.
    connect(MArreter, &QAction::enabledChanged, this, &TForm1::majEchapPleinEcran);
    // MArreter was disabled before the signal was connected, so the starting state needs this
    // direct call.
    majEchapPleinEcran();

    MenuMod = submenu(bar, "MenuMod", QStringLiteral("&Modèle"));
    ChoisirMod = submenu(MenuMod, "ChoisirMod", QStringLiteral("Choisir"));
    Modusu = item(ChoisirMod, "Modusu", QStringLiteral("Modèle usuel"), &TForm1::ModusuClick,
                  true);
    ModUti = item(ChoisirMod, "ModUti", QStringLiteral("Modèle entré"), &TForm1::ModUtiClick,
                  true);
    // One of the two always carries the mark: the model the rays are traced in.
    auto* groupe = new QActionGroup(this);
    // The group is exclusive by default: ticking one item clears the other, and picking the ticked
    // one again leaves it ticked. MarqueModele sets the mark from Modele.
    groupe->addAction(Modusu);
    groupe->addAction(ModUti);
    // Adds its submenu to ChoisirMod, so it must come after that menu is created; called here, it
    // lands below the two model items.
    creeMenuModelesTerre();
    // The tick doubles as the model-entry state: grapheMouseDown ignores clicks without it, and
    // grapheMouseMove chooses its read-out by it. DefModClick sets it again because a second pick
    // would have cleared it, and BOKModClick ends the entry.
    DefMod = item(MenuMod, "DefMod", QStringLiteral("Définir un modèle"), &TForm1::DefModClick,
                  true);
    // A second door to the graph, kept in step with "le graphe célérité-profondeur".
    MenuItem1 = item(MenuMod, "MenuItem1", QStringLiteral("Afficher"), &TForm1::legrapheClick,
                     true);
    ChargerMod = item(MenuMod, "ChargerMod", QStringLiteral("Charger"), &TForm1::ChargerModClick);
    // Shortcuts have to stay distinct across the window: Ctrl+O loads a model, while the
    // seismograms take Ctrl+Shift+O.
    ChargerMod->setShortcut(Qt::CTRL | Qt::Key_O);
    SauveMod = item(MenuMod, "SauveMod", QStringLiteral("Sauvegarder"), &TForm1::SauveModClick);
    SauveMod->setShortcut(Qt::CTRL | Qt::Key_S);

    Copier = topItem("Copier", QStringLiteral("&Copier"), &TForm1::CopierClick);
    Copier->setData(0);
    Copier->setShortcut(Qt::CTRL | Qt::Key_C);
    Imprimer = topItem("Imprimer", QStringLiteral("&Imprimer"), &TForm1::ImprimerClick);
    Imprimer->setData(1);
    Imprimer->setShortcut(Qt::CTRL | Qt::Key_P);
    EnregistrerImage = topItem("EnregistrerImage", QStringLiteral("&Enregistrer l'image…"),
                               &TForm1::EnregistrerImageClick);
    ExporterTemps = topItem("ExporterTemps", QStringLiteral("E&xporter les temps…"),
                            &TForm1::ExporterTempsClick);
    Detail = topItem("Detail", QStringLiteral("&Détail (Moho)"), &TForm1::DetailClick);
    Surface1 = topItem("Surface1", QStringLiteral("&LVZ"), &TForm1::Surface1Click);
    Informations = topItem("Informations", QStringLiteral("I&nformations"),
                           &TForm1::InformationsClick);
    Informations->setShortcut(Qt::Key_F1);
    Aproposde = topItem("Aproposde", QStringLiteral("A &propos de"), &TForm1::AproposdeClick);
}
