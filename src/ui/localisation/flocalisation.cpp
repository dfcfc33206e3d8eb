/*
 * Locates an earthquake from the pupil's picks and shows it on a map, in a Wadati diagram and in a
 * table of residuals. donneesChangees copies the picks from the lesson and raises Generation;
 * lanceCalcul computes on a worker thread from copies, and recoitResultat takes the answer only if
 * its number is still current. The widgets are then filled on the GUI thread by montreResidus and
 * redessine. While the window is hidden, work waits for showEvent, or for attendCalcul when a
 * picture is wanted.
 */
#include "ui/localisation/flocalisation.h"

#include "core/lecon/lecon.h"
#include "core/lecon/localisationlecon.h"
#include "core/localisation/cartelocalisation.h"
#include "core/localisation/dessinwadati.h"
#include "core/globe/phases.h"
#include "core/sismo/seisme.h"
#include "ui/output/dialoguesortie.h"
#include "ui/output/itemscommuns.h"
#include "ui/widgets/window.h"
#include "ui/widgets/controles.h"
#include "ui/widgets/raccourcis.h"

#include <QAction>
#include <QDateTime>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QMouseEvent>
#include <QPushButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QTableWidget>
#include <QVBoxLayout>
#include <QWheelEvent>
#include <QtConcurrent/QtConcurrentRun>
#include <cmath>

using namespace vellaro;


