/*
 * Plots travel-time curves that are computed in the background, beside traced dots and measured
 * times. A change of model or depth goes through invalideCourbes, which raises Generation and
 * drops the curves; lanceCalcul works on copies, and recoitCourbes accepts only a result of the
 * current generation. donnees gathers curves, dots, picks and check boxes into one description,
 * shared by the screen, the image copy and the CSV. While the window is hidden, changes only clear
 * AJour, and showing it redraws.
 */
#include "ui/hodochrone/fhodochrone.h"

#include "core/lecon/lecon.h"

#include "ui/widgets/window.h"
#include "ui/widgets/controles.h"
#include "ui/widgets/errorbox.h"
#include "ui/widgets/raccourcis.h"
#include "ui/widgets/fenetres.h"
#include "ui/info/info_b.h"
#include "core/hodochrone/courbeshodochrone.h"
#include "core/raster/draw.h"
#include "core/model/donnees.h"
#include "core/model/modeleterre.h"
#include "core/globe/courbeexacte.h"
#include "ui/output/dialoguesortie.h"
#include "ui/output/itemscommuns.h"
#include "ui/output/sortie.h"

#include <QAction>
#include <QCheckBox>
#include <QEvent>
#include <QFile>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QSpinBox>
#include <QVBoxLayout>
#include <QtConcurrent/QtConcurrentRun>

using namespace vellaro;

namespace {

// The comparison is exact, so the slightest change in a velocity makes a different model. The
// four-iterator form of std::equal also returns false when the lengths differ.
bool memesPoints(const ModeleExact& a, const ModeleExact& b)
{
    return a.rayon == b.rayon
           && std::equal(a.points.begin(), a.points.end(), b.points.begin(), b.points.end(),
                         [](const PointTerre& p, const PointTerre& q) {
                             return p.profondeur == q.profondeur && p.celeriteP == q.celeriteP
                                    && p.celeriteS == q.celeriteS;
                         });
}

// The real-Earth reference, read once from the shipped ak135 file; without the
// file the check box shows nothing.
std::optional<ModeleExact> modeleReferenceAk135()
{
    // A failed read is remembered like a successful one: a file put in place later is not noticed
    // until the program restarts.
    static const std::optional<ModeleExact> reference = []() -> std::optional<ModeleExact> {
        ModeleTerre terre;
        const QString chemin = cheminDonnees(QString::fromLatin1(kFichierAk135));
        if (chemin.isEmpty() || !litModeleTerre(chemin, terre))
            return std::nullopt;
        return modeleDepuisTerre(terre);
    }();
    return reference;
}

QCheckBox* caseACocher(QWidget* parent, const char* nom, const QString& libelle, bool cochee)
{
    auto* c = new QCheckBox(libelle, parent);
    c->setObjectName(QString::fromLatin1(nom));
    c->setChecked(cochee);
    return c;
}

CourbesModele filtre(const CourbesModele& c, const std::vector<Famille>& familles,
                     const QStringList& phases)
{
    CourbesModele r = filtreFamilles(c, familles);
    // An empty list means no restriction. Otherwise a phase must pass both tests: its family is
    // wanted and its name is listed.
    if (!phases.isEmpty())
        std::erase_if(r.phases, [&](const CourbePhase& p) { return !phases.contains(p.phase); });
    return r;
}

} // namespace