// The lesson is kept by reference and must outlive the window. Connections to it name this window
// as receiver, so Qt drops them when the window is destroyed.
TFLocalisation::TFLocalisation(Lecon& lecon, QWidget* parent)
    : QMainWindow(parent)
    , LeconEnCours(lecon)
{
    setObjectName(QStringLiteral("FLocalisation"));
    setWindowTitle(QStringLiteral("Localisation"));

    auto* client = new QWidget(this);
    auto* ligne = new QHBoxLayout(client);
    ligne->setContentsMargins(4, 4, 4, 4);
    Onglets = new QTabWidget(client);
    Onglets->setObjectName(QStringLiteral("Onglets"));
    Carte = new ImageView(Onglets);
    Carte->setObjectName(QStringLiteral("Carte"));
    Carte->setMinimumSize(300, 250);
    Carte->setMouseTracking(true);
    // The filter brings the map's mouse and wheel events to this window, which holds the view and
    // the trial epicentre they change.
    Carte->installEventFilter(this);
    Wadati = new ImageView(Onglets);
    Wadati->setObjectName(QStringLiteral("Wadati"));
    Wadati->setMinimumSize(300, 250);
    Wadati->installEventFilter(this);
    Onglets->addTab(Carte, QStringLiteral("Carte"));
    Onglets->addTab(Wadati, QStringLiteral("Diagramme de Wadati"));
    ligne->addWidget(Onglets, 3);

    auto* panneau = new QVBoxLayout;
    auto* ligneProfondeur = new QHBoxLayout;
    auto* libelle = new QLabel(QStringLiteral("Profondeur du foyer :"), client);
    Profondeur = new QSpinBox(client);
    Profondeur->setObjectName(QStringLiteral("Profondeur"));
    Profondeur->setRange(0, 700);
    Profondeur->setSingleStep(5);
    Profondeur->setSuffix(QStringLiteral(" km"));
    // Comes after setRange, since a spin box stops at 99 by default and would cut a depth of 600
    // km down to that. It also comes before valueChanged is connected, so no computation starts
    // from a half-built window.
    Profondeur->setValue(static_cast<int>(std::lround(profondeurProposee(lecon))));
    libelle->setBuddy(Profondeur);
    ligneProfondeur->addWidget(libelle);
    ligneProfondeur->addWidget(Profondeur);
    ligneProfondeur->addStretch(1);
    panneau->addLayout(ligneProfondeur);
    BCalculer = new QPushButton(QStringLiteral("Calculer l'épicentre"), client);
    BCalculer->setObjectName(QStringLiteral("BCalculer"));
    BAdopter = new QPushButton(QStringLiteral("Adopter cet épicentre"), client);
    BAdopter->setObjectName(QStringLiteral("BAdopter"));
    BAdopter->setToolTip(QStringLiteral("La fenêtre « Sismogrammes » place alors les traces à leur distance de cet épicentre."));
    BAdopter->setEnabled(false);
    panneau->addWidget(BCalculer);
    panneau->addWidget(BAdopter);
    LResultat = new QLabel(client);
    LResultat->setObjectName(QStringLiteral("LResultat"));
    LResultat->setWordWrap(true);
    LResultat->setTextInteractionFlags(Qt::TextSelectableByMouse);
    panneau->addWidget(LResultat);
    LTableau = new QLabel(client);
    LTableau->setWordWrap(true);
    panneau->addWidget(LTableau);
    Residus = new QTableWidget(0, 6, client);
    Residus->setObjectName(QStringLiteral("Residus"));
    Residus->setHorizontalHeaderLabels({QStringLiteral("Station"), QStringLiteral("Phase"), QStringLiteral("Distance (°)"),
                                        QStringLiteral("Mesuré (s)"), QStringLiteral("Modèle (s)"),
                                        QStringLiteral("Résidu (s)")});
    Residus->setEditTriggers(QAbstractItemView::NoEditTriggers);
    Residus->verticalHeader()->hide();
    // One line of text per pick: twenty picks fit without scrolling.
    Residus->verticalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
    Residus->horizontalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
    panneau->addWidget(Residus, 1);
    LEtat = new QLabel(client);
    LEtat->setObjectName(QStringLiteral("LEtat"));
    LEtat->setWordWrap(true);
    panneau->addWidget(LEtat);
    ligne->addLayout(panneau, 2);
    setCentralWidget(client);

    QMenuBar* bar = menuBar();
    const auto image = [this] { return BitmapCopie(); };
    MFermer = itemFermer(bar, this, "MFermer", QStringLiteral("&Fermer"));
    MCopier = itemImage(bar, this, "MCopier", QStringLiteral("&Copier"), false, image);
    MImprimer = itemImage(bar, this, "MImprimer", QStringLiteral("&Imprimer"), true, image);
    MEnregistrer = ajouteItem(bar, this, "MEnregistrer", QStringLiteral("&Enregistrer l'image…"),
                              [this] { enregistreImage(this, [this](double echelle) { return BitmapCopie(echelle); }); });
    QMenu* menuCarte = bar->addMenu(QStringLiteral("C&arte"));
    MRecentrer = menuCarte->addAction(QStringLiteral("&Recentrer sur les stations"));
    MRecentrer->setObjectName(QStringLiteral("MRecentrer"));
    MRecentrer->setShortcut(Qt::Key_Home);
    connect(MRecentrer, &QAction::triggered, this, [this] {
        // Gives up the pupil's own view, so later changes of stations recentre the map again.
        VueChoisie = false;
        recentre();
        redessine();
    });
    MEffacerEssai = menuCarte->addAction(QStringLiteral("&Effacer l'épicentre d'essai"));
    MEffacerEssai->setObjectName(QStringLiteral("MEffacerEssai"));
    connect(MEffacerEssai, &QAction::triggered, this, [this] { PlaceEssai(std::nullopt); });
    MInfo = itemInformation(bar, this, "MInfo", QStringLiteral("I&nformation"), 7);
    donnePrioriteAuxRaccourcis();

    connect(BCalculer, &QPushButton::clicked, this, &TFLocalisation::CalculeEpicentre);
    connect(BAdopter, &QPushButton::clicked, this, &TFLocalisation::AdopteEpicentre);
    connect(Profondeur, &QSpinBox::valueChanged, this, &TFLocalisation::donneesChangees);
    connect(Onglets, &QTabWidget::currentChanged, this, [this] { redessine(); });
    // A finished future may hold no result, for instance after a cancellation, and result() cannot
    // be read then. If attendCalcul has already taken this result, recoitResultat turns the second
    // delivery away.
    connect(&Calcul, &QFutureWatcher<ResultatLocalisation>::finished, this, [this] {
        if (Calcul.future().isValid() && Calcul.future().resultCount() > 0)
            recoitResultat(Calcul.result());
    });
    for (auto signal : {&Lecon::modeleChange, &Lecon::pointesChangees, &Lecon::stationsChangees})
        connect(&lecon, signal, this, &TFLocalisation::donneesChangees);
    // New records are a new exercise: the depth starts from theirs when they
    // bring one, and the epicentre waits to be asked for again.
    connect(&lecon, &Lecon::enregistrementsChanges, this, [this] {
        {
            // Without the blocker, setValue would call donneesChangees while the old solution and
            // trial are still in place. The call at the end of this handler does the work once,
            // after everything is cleared.
            const QSignalBlocker b(Profondeur);
            Profondeur->setValue(static_cast<int>(std::lround(profondeurProposee(LeconEnCours))));
        }
        Demandee = false;
        Solution.reset();
        Refus.clear();
        Essai.reset();
        // Cleared before donneesChangees, which recentres on different stations only when no view
        // has been chosen.
        VueChoisie = false;
        BAdopter->setEnabled(false);
        donneesChangees();
    });
    // etat() reads the catalogue's epicentre from the lesson at each drawing, so a changed event
    // needs a redraw but no new computation.
    connect(&lecon, &Lecon::evenementChange, this, [this] { redessine(); });

    resize(1000, 640);
    // Fills Pointes and brings Generation to 1. The window is still hidden, so the computation
    // itself waits until it is shown or a picture is requested.
    donneesChangees();
}

TFLocalisation::~TFLocalisation()
{
    // The task holds only its own copies; waiting keeps it from outliving the
    // application that owns the thread pool.
    Calcul.waitForFinished();
}

void TFLocalisation::placeLaPremiereFois(const QRect& cadrePrincipal)
{
    // Only the first call moves the window; afterwards it stays where the user put it.
    if (Placee)
        return;
    move(cadrePrincipal.x() + 40, cadrePrincipal.y() + 80);
    Placee = true;
}

void TFLocalisation::donneesChangees()
{
    SansPosition.clear();
    // The old picks serve to tell a change of stations from a change of times. Correcting the time
    // of an existing pick keeps the view, while one more pick changes the size and recentres,
    // unless the pupil has chosen a view.
    const std::vector<PointeLocalisation> avant = Pointes;
    Pointes = pointesALocaliser(LeconEnCours, &SansPosition);
    const bool autresStations = avant.size() != Pointes.size()
                                || !std::equal(avant.begin(), avant.end(), Pointes.begin(),
                                               [](const PointeLocalisation& a, const PointeLocalisation& b) {
                                                   return a.station == b.station;
                                               });
    if (autresStations && !VueChoisie)
        recentre();
    // Makes any running computation out of date: if number 4 is under way and this gives 5, the
    // result marked 4 will be refused.
    ++Generation;
    // The trial epicentre's residuals belong to the old times.
    ResidusEssai.reset();
    // A hidden window only counts the change. GenerationLancee stays behind, and showEvent starts
    // one computation however many changes have piled up.
    if (isVisible())
        lanceCalcul();
    montreResidus();
    redessine();
}

void TFLocalisation::lanceCalcul()
{
    GenerationLancee = Generation;
    const auto& m = LeconEnCours.modele();
    // Everything is captured by value, and the spin box is read here on the GUI thread, so the
    // task touches neither widgets nor members. A new future replaces the watched one; the earlier
    // task may run on, but its result is no longer delivered. With no model loaded, a default
    // ModeleExact is used.
    Calcul.setFuture(QtConcurrent::run([generation = Generation, modele = m ? m->exact : ModeleExact{},
                                        profondeur = static_cast<double>(Profondeur->value()), pointes = Pointes,
                                        demandee = Demandee] {
        ResultatLocalisation r;
        r.generation = generation;
        r.tables = tablesTemps(modele, profondeur);
        r.cercles = cerclesStations(pointes, r.tables);
        r.wadati = diagrammeWadati(pointes);
        // The search runs only when asked for, and only if refusLocalisation gives no reason
        // against it. A result therefore carries a reason or a localisation attempt, not both.
        if (demandee) {
            r.refus = refusLocalisation(pointes, r.tables);
            if (r.refus.isEmpty())
                r.localisation = localise(pointes, r.tables);
        }
        return r;
    }));
}