TFHodochrone::TFHodochrone(Lecon& lecon, QWidget* parent)
    : QMainWindow(parent)
{
    setObjectName(QStringLiteral("FHodochrone"));
    setWindowTitle(QStringLiteral("Hodochrone"));

    Client = new QWidget(this);
    auto* colonne = new QVBoxLayout(Client);
    colonne->setContentsMargins(4, 4, 4, 4);
    colonne->setSpacing(4);
    auto* ligne = new QHBoxLayout;
    ligne->setSpacing(12);
    CBOndesP = caseACocher(Client, "CBOndesP", QStringLiteral("Ondes P"), true);
    CBOndesS = caseACocher(Client, "CBOndesS", QStringLiteral("Ondes S"), true);
    CBReflexions = caseACocher(Client, "CBReflexions", QStringLiteral("Réflexions sur le noyau"),
                               false);
    auto* libelle = new QLabel(QStringLiteral("Profondeur du foyer :"), Client);
    Profondeur = new QSpinBox(Client);
    Profondeur->setObjectName(QStringLiteral("Profondeur"));
    Profondeur->setRange(0, 700);
    Profondeur->setSingleStep(10);
    Profondeur->setSuffix(QStringLiteral(" km"));
    Profondeur->setValue(0);
    // Typing "600" asks for 6, 60, then 600: each overtakes the last, and only
    // the final depth is drawn.
    Profondeur->setKeyboardTracking(true);
    libelle->setBuddy(Profondeur);
    CBReference = caseACocher(Client, "CBReference", QStringLiteral("Terre réelle (ak135)"), false);
    for (QWidget* w : {static_cast<QWidget*>(CBOndesP), static_cast<QWidget*>(CBOndesS),
                       static_cast<QWidget*>(CBReflexions), static_cast<QWidget*>(libelle),
                       static_cast<QWidget*>(Profondeur), static_cast<QWidget*>(CBReference)})
        ligne->addWidget(w);
    ligne->addStretch(1);
    colonne->addLayout(ligne);
    Trace = new ImageView(Client);
    Trace->setObjectName(QStringLiteral("Trace"));
    Trace->setMinimumSize(300, 200);
    Trace->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    Trace->setMouseTracking(true);
    // Lets eventFilter see the plot's own resize events, which the window would not receive.
    Trace->installEventFilter(this);
    colonne->addWidget(Trace, 1);
    setCentralWidget(Client);

    // A child of Trace, so TraceMouseMove can place it in the same coordinates as the pointer.
    LLecture = new QLineEdit(Trace);
    LLecture->setReadOnly(true);
    LLecture->setFocusPolicy(Qt::NoFocus);
    LLecture->resize(280, 21);
    LLecture->hide();

    QMenuBar* bar = menuBar();
    auto item = [this, bar](const char* name, const QString& caption, auto handler) {
        return vellaro::ajouteItem(bar, this, name, caption, handler);
    };
    // The same keys as the other drawing windows.
    const auto image = [this] { return BitmapCopie(); };
    MFermer = itemFermer(bar, this, "MFermer", QStringLiteral("&Fermer"));
    MCopier = itemImage(bar, this, "MCopier", QStringLiteral("&Copier"), false, image);
    MImprimer = itemImage(bar, this, "MImprimer", QStringLiteral("&Imprimer"), true, image);
    MEnregistrer = item("MEnregistrer", QStringLiteral("&Enregistrer l'image…"),
                        &TFHodochrone::MEnregistrerClick);
    MExporter = item("MExporter", QStringLiteral("E&xporter les temps…"),
                     &TFHodochrone::MExporterClick);
    MInfo = itemInformation(bar, this, "MInfo", QStringLiteral("I&nformation"), 4);
    vellaro::donnePrioriteAuxRaccourcis();

    // Connected after the controls have their starting values, so that setting those runs no
    // handler.
    connect(CBReference, &QCheckBox::toggled, this, &TFHodochrone::CBReferenceClick);
    for (QCheckBox* c : {CBOndesP, CBOndesS, CBReflexions})
        connect(c, &QCheckBox::toggled, this, &TFHodochrone::FamillesClick);
    connect(Profondeur, &QSpinBox::valueChanged, this, &TFHodochrone::ProfondeurChange);
    connect(Trace, &ImageView::mouseMoved, this, &TFHodochrone::TraceMouseMove);
    connect(Trace, &ImageView::mouseLeft, this, &TFHodochrone::TraceMouseLeave);
    // The same result may already have been taken by attendCourbes; recoitCourbes then refuses it.
    // The count is checked first because result() needs a result to return.
    connect(&Calcul, &QFutureWatcher<ResultatCourbes>::finished, this, [this] {
        if (Calcul.future().isValid() && Calcul.future().resultCount() > 0)
            recoitCourbes(Calcul.result());
    });

    // Passing this as the context object ends these connections when the window is destroyed, so
    // no lambda runs on a dead window.
    connect(&lecon, &Lecon::modeleChange, this, [this, &lecon] {
        if (lecon.modele())
            NouveauModele(lecon.modele()->exact, lecon.modele()->nom);
    });
    connect(&lecon, &Lecon::traceChange, this, [this, &lecon](Onde onde) {
        if (const auto& t = lecon.trace(onde))
            TraceTermine(onde, t->tempsParc, t->nbRais);
    });
    // The measured times move with the picks and with whatever places them.
    const auto mesures = [this, &lecon] { NouveauxTempsMesures(lecon.tempsMesures()); };
    connect(&lecon, &Lecon::pointesChangees, this, mesures);
    connect(&lecon, &Lecon::enregistrementsChanges, this, mesures);
    connect(&lecon, &Lecon::stationsChangees, this, mesures);
    connect(&lecon, &Lecon::evenementChange, this, mesures);
    // A model loaded before the window existed emits no further signal, so it is fetched here.
    if (lecon.modele())
        NouveauModele(lecon.modele()->exact, lecon.modele()->nom);

    resize(700, 500);
}