// Takes the result of each generation at most once and returns false for an outdated or repeated
// one, leaving the members untouched.
bool TFLocalisation::recoitResultat(const ResultatLocalisation& r)
{
    if (r.generation != Generation || r.generation == GenerationRecue)
        return false;
    GenerationRecue = r.generation;
    Tables = r.tables;
    Cercles = r.cercles;
    DiagrammeWadati = r.wadati;
    // Both are replaced together, so a refusal also removes the previous epicentre. When nothing
    // was asked for, neither is touched.
    if (Demandee) {
        Solution = r.localisation;
        Refus = r.refus;
    }
    // donneesChangees dropped the trial's residuals along with the old times; they are worked out
    // again here, once the new tables are in place.
    if (Essai)
        ResidusEssai = evalueEpicentre(Pointes, *Tables, *Essai);
    BAdopter->setEnabled(Solution.has_value());
    montreResidus();
    redessine();
    return true;
}

// Returns at once if the current result is already in, and starts the computation if nobody has,
// as happens with a hidden window. The result is then taken directly, because the watcher's
// finished signal needs the event loop, which this wait is blocking.
void TFLocalisation::attendCalcul()
{
    if (GenerationRecue == Generation)
        return;
    if (GenerationLancee != Generation)
        lanceCalcul();
    Calcul.waitForFinished();
    recoitResultat(Calcul.result());
}

void TFLocalisation::CalculeEpicentre()
{
    Demandee = true;
    // The data may be unchanged, but a new number is still needed. If result 3 has already been
    // received, another result marked 3 would be refused as a repeat and the epicentre would never
    // appear.
    ++Generation;
    LResultat->setText(QStringLiteral("Calcul de l'épicentre…"));
    lanceCalcul();
}

void TFLocalisation::AdopteEpicentre()
{
    // BAdopter is disabled without a solution, but this method is public and can be called without
    // the button.
    if (!Solution)
        return;
    Evenement e;
    e.latitude = Solution->epicentre.latitude;
    e.longitude = Solution->epicentre.longitude;
    e.profondeur = Solution->profondeur;
    e.origine = Solution->origine;
    LeconEnCours.adopteEvenement(e);
    // Set after the adoption: a redraw caused by evenementChange rewrites LEtat and would erase
    // the message if it came first. The next redraw does replace it.
    LEtat->setText(QStringLiteral("Épicentre adopté : la fenêtre « Sismogrammes » place les traces à leur distance."));
}

void TFLocalisation::PlaceEssai(const std::optional<PointGeo>& essai)
{
    Essai = essai;
    // Before the first tables arrive, the trial has no residuals and recoitResultat supplies them
    // later. An empty trial leaves them unset, so the table goes back to the computed epicentre.
    ResidusEssai.reset();
    if (Essai && Tables)
        ResidusEssai = evalueEpicentre(Pointes, *Tables, *Essai);
    montreResidus();
    redessine();
}

void TFLocalisation::montreResidus()
{
    const QLocale l;
    // The trial comes before the computed solution. The pointer refers to a member that this
    // method does not change, so it stays valid to the end.
    const Localisation* montre = ResidusEssai ? &*ResidusEssai : (Solution ? &*Solution : nullptr);
    // Removing the rows deletes their items, so nothing from the former table remains if there is
    // nothing to show.
    Residus->setRowCount(0);
    if (ResidusEssai)
        LTableau->setText(QStringLiteral("Épicentre d'essai %1 %2 : temps mesurés et temps du modèle, "
                                         "avec l'heure d'origine qui convient le mieux.")
                              .arg(texteLatitude(Essai->latitude, l), texteLongitude(Essai->longitude, l)));
    else if (Solution)
        LTableau->setText(QStringLiteral("Résidus de l'épicentre calculé :"));
    else
        LTableau->setText(QStringLiteral("Cliquez sur la carte pour essayer un épicentre."));
    if (!montre)
        return;
    Residus->setRowCount(static_cast<int>(montre->residus.size()));
    int row = 0;
    for (const ResiduPointe& r : montre->residus) {
        // Without a model time for the phase there is no residual to speak of, so both columns get
        // a dash instead of a misleading number.
        const QStringList champs = {r.station, QString(QLatin1Char(r.phase)), l.toString(r.distance, 'f', 2),
                                    l.toString(r.observe, 'f', 1),
                                    r.calcule ? l.toString(*r.calcule, 'f', 1) : QStringLiteral("—"),
                                    r.calcule ? l.toString(r.residu, 'f', 2) : QStringLiteral("—")};
        for (int c = 0; c < champs.size(); ++c) {
            auto* item = new QTableWidgetItem(champs[c]);
            if (c >= 2)
                item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
            // The table takes ownership of the item and deletes it with its row.
            Residus->setItem(row, c, item);
        }
        ++row;
    }
}

// Copies the current state for the map code. recentre and donneesCarte both start from it, so the
// view is chosen from the same data that is drawn.
EtatLocalisation TFLocalisation::etat() const
{
    EtatLocalisation e;
    e.pointes = Pointes;
    e.cercles = Cercles;
    e.solution = Solution;
    e.catalogue = epicentreCatalogue(LeconEnCours);
    e.essai = Essai;
    if (const auto& m = LeconEnCours.modele())
        e.nomModele = m->nom;
    return e;
}

void TFLocalisation::recentre()
{
    // With no picks there is nothing to centre on, and the present view is kept.
    if (!Pointes.empty())
        Vue = vueLocalisation(etat());
}

DonneesCarte TFLocalisation::donneesCarte() const
{
    return donneesCarteLocalisation(etat(), Vue);
}

// Does nothing while hidden: showEvent draws on return, and BitmapCopie makes its picture from the
// members without needing the widgets' bitmaps.
void TFLocalisation::redessine()
{
    if (!isVisible())
        return;
    const QLocale l;
    QStringList etat;
    if (Pointes.empty())
        etat << QStringLiteral("Pointez P et S sur les sismogrammes d'au moins trois stations "
                               "(fenêtre « Sismogrammes »), puis calculez l'épicentre.");
    if (!SansPosition.isEmpty())
        etat << QStringLiteral("Stations sans coordonnées (donnez le fichier des stations) : %1.")
                    .arg(SansPosition.join(QStringLiteral(", ")));
    // Empty tables mean no times for this model and depth, and the reason is displayed. The model
    // is tested first because it is dereferenced on the next line.
    if (Tables && Tables->distances.empty() && LeconEnCours.modele())
        etat << refusPhases(LeconEnCours.modele()->exact, Profondeur->value());
    LEtat->setText(etat.join(QLatin1Char(' ')));

    // A pending request comes before an earlier solution, so its figures are not read as the
    // answer for the new data. The map keeps drawing that solution until the new result arrives.
    if (Demandee && GenerationRecue != Generation)
        LResultat->setText(QStringLiteral("Calcul de l'épicentre…"));
    else if (Solution)
        LResultat->setText(QStringLiteral("<b>Épicentre : %1 %2</b><br>Origine : %3<br>Écart quadratique moyen : %4 s "
                                          "(%5 pointés, %6 stations)")
                               .arg(texteLatitude(Solution->epicentre.latitude, l),
                                    texteLongitude(Solution->epicentre.longitude, l),
                                    texteInstantUtc(Solution->origine, l), l.toString(Solution->rms, 'f', 2))
                               .arg(Solution->nbPointes)
                               .arg(Solution->nbStations));
    else if (!Refus.isEmpty())
        LResultat->setText(Refus);
    else
        LResultat->clear();

    // Only the tab in front is drawn; currentChanged calls this method again when the other one
    // comes forward.
    if (Onglets->currentWidget() == Wadati)
        Wadati->setBitmap(dessineWadati(Wadati->size(), DiagrammeWadati, l, Wadati->devicePixelRatioF()));
    else
        Carte->setBitmap(dessineCarte(Carte->size(), donneesCarte(), Carte->devicePixelRatioF()));
    Onglets->currentWidget()->update();
}

QImage TFLocalisation::BitmapCopie(double echelle)
{
    // Waiting first makes the picture match the current picks, even if the window was never shown.
    // The scale then takes the place that the screen's pixel ratio has in redessine.
    attendCalcul();
    redessine();
    if (Onglets->currentWidget() == Wadati)
        return dessineWadati(Wadati->size(), DiagrammeWadati, QLocale(), echelle);
    return dessineCarte(Carte->size(), donneesCarte(), echelle);
}