TFHodochrone::~TFHodochrone()
{
    // The task holds only its own copies; waiting keeps it from outliving the
    // application that owns the thread pool.
    Calcul.waitForFinished();
}

// Three cases: different points drop the curves and start again; the same points under another
// name only need a new title; the same points and name need nothing. The dots are not erased here,
// since donnees decides whether they still fit the model.
void TFHodochrone::NouveauModele(const ModeleExact& modele, const QString& nom)
{
    const bool memeNom = nom == NomModele;
    NomModele = nom;
    if (!memesPoints(modele, Modele)) {
        Modele = modele;
        invalideCourbes();
        return;
    }
    if (!memeNom) {
        AJour = false;
        if (isVisible())
            redessine();
    }
}

// The model is stored with its table so that donnees can later tell whether the dots belong to the
// model in use. Only the P branch sets NbRais, the count that csv reports.
void TFHodochrone::TraceTermine(Onde onde, const std::vector<std::int32_t>& tempsParc, int nbRais)
{
    if (onde == Onde::S) {
        ModeleTraceS = Modele;
        TempsParcS = tempsParc;
    } else {
        ModeleTrace = Modele;
        TempsParc = tempsParc;
        NbRais = nbRais;
    }
    AJour = false;
    if (isVisible())
        redessine();
}

void TFHodochrone::placeLaPremiereFois(const QRect& cadrePrincipal)
{
    if (Placee)
        return;
    // For a main frame whose right edge is at 1279 and a window 700 wide, x is 1279 - 700 - 20 =
    // 559.
    move(cadrePrincipal.right() - frameGeometry().width() - 20, cadrePrincipal.y() + 60);
    Placee = true;
}

void TFHodochrone::choisitPhases(const QStringList& phases)
{
    // As in the published tables, "P" from a buried focus is p near the
    // epicentre, then P; likewise S.
    PhasesChoisies = phases;
    if (phases.contains(QStringLiteral("P")) && !phases.contains(QStringLiteral("p")))
        PhasesChoisies << QStringLiteral("p");
    // "PKP" names both of its branches.
    if (phases.contains(QStringLiteral("PKP")))
        PhasesChoisies << QStringLiteral("PKPab") << QStringLiteral("PKPbc");
    if (phases.contains(QStringLiteral("S")) && !phases.contains(QStringLiteral("s")))
        PhasesChoisies << QStringLiteral("s");
    // An empty list leaves the check boxes as the user set them.
    if (!phases.isEmpty()) {
        auto contient = [&](Famille f) {
            return std::any_of(phases.begin(), phases.end(),
                               [f](const QString& p) { return famillePhase(p) == f; });
        };
        // Without the blockers, each box that changes would run FamillesClick and redraw; the
        // single redraw at the end is enough.
        const QSignalBlocker b1(CBOndesP), b2(CBOndesS), b3(CBReflexions);
        CBOndesP->setChecked(contient(Famille::OndesP));
        CBOndesS->setChecked(contient(Famille::OndesS));
        CBReflexions->setChecked(contient(Famille::Reflexions));
    }
    AJour = false;
    if (isVisible())
        redessine();
}

void TFHodochrone::NouveauxTempsMesures(const std::vector<TempsMesure>& mesures)
{
    TempsMesures = mesures;
    AJour = false;
    if (isVisible())
        redessine();
}

void TFHodochrone::invalideCourbes()
{
    // Raised even when the window is hidden, so that a computation still running for the old model
    // or depth is refused when it ends.
    ++Generation;
    Courbes.reset();
    Reference.reset();
    AJour = false;
    // A hidden window computes nothing until it is shown or asked for its table.
    if (isVisible()) {
        // Launched before the redraw, so that redessine finds a computation under way and draws
        // the plot without its curves.
        lanceCalcul();
        redessine();
    }
}