void TFLocalisation::showEvent(QShowEvent* event)
{
    QMainWindow::showEvent(event);
    // Catches up with changes made while hidden. If the last computation started is still the
    // current one, it is not started again.
    if (GenerationLancee != Generation)
        lanceCalcul();
    redessine();
    emit visibiliteChangee(true);
}

void TFLocalisation::hideEvent(QHideEvent* event)
{
    QMainWindow::hideEvent(event);
    // Minimising can also bring a hide event, but the window is still open then and its visibility
    // is not reported as lost.
    if (!isMinimized())
        emit visibiliteChangee(false);
}

bool TFLocalisation::eventFilter(QObject* watched, QEvent* event)
{
    // Another screen may have another pixel ratio.
    if ((watched == Carte || watched == Wadati)
        && (event->type() == QEvent::Resize || vellaro::changeDEcran(event)) && isVisible())
        redessine();
    // The diagram needs only the redraw above; from here on the gestures concern the map alone.
    if (watched != Carte)
        return QMainWindow::eventFilter(watched, event);
    switch (event->type()) {
    case QEvent::MouseButtonPress: {
        const auto* e = static_cast<QMouseEvent*>(event);
        if (e->button() == Qt::LeftButton) {
            // A press is not yet a click or a drag: the movement that follows decides, and a click
            // takes effect on release.
            Appui = e->position().toPoint();
            DernierePosition = Appui;
            Glisse = false;
        } else if (e->button() == Qt::RightButton) {
            PlaceEssai(std::nullopt);
        }
        return true;
    }
    case QEvent::MouseMove: {
        const auto* e = static_cast<QMouseEvent*>(event);
        // Mouse tracking also sends moves with no button held; these go on to the default
        // handling.
        if (!Appui || !(e->buttons() & Qt::LeftButton))
            break;
        const QPoint ici = e->position().toPoint();
        // Small shakes still count as a click: a move of (2, 2) has length 4 and is ignored, while
        // (3, 2) reaches 5 and starts a drag. Once Glisse is set the test is skipped, so coming
        // back to the start does not turn the drag into a click.
        if (!Glisse && (ici - *Appui).manhattanLength() < 5)
            return true;
        Glisse = true;
        // Turns from the last position, not from the press, because Vue already contains the
        // earlier steps. At the first step the two are the same point, so the distance covered
        // below the threshold is not lost.
        Vue = tourneVue(Carte->size(), Vue, *DernierePosition, ici);
        VueChoisie = true;
        DernierePosition = ici;
        redessine();
        return true;
    }
    case QEvent::MouseButtonRelease: {
        const auto* e = static_cast<QMouseEvent*>(event);
        // Only a press and release without a drag places a trial. Where pointDeCarte finds no
        // point, the existing trial stays.
        if (e->button() == Qt::LeftButton && Appui && !Glisse)
            if (const auto p = pointDeCarte(Carte->size(), Vue, e->position()))
                PlaceEssai(*p);
        // Releasing another button also ends the gesture; turning the map further takes a new left
        // press.
        Appui.reset();
        return true;
    }
    case QEvent::Wheel: {
        const auto* e = static_cast<QWheelEvent*>(event);
        // Qt gives 120 for one ordinary wheel notch, which multiplies the zoom factor by 1.25.
        // Finer wheels give fractions: 60 is half a notch, or about 1.118. A purely horizontal
        // scroll gives 0 and changes nothing.
        const double crans = e->angleDelta().y() / 120.0;
        if (crans != 0) {
            // The place under the mouse stays under it, as on any map.
            const auto sous = pointDeCarte(Carte->size(), Vue, e->position());
            // The place under the mouse was found with the old view, so it has to be read before
            // this line. It is then projected in the zoomed view and turned back under the
            // pointer; with no place there, only the zoom applies.
            Vue = zoomeVue(Vue, std::pow(1.25, crans));
            if (sous)
                if (const auto ici = projette(Carte->size(), Vue, *sous))
                    Vue = tourneVue(Carte->size(), Vue, *ici, e->position());
            VueChoisie = true;
            redessine();
        }
        return true;
    }
    default:
        break;
    }
    return QMainWindow::eventFilter(watched, event);
}