// Must run after Generation has been raised, because the task carries that number and
// recoitCourbes compares it.
void TFHodochrone::lanceCalcul()
{
    GenerationLancee = Generation;
    std::optional<ModeleExact> reference;
    // When the reference file is missing, an empty model stands in for it. Reference still
    // receives a value, so courbesAJour can become true instead of asking for a new computation at
    // each redraw.
    if (CBReference->isChecked())
        reference = modeleReferenceAk135().value_or(ModeleExact{});
    // The captures are evaluated here, in the window's thread, so the worker touches neither the
    // widgets nor the members. setFuture makes the watcher drop the previous task, which may run
    // on but no longer signals its end.
    Calcul.setFuture(QtConcurrent::run(
        [generation = Generation, modele = Modele, reference, profondeur = Profondeur->value()] {
            ResultatCourbes r;
            r.generation = generation;
            r.modele = calculeCourbesModele(modele, profondeur);
            if (reference)
                r.reference = calculeCourbesModele(*reference, profondeur);
            return r;
        }));
}

bool TFHodochrone::recoitCourbes(const ResultatCourbes& resultat)
{
    // At generation 3, a result numbered 2 is out of date and dropped. Number 3 is taken once; the
    // second delivery, from the finished signal after a blocking wait, is refused through
    // GenerationRecue.
    if (resultat.generation != Generation || resultat.generation == GenerationRecue)
        return false;
    GenerationRecue = resultat.generation;
    Courbes = resultat.modele;
    // A result without a reference leaves the earlier one in place. That one still fits, because
    // invalideCourbes clears it at each change of model or depth.
    if (resultat.reference)
        Reference = resultat.reference;
    AJour = false;
    if (isVisible())
        redessine();
    return true;
}

bool TFHodochrone::courbesAJour() const
{
    // The reference counts only while its box is checked, so unchecking the box needs no
    // computation.
    return Courbes && (!CBReference->isChecked() || Reference);
}

bool TFHodochrone::calculEnCours() const
{
    // The generation test excludes a task that is still running for a superseded model or depth.
    return !courbesAJour() && GenerationLancee == Generation && Calcul.isRunning();
}

void TFHodochrone::attendCourbes()
{
    if (courbesAJour())
        return;
    // A task already launched for this generation is waited for rather than started again. Its
    // result is taken directly, without waiting for the event loop to deliver the finished signal.
    if (GenerationLancee == Generation && Calcul.future().isValid()) {
        Calcul.waitForFinished();
        recoitCourbes(Calcul.result());
    }
    // Nothing asked yet, or asked before the reference was.
    if (!courbesAJour()) {
        // A new number is required: if generation 4 was received without a reference and the box
        // was checked afterwards, a second result numbered 4 would be refused.
        ++Generation;
        lanceCalcul();
        Calcul.waitForFinished();
        recoitCourbes(Calcul.result());
    }
}

DonneesHodochrone TFHodochrone::donnees() const
{
    DonneesHodochrone d;
    // The title follows what the model's curves contain, not the state of the S box.
    const bool ondesS = Courbes && !Courbes->premiereS.empty();
    d.titre = QStringLiteral("Hodochrone des ondes %1 : %2")
                  .arg(ondesS ? QStringLiteral("P et S") : QStringLiteral("P"), NomModele);
    if (Profondeur->value() > 0)
        d.titre += QStringLiteral(", foyer à %1 km").arg(Profondeur->value());
    d.tempsMesures = TempsMesures;
    d.ondesP = CBOndesP->isChecked();
    d.ondesS = CBOndesS->isChecked();
    std::vector<Famille> familles;
    if (d.ondesP)
        familles.push_back(Famille::OndesP);
    if (d.ondesS)
        familles.push_back(Famille::OndesS);
    if (CBReflexions->isChecked())
        familles.push_back(Famille::Reflexions);
    // Curves that have not arrived are simply left out, so this can be called at any moment;
    // enCalcul below reports that some are lacking.
    if (Courbes)
        d.courbes = filtre(*Courbes, familles, PhasesChoisies);
    if (CBReference->isChecked() && Reference)
        d.courbesReference = filtre(*Reference, familles, PhasesChoisies);
    d.enCalcul = !courbesAJour();
    // The dots were traced from the surface: they belong beside depth 0 only.
    if (Profondeur->value() > 0 && (!TempsParc.empty() || !TempsParcS.empty()))
        d.message = QStringLiteral("Les points du tracé partent d'un foyer en surface");
    if (Profondeur->value() == 0) {
        // Dots are shown only beside the curves of the model they were traced with, and only from
        // a table of exactly 181 entries. As the tables are kept, returning to that model brings
        // the dots back.
        if (TempsParc.size() == 181 && memesPoints(ModeleTrace, Modele))
            d.tempsTrace = TempsParc;
        if (TempsParcS.size() == 181 && memesPoints(ModeleTraceS, Modele))
            d.tempsTraceS = TempsParcS;
    }
    return d;
}

void TFHodochrone::redessine()
{
    // Covers a window shown for the first time and a reference box just checked. The plot is drawn
    // at once with what is available, and recoitCourbes redraws it when the rest arrives.
    if (!courbesAJour() && !calculEnCours()) {
        ++Generation;
        lanceCalcul();
    }
    const DonneesHodochrone d = donnees();
    const QSize taille = Trace->size();
    // At the screen's resolution, so that a HiDPI screen shows sharp lines.
    Trace->setBitmap(traceHodochrone(taille, d, &Cadre, Trace->devicePixelRatioF()));
    Trace->update();
    // A picture drawn without all its curves stays marked as stale, so BitmapCopie will not hand
    // it out as finished.
    AJour = courbesAJour();
}

QImage TFHodochrone::BitmapCopie(double echelle)
{
    attendCourbes();
    // The size is compared as well, because a hidden window is not redrawn when its plot is
    // resized.
    if (!AJour || tailleDessin(Trace->bitmap()) != Trace->size())
        redessine();
    // The displayed picture is reused if it has the requested ratio. Otherwise a new one is drawn
    // at the same logical size, with a null frame so that Cadre keeps matching the plot on screen.
    if (Trace->bitmap().devicePixelRatio() == echelle)
        return Trace->bitmap();
    return traceHodochrone(Trace->size(), donnees(), nullptr, echelle);
}

QByteArray TFHodochrone::csv()
{
    attendCourbes();
    const DonneesHodochrone d = donnees();
    // Without dots in the table the ray count is given as 0, so the count of another model's
    // tracing is not reported.
    return csvTemps(d, NomModele, d.tempsTrace.empty() ? 0 : NbRais, Profondeur->value());
}

void TFHodochrone::MEnregistrerClick()
{
    // A function is passed instead of an image so that the picture can be drawn at the scale asked
    // for.
    enregistreImage(this, [this](double echelle) { return BitmapCopie(echelle); });
}

void TFHodochrone::MExporterClick()
{
    exporteTemps(this, csv());
}


void TFHodochrone::CBReferenceClick()
{
    // Checking the box makes redessine launch a computation if the reference is lacking;
    // unchecking it only redraws.
    redessine();
}

void TFHodochrone::FamillesClick()
{
    // Families are filtered in donnees from curves already computed, so a redraw is enough.
    redessine();
}

void TFHodochrone::ProfondeurChange()
{
    // Both sets of curves depend on the focus depth, so the reference is dropped with the model's
    // curves.
    invalideCourbes();
}

void TFHodochrone::TraceMouseMove(Qt::MouseButtons, int X, int Y)
{
    // Converts through the frame saved by the last redraw; an empty result means there is nothing
    // to read at this position.
    const auto lecture = depuisPixel(Cadre, X, Y);
    if (!lecture) {
        LLecture->hide();
        return;
    }
    LLecture->setText(texteLectureHodochrone(
        *lecture, Courbes ? delaiSMoinsP(*Courbes, lecture->degres) : std::nullopt));
    // Resized before it is placed, since the position depends on its width. In a plot 700 wide
    // with a box of 200, a pointer at 600 would need 812, so the box goes to its left, at 388.
    LLecture->resize(LLecture->fontMetrics().horizontalAdvance(LLecture->text()) + 16,
                     LLecture->height());
    // Beside the pointer, kept inside the plot.
    const int x = X + 12 + LLecture->width() <= Trace->width() ? X + 12
                                                               : X - 12 - LLecture->width();
    // The lower bound of 0 keeps the box from leaving by the top or left edge.
    LLecture->move(std::max(0, x), std::max(0, Y - LLecture->height() - 4));
    LLecture->show();
    LLecture->raise();
}

void TFHodochrone::TraceMouseLeave()
{
    LLecture->hide();
}

void TFHodochrone::showEvent(QShowEvent* event)
{
    QMainWindow::showEvent(event);
    // Catches up with the changes that were only noted while the window was hidden.
    redessine();
    emit visibiliteChangee(true);
}

void TFHodochrone::hideEvent(QHideEvent* event)
{
    QMainWindow::hideEvent(event);
    emit visibiliteChangee(false);
}

bool TFHodochrone::eventFilter(QObject* watched, QEvent* event)
{
    // Another screen may have another pixel ratio.
    if (watched == Trace && (event->type() == QEvent::Resize || vellaro::changeDEcran(event)) && isVisible())
        redessine();
    // The event is passed on rather than consumed, so the plot still handles its own resize.
    return QMainWindow::eventFilter(watched, event);
}
