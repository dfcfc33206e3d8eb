/*
 * Shows seismic records as a section of traces on which the user picks P and S times, and keeps
 * that section in step with the lesson object. Files are read in a worker thread, sorted by
 * earthquake and handed to the lesson; its signals lead back to reconstruit, which reassembles the
 * traces, or to redessine, which repaints from Coupe. Theoretical arrivals come from a second
 * task, and a generation number with a key of the traces decides whether a result still applies.
 * Coupe, EnregistrementDeTrace and DerniereTrace are linked by trace index and must change
 * together.
 */
#include "ui/sismogrammes/fsismogrammes.h"

#include "ui/info/info_b.h"
#include "ui/localisation/flocalisation.h"
#include "ui/output/dialoguesortie.h"
#include "ui/output/itemscommuns.h"
#include "ui/output/sortie.h"
#include "ui/widgets/controles.h"
#include "ui/widgets/dossiers.h"
#include "ui/widgets/errorbox.h"
#include "ui/widgets/fenetres.h"
#include "ui/widgets/raccourcis.h"
#include "ui/widgets/window.h"
#include "core/model/celer.h"
#include "core/raster/etatvectoriel.h"
#include "core/sismo/exemples.h"
#include "core/sismo/seisme.h"
#include "core/texte/formatnombre.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QDialog>
#include <QDialogButtonBox>
#include <QDoubleSpinBox>
#include <QFileInfo>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QMessageBox>
#include <QMouseEvent>
#include <QProgressBar>
#include <QPromise>
#include <QPushButton>
#include <QRadioButton>
#include <QSettings>
#include <QVBoxLayout>
#include <QWheelEvent>
#include <QtConcurrent/QtConcurrentRun>
#include <algorithm>
#include <cmath>

using namespace vellaro;

namespace {

const QString kCleStations = QStringLiteral("sismogrammes/stations");
const QString kCleEvenement = QStringLiteral("sismogrammes/evenement");
// These bound the exponent that gain() raises 2 to, not the gain itself: 2^-4 is 1/16 and 2^10 is
// 1024.
constexpr int kPasGainMin = -4;   // × 1/16
constexpr int kPasGainMax = 10;   // × 1024

QString titreCoupe(const Lecon& lecon)
{
    if (!lecon.modele() || lecon.modele()->nom.isEmpty())
        return QStringLiteral("Sismogrammes");
    return QStringLiteral("Sismogrammes ; modèle : ") + lecon.modele()->nom.toLower();
}

// A QSettings object cannot be copied, so it has to be returned as a temporary built in the return
// statement.
QSettings reglages()
{
    return QSettings(QStringLiteral("Vellaro"), QStringLiteral("vellaro"));
}

void retiens(const QString& cle, const QString& valeur)
{
    QSettings r = reglages();
    r.setValue(cle, valeur);
    // Written out at once rather than at some later turn of the event loop, so the value survives
    // a program that ends abruptly.
    r.sync();
}

// The range is set before the value because a spin box clamps what it is given to its current
// range. The lower bound of 0.01 keeps a frequency from being zero or negative.
QDoubleSpinBox* boiteFrequence(QWidget* parent, double valeur)
{
    auto* b = new QDoubleSpinBox(parent);
    b->setRange(0.01, 50);
    b->setDecimals(2);
    b->setSingleStep(0.1);
    b->setSuffix(QStringLiteral(" Hz"));
    b->setValue(valeur);
    return b;
}

} // namespace

// Builds the controls, then the menus, then the connections, and restores the saved settings last.
// Both ChangeGain and the lesson's signals end in redessine, which needs Trace and the combo boxes
// to exist already.
TFSismogrammes::TFSismogrammes(Lecon& lecon, QWidget* parent)
    : QMainWindow(parent), LeconEnCours(lecon)
{
    setObjectName(QStringLiteral("FSismogrammes"));
    setWindowTitle(QStringLiteral("Sismogrammes"));

    Client = new QWidget(this);
    auto* colonne = new QVBoxLayout(Client);
    colonne->setContentsMargins(4, 4, 4, 4);
    colonne->setSpacing(4);
    auto* ligne = new QHBoxLayout;
    CBFiltre = new QCheckBox(QStringLiteral("Filtre"), Client);
    CBFiltre->setObjectName(QStringLiteral("CBFiltre"));
    FBas = boiteFrequence(Client, 0.5);
    FHaut = boiteFrequence(Client, 5.0);
    RBP = new QRadioButton(QStringLiteral("pointer P (touche p)"), Client);
    RBS = new QRadioButton(QStringLiteral("pointer S (touche s)"), Client);
    RBP->setChecked(true);
    CBCausal = new QCheckBox(QStringLiteral("Filtre causal (pour pointer)"), Client);
    CBCausal->setObjectName(QStringLiteral("CBCausal"));
    ligne->addWidget(CBFiltre);
    ligne->addWidget(new QLabel(QStringLiteral("de"), Client));
    ligne->addWidget(FBas);
    ligne->addWidget(new QLabel(QStringLiteral("à"), Client));
    ligne->addWidget(FHaut);
    ligne->addWidget(CBCausal);
    ligne->addSpacing(20);
    ligne->addWidget(RBP);
    ligne->addWidget(RBS);
    ligne->addStretch(1);
    colonne->addLayout(ligne);

    auto* ligneAmplitude = new QHBoxLayout;
    CBComposante = new QComboBox(Client);
    CBComposante->setObjectName(QStringLiteral("CBComposante"));
    CBComposante->addItems({QStringLiteral("Z"), QStringLiteral("N"), QStringLiteral("E"),
                            QStringLiteral("les trois")});
    auto* libelle = new QLabel(QStringLiteral("Composante :"), Client);
    libelle->setBuddy(CBComposante);
    BGainMoins = new QPushButton(QStringLiteral("Gain −"), Client);
    BGainMoins->setObjectName(QStringLiteral("BGainMoins"));
    BGainPlus = new QPushButton(QStringLiteral("Gain +"), Client);
    BGainPlus->setObjectName(QStringLiteral("BGainPlus"));
    BGainPlus->setToolTip(QStringLiteral("Ctrl + molette : gain"));
    BGainMoins->setToolTip(BGainPlus->toolTip());
    LGain = new QLabel(Client);
    LGain->setMinimumWidth(48);
    LGain->setAlignment(Qt::AlignCenter);
    CBEchelle = new QComboBox(Client);
    CBEchelle->setObjectName(QStringLiteral("CBEchelle"));
    CBEchelle->addItems({QStringLiteral("chaque trace à son maximum"),
                         QStringLiteral("même échelle pour toutes")});
    CBDisposition = new QComboBox(Client);
    CBDisposition->setObjectName(QStringLiteral("CBDisposition"));
    CBDisposition->addItems({QStringLiteral("à leur distance"), QStringLiteral("une ligne par station")});
    auto* libelleDisposition = new QLabel(QStringLiteral("Disposition :"), Client);
    libelleDisposition->setBuddy(CBDisposition);
    ligneAmplitude->addWidget(libelle);
    ligneAmplitude->addWidget(CBComposante);
    ligneAmplitude->addSpacing(20);
    ligneAmplitude->addWidget(BGainMoins);
    ligneAmplitude->addWidget(LGain);
    ligneAmplitude->addWidget(BGainPlus);
    ligneAmplitude->addSpacing(20);
    ligneAmplitude->addWidget(CBEchelle);
    ligneAmplitude->addSpacing(20);
    ligneAmplitude->addWidget(libelleDisposition);
    ligneAmplitude->addWidget(CBDisposition);
    ligneAmplitude->addStretch(1);
    colonne->addLayout(ligneAmplitude);
    Trace = new ImageView(Client);
    Trace->setObjectName(QStringLiteral("Trace"));
    Trace->setMinimumSize(400, 250);
    Trace->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    // Mouse and wheel events on the picture are handled in eventFilter of this window, not in the
    // view itself.
    Trace->installEventFilter(this);
    colonne->addWidget(Trace, 1);
    LPointe = new QLabel(Client);
    LSMoinsP = new QLabel(Client);
    LEtat = new QLabel(Client);
    LEtat->setWordWrap(true);
    for (QLabel* l : {LPointe, LSMoinsP, LEtat})
        colonne->addWidget(l);
    auto* ligneLecture = new QHBoxLayout;
    Progression = new QProgressBar(Client);
    Progression->setObjectName(QStringLiteral("Progression"));
    Progression->setFormat(QStringLiteral("Lecture des fichiers : %v sur %m"));
    BAnnuler = new QPushButton(QStringLiteral("Annuler"), Client);
    BAnnuler->setObjectName(QStringLiteral("BAnnuler"));
    ligneLecture->addWidget(Progression, 1);
    ligneLecture->addWidget(BAnnuler);
    colonne->addLayout(ligneLecture);
    Progression->hide();
    BAnnuler->hide();
    connect(BAnnuler, &QPushButton::clicked, this, &TFSismogrammes::AnnuleChargement);
    setCentralWidget(Client);
    // The controls take the keyboard when clicked, not by tabbing, and the window itself accepts
    // focus. That leaves the p and s keys to keyPressEvent instead of to a spin box or a combo
    // box.
    for (QWidget* w : std::initializer_list<QWidget*>{CBFiltre, FBas, FHaut, CBCausal, RBP, RBS, CBComposante,
                                                      BGainMoins, BGainPlus, CBEchelle, CBDisposition})
        w->setFocusPolicy(Qt::ClickFocus);
    setFocusPolicy(Qt::StrongFocus);

    QMenuBar* bar = menuBar();
    Fichier = bar->addMenu(QStringLiteral("&Fichier"));
    // The handler may be a member function or a lambda. It is connected to triggered, which a
    // user's choice emits but setChecked does not.
    auto action = [this](const char* nom, const QString& libelle, auto handler) {
        QAction* a = Fichier->addAction(libelle);
        a->setObjectName(QString::fromLatin1(nom));
        connect(a, &QAction::triggered, this, handler);
        return a;
    };
    MOuvrir = action("MOuvrir", QStringLiteral("Ouvrir des sismogrammes…"), &TFSismogrammes::MOuvrirClick);
    MOuvrir->setShortcut(Qt::CTRL | Qt::SHIFT | Qt::Key_O);
    MAjouter = action("MAjouter", QStringLiteral("Ajouter à la coupe…"), &TFSismogrammes::MAjouterClick);
    MExemples = Fichier->addMenu(QStringLiteral("Ouvrir un exemple"));
    MExemples->setObjectName(QStringLiteral("MExemples"));
    // The index is captured by value because the action fires long after the loop has ended.
    for (std::size_t i = 0; i < exemplesSismogrammes().size(); ++i)
        connect(MExemples->addAction(exemplesSismogrammes()[i].libelle), &QAction::triggered, this,
                [this, i] { ChargeExemple(static_cast<int>(i)); });
    MNouvelle = action("MNouvelle", QStringLiteral("Nouvelle coupe"), [this] {
        if (AccepteDePerdreLesPointes())
            NouvelleCoupe();
    });
    Fichier->addSeparator();
    MStations = action("MStations", QStringLiteral("Fichier des stations…"), &TFSismogrammes::MStationsClick);
    MEvenement = action("MEvenement", QStringLiteral("Événement…"), &TFSismogrammes::MEvenementClick);
    // When evenementChange later sets the check mark from the lesson, triggered is not emitted, so
    // the lesson and the menu item do not call each other in a loop.
    MInconnu = action("MInconnu", QStringLiteral("Événement inconnu"),
                      [this](bool inconnu) { LeconEnCours.fixeEvenementInconnu(inconnu); });
    MInconnu->setCheckable(true);
    Fichier->addSeparator();
    MExporter = action("MExporter", QStringLiteral("Exporter les pointés…"), &TFSismogrammes::MExporterClick);
    MLocaliser = action("MLocaliser", QStringLiteral("Localiser le séisme…"), [this] {
        TFLocalisation* f = fenetres().FLocalisation;
        if (!f)
            return;
        f->placeLaPremiereFois(frameGeometry());
        metDevant(f);
    });
    MEnregistrer = action("MEnregistrer", QStringLiteral("Enregistrer l'image…"),
                          &TFSismogrammes::MEnregistrerClick);
    Fichier->addSeparator();
    const auto image = [this] { return BitmapCopie(); };
    MFermer = itemFermer(Fichier, this, "MFermer", QStringLiteral("Fermer"));
    MCopier = itemImage(bar, this, "MCopier", QStringLiteral("Copier"), false, image);
    MImprimer = itemImage(bar, this, "MImprimer", QStringLiteral("Imprimer"), true, image);
    MToutVoir = ajouteItem(bar, this, "MToutVoir", QStringLiteral("Tout voir"), &TFSismogrammes::ToutVoir);
    MInfo = itemInformation(bar, this, "MInfo", QStringLiteral("Information"), 6);
    donnePrioriteAuxRaccourcis();

    connect(CBFiltre, &QCheckBox::toggled, this, [this] { reconstruit(true); });
    // The band has no effect while the filter is off, so changing it then costs no rebuild;
    // reconstruit reads both boxes again when the filter is switched on.
    connect(FBas, &QDoubleSpinBox::valueChanged, this, [this] { if (CBFiltre->isChecked()) reconstruit(true); });
    connect(FHaut, &QDoubleSpinBox::valueChanged, this, [this] { if (CBFiltre->isChecked()) reconstruit(true); });
    connect(CBCausal, &QCheckBox::toggled, this, [this] { if (CBFiltre->isChecked()) reconstruit(true); });
    connect(CBComposante, &QComboBox::currentIndexChanged, this, [this] { reconstruit(true); });
    // The scale and the layout change how the same traces are drawn, so these two handlers update
    // Coupe and repaint without assembling the section again.
    connect(CBEchelle, &QComboBox::currentIndexChanged, this, [this](int i) {
        Coupe.memeEchelle = i == 1;
        redessine();
    });
    connect(CBDisposition, &QComboBox::currentIndexChanged, this, [this] {
        Coupe.disposition = disposition();
        redessine();
    });
    connect(BGainMoins, &QPushButton::clicked, this, [this] { ChangeGain(-1); });
    connect(BGainPlus, &QPushButton::clicked, this, [this] { ChangeGain(1); });
    // A step of 0 leaves the gain as it is but fills in its label, the state of the two buttons
    // and Coupe.gain.
    ChangeGain(0);

    // The lesson tells what changed; the window rebuilds only what depends on it.
    connect(&lecon, &Lecon::enregistrementsChanges, this, [this] { reconstruit(false); });
    connect(&lecon, &Lecon::stationsChangees, this, [this] { reconstruit(true); });
    connect(&lecon, &Lecon::evenementChange, this, [this] {
        MInconnu->setChecked(LeconEnCours.evenementInconnu());
        reconstruit(false);
    });
    // Another model leaves the traces where they are but makes the computed arrivals wrong, so the
    // title and the arrivals are renewed and the records are not processed again.
    connect(&lecon, &Lecon::modeleChange, this, [this] {
        Coupe.titre = titreCoupe(LeconEnCours);
        invalideArrivees();
        redessine();
    });
    connect(&lecon, &Lecon::pointesChangees, this, [this] { redessine(); });
    // A future can finish without holding a result, and result() may be called only when there is
    // one.
    connect(&CalculArrivees, &QFutureWatcher<ResultatArrivees>::finished, this, [this] {
        if (CalculArrivees.future().isValid() && CalculArrivees.future().resultCount() > 0)
            recoitArrivees(CalculArrivees.result());
    });
    connect(&Chargement, &QFutureWatcher<LectureSismogrammes>::progressValueChanged, Progression,
            &QProgressBar::setValue);
    connect(&Chargement, &QFutureWatcher<LectureSismogrammes>::finished, this, &TFSismogrammes::finChargement);

    // The last station file and event, as the teacher left them.
    QSettings r = reglages();
    // Restored after the connections are made, so that a signal sent by the lesson finds the
    // window listening. Stations or an event already present in the lesson take precedence over
    // the saved ones.
    if (const QString nom = r.value(kCleStations).toString(); !nom.isEmpty() && lecon.stations().empty()) {
        std::vector<Station> stations;
        if (litStations(nom, stations))  // a file gone since is simply not used
            lecon.fixeStations(std::move(stations));
    }
    if (const QString e = r.value(kCleEvenement).toString(); !e.isEmpty() && !lecon.evenement())
        lecon.fixeEvenement(analyseEvenement(e));
    Coupe.titre = titreCoupe(lecon);

    resize(1000, 700);
}

// The reading stops at its next check between two files. The arrivals task has no such check and
// is simply waited for.
TFSismogrammes::~TFSismogrammes()
{
    // The tasks hold only their own copies; waiting keeps them from outliving
    // the application that owns the thread pool.
    Chargement.cancel();
    Chargement.waitForFinished();
    CalculArrivees.waitForFinished();
}

// The index follows the order in which the constructor adds the entries: 0 is by distance and 1 is
// one row per station. Changing that order means changing this test and the labels together.
Disposition TFSismogrammes::disposition() const
{
    return CBDisposition->currentIndex() == 1 ? Disposition::Lignes : Disposition::Distance;
}

// Computed afresh at each call from the current size and Coupe, so that mouse positions are
// converted with the same geometry as the drawing.
CadreCoupe TFSismogrammes::cadre() const
{
    return calculeCadreCoupe(Trace->size(), Coupe);
}

// Starts the reading and returns at once; the result arrives in finChargement, through the
// watcher's signal or through attendChargement. The mode is kept in ModeChargement because it is
// needed only at that point.
void TFSismogrammes::ChargeFichiers(const QStringList& noms, Ouverture mode)
{
    // One reading at a time: a new one replaces a reading not yet done.
    if (chargementEnCours()) {
        AnnuleChargement();
        // The task looks at the cancellation between files, so this wait can last as long as the
        // reading of the file in hand.
        Chargement.waitForFinished();
        ChargementATraiter = false;
    }
    ModeChargement = mode;
    ChargementATraiter = true;
    DernierChargement = 0;
    Progression->setRange(0, static_cast<int>(noms.size()));
    Progression->setValue(0);
    Progression->show();
    BAnnuler->show();
    // The list of names is copied into the task, which touches no member of the window. Its
    // results and refusals travel in one LectureSismogrammes, integrated later in the thread of
    // the window.
    Chargement.setFuture(QtConcurrent::run(
        [](QPromise<LectureSismogrammes>& promesse, const QStringList& fichiers) {
            LectureSismogrammes lecture;
            promesse.setProgressRange(0, static_cast<int>(fichiers.size()));
            for (int i = 0; i < fichiers.size(); ++i) {
                // Leaving here adds no result at all, so the files read so far are dropped as a
                // whole and finChargement reports a cancelled reading.
                if (promesse.isCanceled())
                    return;
                std::vector<Enregistrement> fichier;
                const ResultatFichier r = litSismogramme(fichiers[i], fichier);
                // A file that fails adds its message and the loop goes on: with three files of
                // which the second fails, the records of the first and third are still delivered.
                if (!r)
                    lecture.refus << r.message;
                for (Enregistrement& e : fichier)
                    lecture.lus.push_back(std::move(e));
                // Counts files finished, refused ones included: after the third of ten files the
                // bar reads 3 out of 10.
                promesse.setProgressValue(i + 1);
            }
            promesse.addResult(std::move(lecture));
        },
        noms));
}

// The blocking form of ChargeFichiers: returns the number of records that went into the section, 0
// when the reading was cancelled or nothing was kept.
int TFSismogrammes::OuvreFichiers(const QStringList& noms, Ouverture mode)
{
    ChargeFichiers(noms, mode);
    return attendChargement();
}

bool TFSismogrammes::chargementEnCours() const
{
    // True until finChargement has taken the result over, which is later than the end of the task
    // itself. A reading that is done but not yet integrated therefore still counts as under way.
    return ChargementATraiter;
}

void TFSismogrammes::AnnuleChargement()
{
    Chargement.cancel();
}

// Calls finChargement directly instead of waiting for the event loop to deliver the signal. The
// signal that follows finds ChargementATraiter cleared and does nothing, so the records are
// integrated once.
int TFSismogrammes::attendChargement()
{
    if (ChargementATraiter) {
        Chargement.waitForFinished();
        finChargement();
    }
    return DernierChargement;
}

void TFSismogrammes::finChargement()
{
    if (!ChargementATraiter)
        return;
    // Cleared before anything else because integreLecture can open a message box, which runs the
    // event loop. A finished signal delivered during that time must find nothing left to do.
    ChargementATraiter = false;
    Progression->hide();
    BAnnuler->hide();
    const QFuture<LectureSismogrammes> f = Chargement.future();
    // Both tests lead to the same outcome: a cancellation that comes after the last file was read
    // still discards the result.
    if (f.isCanceled() || f.resultCount() == 0) {
        DernierChargement = 0;
        LEtat->setText(QStringLiteral("Lecture annulée : la coupe n'a pas changé."));
        return;
    }
    integreLecture(f.result(), ModeChargement);
}

// Sorts the records read into those kept and those refused, then changes the lesson in one call.
// If two records of one earthquake are followed by one of another in a new section, the first two
// are kept, the third is set aside, and DernierChargement becomes 2. Refusals are shown at the end
// in a single message, after the section has changed.
void TFSismogrammes::integreLecture(LectureSismogrammes lecture, Ouverture mode)
{
    QStringList& refus = lecture.refus;
    // One section holds one earthquake: the section's, or in a new one the first record's.
    SeismeDesEnregistrements seisme = mode == Ouverture::Ajoute ? seismeDe(LeconEnCours.enregistrements())
                                                                 : SeismeDesEnregistrements{};
    std::vector<Enregistrement> gardes;
    QStringList ecartes;
    for (Enregistrement& e : lecture.lus) {
        // A header whose origin lies hours from its samples cannot be placed in time.
        if (!debutVraisemblable(e)) {
            refus << texteDebutInvraisemblable(QFileInfo(e.fichier).fileName());
            continue;
        }
        if (!memeSeisme(seisme, e)) {
            ecartes << QFileInfo(e.fichier).fileName();
            continue;
        }
        // The earthquake is updated with each record kept, so the order of the files matters: in a
        // new section the first acceptable record decides which later ones belong.
        ajouteAuSeisme(seisme, e);
        gardes.push_back(std::move(e));
    }
    if (!ecartes.isEmpty()) {
        // One file can hold several records, and its name would otherwise be listed once for each
        // record set aside.
        ecartes.removeDuplicates();
        refus << texteAutreSeisme(seisme) + QLatin1Char('\n')
                     + QStringLiteral("Fichiers écartés : %1.").arg(ecartes.join(QStringLiteral(", ")));
    }
    DernierChargement = static_cast<int>(gardes.size());
    // The question is asked only when there is something to put in place of the old section. A
    // refusal sets the count to 0 and leaves both the records and the picks untouched.
    if (DernierChargement > 0 && mode == Ouverture::Remplace && !AccepteDePerdreLesPointes())
        DernierChargement = 0;
    else if (DernierChargement > 0 && mode == Ouverture::Remplace) {
        LPointe->clear();
        LSMoinsP->clear();
        // Reset before the records are replaced: reconstruit turns DerniereTrace into a record
        // number, and the same number would designate an unrelated record in the new list.
        DerniereTrace = -1;
        LeconEnCours.remplaceEnregistrements(std::move(gardes));
    } else if (DernierChargement > 0) {
        // Adding keeps the last pick's read-out, since the records already present remain and
        // their picks are not given up.
        LeconEnCours.ajouteEnregistrements(std::move(gardes));
    }
    if (!refus.isEmpty())
        afficheErreur(this, refus.join(QLatin1Char('\n')));
}

// True means that the reading has started, not that it succeeded. An index out of range fails
// silently, whereas missing files produce a message.
bool TFSismogrammes::ChargeExemple(int indice)
{
    const auto& exemples = exemplesSismogrammes();
    if (indice < 0 || indice >= static_cast<int>(exemples.size()))
        return false;
    const ExempleSismo& exemple = exemples[static_cast<std::size_t>(indice)];
    const QString dossier = dossierExemple(exemple);
    const QStringList noms = dossier.isEmpty() ? QStringList() : fichiersSismogrammes(dossier);
    if (noms.isEmpty()) {
        afficheErreur(this, QStringLiteral("Les enregistrements de l'exemple « %1 » sont introuvables : le dossier "
                                           "%2 manque à l'installation de Vellaro.")
                                .arg(exemple.libelle, exemple.dossier));
        return false;
    }
    montre();
    ChargeFichiers(noms);
    return true;
}

bool TFSismogrammes::OuvreExemple(int indice)
{
    // Unlike ChargeExemple, this waits for the result and fails if not one record was kept. The &&
    // matters: when no reading was started, attendChargement would return the count of an earlier
    // one.
    return ChargeExemple(indice) && attendChargement() > 0;
}

// Answers true without asking when there are no picks, when they have already been exported, or
// when the program is closing. Otherwise the user decides. Callers must ask before they touch the
// lesson, because nothing here can bring picks back.
bool TFSismogrammes::AccepteDePerdreLesPointes()
{
    const std::size_t nombre = LeconEnCours.pointes().size();
    if (nombre == 0 || !LeconEnCours.pointesAExporter() || programmeEnFermeture())
        return true;
    const QString question =
        nombre == 1
            ? QStringLiteral("La coupe contient 1 pointé que vous n'avez pas exporté (Fichier > Exporter les "
                             "pointés…). Il sera perdu. Continuer ?")
            : QStringLiteral("La coupe contient %1 pointés que vous n'avez pas exportés (Fichier > Exporter les "
                             "pointés…). Ils seront perdus. Continuer ?")
                  .arg(nombre);
    // When set, this function answers in place of the message box, so that no modal dialog opens.
    if (ConfirmePerte)
        return ConfirmePerte(question);
    // No is the default button, so pressing Enter by reflex keeps the picks.
    return QMessageBox::question(this, windowTitle(), question, QMessageBox::Yes | QMessageBox::No,
                                 QMessageBox::No)
           == QMessageBox::Yes;
}

// Asks nothing itself: the menu item and closeEvent first call AccepteDePerdreLesPointes. The last
// trace is forgotten before the lesson is emptied, so that a rebuild does not follow a record that
// is going away.
void TFSismogrammes::NouvelleCoupe()
{
    LPointe->clear();
    LSMoinsP->clear();
    DerniereTrace = -1;
    LeconEnCours.videCoupe();
}

const std::vector<Enregistrement>& TFSismogrammes::enregistrements() const
{
    return LeconEnCours.enregistrements();
}

std::vector<RangeeStation> TFSismogrammes::rangees() const
{
    return rangeesStations(LeconEnCours.enregistrements());
}

// The gain is 2 to the power PasGain, exact in floating point: a step of 3 gives 8 and a step of
// -4 gives 0.0625.
double TFSismogrammes::gain() const
{
    return std::ldexp(1.0, PasGain);
}

// Moves the exponent by pas and stops at the bounds, so a step beyond the end has no effect. At -2
// the label reads 1/4 and the gain is 0.25. The clamp also keeps both shifts below within 1 << 10.
void TFSismogrammes::ChangeGain(int pas)
{
    PasGain = std::clamp(PasGain + pas, kPasGainMin, kPasGainMax);
    LGain->setText(PasGain >= 0 ? QStringLiteral("× %1").arg(1 << PasGain)
                                : QStringLiteral("× 1/%1").arg(1 << -PasGain));
    BGainMoins->setEnabled(PasGain > kPasGainMin);
    BGainPlus->setEnabled(PasGain < kPasGainMax);
    Coupe.gain = gain();
    redessine();
}

void TFSismogrammes::montre()
{
    metDevant(this);
}

// A file that cannot be read leaves the lesson's stations and the remembered file name as they
// were. The name is stored only after a successful reading, since the constructor reads that file
// again at the next start.
bool TFSismogrammes::ChargeStations(const QString& nom)
{
    std::vector<Station> stations;
    const ResultatFichier r = litStations(nom, stations);
    if (!r) {
        afficheErreur(this, r.message);
        return false;
    }
    retiens(kCleStations, nom);
    LeconEnCours.fixeStations(std::move(stations));
    // Stations skipped or met twice: read, but the teacher must know.
    if (!r.message.isEmpty())
        afficheErreur(this, r.message);
    return true;
}

// No event is stored as an empty string, which the constructor ignores at the next start. A given
// event also ends the unknown state, after it has been set; removing the event leaves that state
// alone.
void TFSismogrammes::AppliqueEvenement(const std::optional<vellaro::Evenement>& evenement)
{
    retiens(kCleEvenement, evenement ? texteEvenement(*evenement) : QString());
    LeconEnCours.fixeEvenement(evenement);
    if (evenement)
        LeconEnCours.fixeEvenementInconnu(false);
}

// Reassembles the whole section from the lesson and the controls. With garderVue the visible time
// range is kept, which suits a change of filter or component; without it the view returns to the
// full extent. The steps are ordered: the last pick is tied to its record before the trace table
// changes, and texts are written once the new Coupe is in place.
void TFSismogrammes::reconstruit(bool garderVue)
{
    entreeCalcul();
    FiltreBande filtre;
    filtre.actif = CBFiltre->isChecked();
    filtre.fBas = FBas->value();
    filtre.fHaut = FHaut->value();
    filtre.causal = CBCausal->isChecked();
    // Equal frequencies are refused as well, since they leave no band. With 6 Hz as the low and 5
    // Hz as the high limit, unchecking the box emits toggled, which calls this method again with
    // the filter off. That inner call does the rebuild, hence the return.
    if (filtre.actif && filtre.fBas >= filtre.fHaut) {
        afficheErreur(this, QStringLiteral("La fréquence basse du filtre doit être inférieure à la fréquence haute."));
        CBFiltre->setChecked(false);
        return;
    }
    CoupeAssemblee a = assembleCoupe(LeconEnCours, CBComposante->currentIndex(), filtre);
    // The last pick's read-out follows its record: another layout or
    // component puts it at another trace, or leaves it out.
    std::optional<std::size_t> dernierEnregistrement;
    // If trace 2 showed record 7 and the rebuild puts record 7 on trace 0, DerniereTrace becomes
    // 0; if record 7 is no longer drawn, it becomes -1. This has to be read from the old table.
    if (DerniereTrace >= 0 && DerniereTrace < static_cast<int>(EnregistrementDeTrace.size()))
        dernierEnregistrement = EnregistrementDeTrace[static_cast<std::size_t>(DerniereTrace)];
    // Starting from an empty structure leaves no predicted arrival, branch or pick of the old
    // section behind. The price is that each display setting must be copied in again; one left out
    // would fall back to its default at the next rebuild.
    DonneesCoupe d;
    d.filtre = filtre;
    d.gain = gain();
    d.memeEchelle = CBEchelle->currentIndex() == 1;
    d.disposition = disposition();
    d.titre = titreCoupe(LeconEnCours);
    d.traces = std::move(a.traces);
    d.zeroUTC = a.zeroUTC;
    // The old view is worth keeping only if the old section had traces. The full view is computed
    // from d.traces, which must therefore be filled first.
    d.vue = garderVue && !Coupe.traces.empty() ? Coupe.vue : vueEntiere(d.traces);
    Coupe = std::move(d);
    EnregistrementDeTrace = std::move(a.enregistrementDeTrace);
    // Without distances the rows go by station, whatever the layout chosen.
    CBDisposition->setEnabled(!Coupe.zeroUTC);
    CBDisposition->setToolTip(Coupe.zeroUTC ? QStringLiteral("Sans événement connu, les enregistrements sont "
                                                             "rangés par station.")
                                            : QString());
    SansDistance = a.sansDistance;
    SansComposante = a.sansComposante;
    const auto suivie = dernierEnregistrement ? std::find(EnregistrementDeTrace.begin(), EnregistrementDeTrace.end(),
                                                          *dernierEnregistrement)
                                              : EnregistrementDeTrace.end();
    DerniereTrace = suivie == EnregistrementDeTrace.end() ? -1
                                                          : static_cast<int>(suivie - EnregistrementDeTrace.begin());
    // A new filter or component keeps the traces' places: the arrivals at
    // hand still hold.
    const CleArrivees cle = cleArrivees(Coupe.traces);
    if (Arrivees && Arrivees->generation == Generation && Arrivees->cle == cle) {
        appliqueArrivees(Coupe, Arrivees->arrivees);
        ArriveesPretes = true;
    } else if (!(GenerationLancee == Generation && CalculArrivees.isRunning() && CleLancee == cle)) {
        invalideArrivees();
    }
    LEtat->setText(texteEtat(SansDistance, SansComposante));
    if (DerniereTrace >= 0)
        majTextes(DerniereTrace, DernierePhase);
    redessine();
}

// Raising the generation is what disowns a task under way: if it was launched as 5 and the count
// is now 6, recoitArrivees turns its result away. A hidden window launches nothing here; showEvent
// or attendArrivees does so when the arrivals are needed.
void TFSismogrammes::invalideArrivees()
{
    ++Generation;
    ArriveesPretes = false;
    // What the section shows would be another model's: nothing until the new ones.
    for (TraceCoupe& t : Coupe.traces)
        t.predites.clear();
    Coupe.branches.clear();
    if (isVisible())
        lanceArrivees();
}

void TFSismogrammes::lanceArrivees()
{
    if (Coupe.traces.empty() || !LeconEnCours.modele()) {
        // With no trace there is nothing to compute and the arrivals count as ready. With traces
        // but no model they stay pending, and the model's arrival will launch them.
        ArriveesPretes = Coupe.traces.empty();
        return;
    }
    // Generation and key are noted before the launch so that reconstruit, showEvent and
    // attendArrivees can recognise this task and not start a second one for the same work.
    GenerationLancee = Generation;
    CleLancee = cleArrivees(Coupe.traces);
    CalculArrivees.setFuture(QtConcurrent::run(
        [generation = Generation, cle = CleLancee, modele = LeconEnCours.modele()->exact] {
            entreeCalcul();
            return ResultatArrivees{generation, cle, calculeArriveesCoupe(cle, modele)};
        }));
}

// Returns true only when the arrivals were put on the section. A result of another generation is
// refused, and so is one already applied, which happens when attendArrivees takes it directly and
// the watcher's signal follows.
bool TFSismogrammes::recoitArrivees(const ResultatArrivees& resultat)
{
    if (resultat.generation != Generation || (ArriveesPretes && Arrivees && Arrivees->generation == Generation))
        return false;
    // Stored before the key is compared, so that reconstruit can still use the result if the
    // section returns to these traces within the same generation.
    Arrivees = resultat;
    if (cleArrivees(Coupe.traces) != resultat.cle)
        return false;
    appliqueArrivees(Coupe, resultat.arrivees);
    ArriveesPretes = true;
    redessine();
    // The distance drawn from S - P depends on the curves that have just arrived, so a text that
    // announced a calculation in progress is replaced here.
    if (DerniereTrace >= 0)
        majTextes(DerniereTrace, DernierePhase);
    return true;
}

// Blocks until the arrivals are on the section, for a picture that must be complete. A task
// launched for the same generation and key is reused; after an invalidation in a hidden window
// there is none, so one is launched here. The first test ensures that this launch really starts a
// task.
void TFSismogrammes::attendArrivees()
{
    if (ArriveesPretes || Coupe.traces.empty() || !LeconEnCours.modele())
        return;
    if (!(GenerationLancee == Generation && CleLancee == cleArrivees(Coupe.traces)
          && CalculArrivees.future().isValid()))
        lanceArrivees();
    CalculArrivees.waitForFinished();
    recoitArrivees(CalculArrivees.result());
}

// Reads the filter and the traces from Coupe, so reconstruit calls it after installing the new
// section. Each condition adds a complete sentence, and the sentences are joined by spaces; with
// nothing to report the text is empty.
QString TFSismogrammes::texteEtat(const QStringList& sansDistance,
                                  const QMap<QString, QStringList>& sansComposante) const
{
    QStringList phrases;
    if (Coupe.filtre.actif) {
        // The largest sampling step governs, as that trace carries the least high frequency: with
        // steps of 0.01 and 0.05, 0.05 is used. With no trace the step stays 0.
        double pasMax = 0;
        for (const TraceCoupe& t : Coupe.traces)
            pasMax = std::max(pasMax, t.pas);
        // The warning says what the sampling cannot carry; without one, the caption.
        QString filtre = avertissementFiltre(Coupe.filtre, pasMax);
        if (filtre.isEmpty())
            filtre = texteFiltre(Coupe.filtre, pasMax);
        if (!filtre.endsWith(QLatin1Char('.')))
            filtre += QLatin1Char('.');
        phrases << filtre;
    }
    if (Coupe.zeroUTC)
        phrases << (LeconEnCours.evenementInconnu()
                        ? QStringLiteral("Événement inconnu : pointez P et S sur au moins trois stations, puis "
                                         "choisissez « Localiser le séisme… ».")
                        : QStringLiteral("Aucun enregistrement n'a de distance épicentrale : ils sont rangés "
                                         "par station, en temps UTC. Pointez P et S sur au moins trois stations, "
                                         "puis choisissez « Localiser le séisme… », ou donnez les coordonnées "
                                         "des stations (Fichier des stations…) et l'épicentre (Événement…)."));
    if (!sansDistance.isEmpty())
        phrases << QStringLiteral("Sans distance épicentrale, donc non dessinés : %1. Donnez les "
                                  "coordonnées des stations (Fichier des stations…) et "
                                  "l'épicentre (Événement…).")
                       .arg(sansDistance.join(QStringLiteral(", ")));
    for (auto it = sansComposante.begin(); it != sansComposante.end(); ++it)
        phrases << QStringLiteral("Pas de composante %1 pour %2 : rien n'est dessiné à sa place.")
                       .arg(it.key(), it.value().join(QStringLiteral(", ")));
    return phrases.join(QLatin1Char(' '));
}

// The lesson keeps picks by record and absolute instant; the drawing needs a trace index and a
// time from that trace's origin. An instant of 1012.5 on a trace whose origin is 1000 is drawn at
// 12.5. A pick whose record is gone or not displayed is left out of the drawing but stays in the
// lesson.
void TFSismogrammes::majPointesDessinees()
{
    Coupe.pointes.clear();
    for (const PointeEleve& p : LeconEnCours.pointes()) {
        const auto i = LeconEnCours.indiceDe(p.enregistrement);
        const auto it = i ? std::find(EnregistrementDeTrace.begin(), EnregistrementDeTrace.end(), *i)
                          : EnregistrementDeTrace.end();
        if (it == EnregistrementDeTrace.end())
            continue;
        const auto trace = static_cast<std::size_t>(it - EnregistrementDeTrace.begin());
        Coupe.pointes.push_back({static_cast<int>(trace), p.phase, p.instant - Coupe.traces[trace].origine});
    }
}

// The picks are translated again at each repaint, which is why a change of picks needs nothing
// more than this method. It does not assemble traces or compute arrivals.
void TFSismogrammes::redessine()
{
    entreeCalcul();
    majPointesDessinees();
    // At the screen's resolution, so that a HiDPI screen shows sharp traces.
    Trace->setBitmap(dessineCoupe(Trace->size(), Coupe, Trace->devicePixelRatioF()));
    Trace->update();
}

// Waits for the arrivals first, so that a copy, print or saved image does not lack them. The
// repaint then brings the picks in Coupe up to date. On a screen of ratio 1, a scale of 1 reuses
// the displayed bitmap, while a scale of 3 draws another one and leaves the display unchanged.
QImage TFSismogrammes::BitmapCopie(double echelle)
{
    attendArrivees();
    redessine();
    if (Trace->bitmap().devicePixelRatio() == echelle)
        return Trace->bitmap();
    return dessineCoupe(Trace->size(), Coupe, echelle);
}

QByteArray TFSismogrammes::csv() const
{
    return csvPointes(Coupe);
}

void TFSismogrammes::ToutVoir()
{
    Coupe.vue = vueEntiere(Coupe.traces);
    redessine();
}

// The radio buttons are the record of the current phase, which PointeEn reads back. A name other
// than S selects P.
void TFSismogrammes::ChoisitPhase(const QString& phase)
{
    (phase == QLatin1String("S") ? RBS : RBP)->setChecked(true);
}

// The height of the click selects the trace and its horizontal position gives the time; clicks in
// the side margins or away from a trace are ignored. If x stands for 42 on a trace whose origin is
// 1000, the instant stored is 1042.
void TFSismogrammes::PointeEn(int x, int y)
{
    const CadreCoupe c = cadre();
    const auto trace = traceSousY(c, Coupe, y);
    if (!trace || x < c.zone.left() || x > c.zone.right())
        return;
    const QString phase = RBS->isChecked() ? QStringLiteral("S") : QStringLiteral("P");
    const auto t = static_cast<std::size_t>(*trace);
    DerniereTrace = *trace;
    DernierePhase = phase;
    LeconEnCours.pointe(LeconEnCours.identite(EnregistrementDeTrace[t]), phase,
                        Coupe.traces[t].origine + tempsDuX(c, x));
    // Called after the pick is stored, because the text reads the instant back from the lesson.
    majTextes(*trace, phase);
}

// If no pick is near enough to be removed, the texts stay as they are. After a removal the empty
// phase clears the pick's read-out for later refreshes too, while S - P is worked out again from
// the picks that remain.
void TFSismogrammes::EffacePointe(int x, int y)
{
    const CadreCoupe c = cadre();
    const auto trace = traceSousY(c, Coupe, y);
    if (!trace)
        return;
    const auto t = static_cast<std::size_t>(*trace);
    if (!LeconEnCours.effacePointeProche(LeconEnCours.identite(EnregistrementDeTrace[t]),
                                         Coupe.traces[t].origine + tempsDuX(c, x)))
        return;
    LPointe->clear();
    DerniereTrace = *trace;
    DernierePhase.clear();
    majTextes(*trace, QString());
}

// The trace must be a valid index into both Coupe.traces and EnregistrementDeTrace. An empty phase
// skips the first label and updates only S - P. Without both picks the second label is cleared,
// whatever it showed before.
void TFSismogrammes::majTextes(int trace, const QString& phase)
{
    const TraceCoupe& t = Coupe.traces[static_cast<std::size_t>(trace)];
    const std::size_t enr = EnregistrementDeTrace[static_cast<std::size_t>(trace)];
    // P is often read on Z and S on a horizontal: S - P takes the station's
    // picks, those of the record itself first.
    std::vector<int> station{LeconEnCours.identite(enr)};
    for (const RangeeStation& r : rangees())
        if (std::find(std::begin(r.enregistrements), std::end(r.enregistrements), static_cast<int>(enr))
            != std::end(r.enregistrements))
            for (int i : r.enregistrements)
                if (i >= 0 && static_cast<std::size_t>(i) != enr)
                    station.push_back(LeconEnCours.identite(static_cast<std::size_t>(i)));
    // The first record of the list that has the pick wins. With P picked on Z and S on N, a click
    // on N finds S on N itself and takes P from Z. Both times are counted from the same trace's
    // origin, so their difference does not depend on it.
    auto temps = [&](const QString& p) -> std::optional<double> {
        for (int id : station)
            if (const auto instant = LeconEnCours.instantPointe(id, p))
                return *instant - t.origine;
        return std::nullopt;
    };
    const auto tp = temps(QStringLiteral("P"));
    const auto ts = temps(QStringLiteral("S"));
    const auto mesure = phase == QLatin1String("S") ? ts : tp;
    if (!phase.isEmpty() && mesure)
        // Without an event a time after the origin means nothing: the clock does.
        LPointe->setText(t.station + QStringLiteral(" : ")
                         + (Coupe.zeroUTC ? QStringLiteral("%1 pointé à %2 UTC")
                                                .arg(phase, texteHeureUTC(t.origine + *mesure, 2))
                                          : textePointe(phase, *mesure, tempsModele(t, phase))));
    if (!tp || !ts) {
        LSMoinsP->clear();
        return;
    }
    const double delai = *ts - *tp;
    // Only the first word of the station text is kept, since S - P belongs to the station and not
    // to one component: "ABC Z" gives "ABC".
    QString texte = QStringLiteral("%1 : S − P mesuré %2").arg(t.station.section(QLatin1Char(' '), 0, 0),
                                                              texteDuree(delai));
    const std::optional<ModeleEnUsage>& modele = LeconEnCours.modele();
    // The S - P curve comes with the arrivals, off the GUI thread; the text
    // is written again when they arrive.
    const CourbeSMoinsP* courbe = nullptr;
    // The curves may cover several focal depths, and the one used must be computed for the depth
    // of this trace. Otherwise the delay would be converted into a distance for another focus.
    if (ArriveesPretes && Arrivees)
        for (const CourbeSMoinsP& c : Arrivees->arrivees.sMoinsP)
            if (c.profondeur == t.profondeur)
                courbe = &c;
    // The order of these tests matters: a model without S velocities will never yield a distance,
    // so it is ruled out before a missing curve is taken to mean that the calculation is still
    // running. The d found further down remains usable in the branches after it, including the
    // last, where it is empty.
    if (!modele || !modeleAOndesS(modele->exact))
        texte += QStringLiteral(" ; le modèle n'a pas de célérités S : pas de distance");
    else if (!courbe)
        texte += QStringLiteral(" ; distance du modèle en cours de calcul…");
    else if (const auto d = distanceParSMoinsP(*courbe, delai); d && Coupe.zeroUTC)
        // No event, no depth: the traces' key puts the focus at the surface.
        texte += QStringLiteral(" ; le modèle donne ce retard à %1 ° (%2 km) pour un foyer en surface")
                     .arg(formatDecimales(*d, 1), QString::number(std::lround(*d * M_PI / 180 * kRT)));
    else if (d)
        texte += QStringLiteral(" ; le modèle donne ce retard à %1 ° (%2 km) ; %3 %4 °")
                     .arg(formatDecimales(*d, 1), QString::number(std::lround(*d * M_PI / 180 * kRT)),
                          t.distanceDuFichier ? QStringLiteral("distance du fichier")
                                              : QStringLiteral("distance calculée (stations et épicentre)"),
                          formatDecimales(t.distance, 1));
    else
        texte += QStringLiteral(" ; aucune distance du modèle ne donne ce retard");
    LSMoinsP->setText(texte);
}

// Handles the wheel, presses, moves and releases on Trace and returns true for them, so the view
// does not process them as well. A left press only opens a possible drag; whether it was a click
// that sets a pick is decided on release.
bool TFSismogrammes::eventFilter(QObject* watched, QEvent* event)
{
    // Another screen may have another pixel ratio.
    if (watched == Trace && vellaro::changeDEcran(event) && isVisible())
        redessine();
    if (watched != Trace)
        return QMainWindow::eventFilter(watched, event);
    switch (event->type()) {
    case QEvent::Wheel: {
        auto* w = static_cast<QWheelEvent*>(event);
        // With Ctrl the wheel is consumed even when there is no vertical movement, so a sideways
        // turn changes neither the gain nor the view.
        if (w->modifiers() & Qt::ControlModifier) {
            if (w->angleDelta().y() != 0)
                ChangeGain(w->angleDelta().y() > 0 ? 1 : -1);
            return true;
        }
        // The time under the pointer is taken before the view changes and serves as the centre of
        // the zoom. The two factors are inverses, 0.8 × 1.25 = 1, so one notch each way cancels
        // out.
        const double centre = tempsDuX(cadre(), w->position().x());
        Coupe.vue = zoomeVue(Coupe.vue, centre, w->angleDelta().y() > 0 ? 0.8 : 1.25);
        redessine();
        return true;
    }
    case QEvent::MouseButtonPress: {
        auto* m = static_cast<QMouseEvent*>(event);
        // Takes the keyboard back from a spin box or combo box, so that p and s work right after a
        // click on the picture.
        setFocus();
        if (m->button() == Qt::RightButton) {
            EffacePointe(m->position().toPoint().x(), m->position().toPoint().y());
            return true;
        }
        if (m->button() == Qt::LeftButton) {
            Glisse = m->position().toPoint();
            // The start of the view is frozen at the press, and each later move is measured from
            // it.
            GlisseDebut = Coupe.vue.tDebut;
        }
        return true;
    }
    case QEvent::MouseMove: {
        auto* m = static_cast<QMouseEvent*>(event);
        // A hand that trembles by up to 3 pixels sideways still makes a click; beyond that the
        // view begins to follow the pointer.
        if (Glisse && (m->buttons() & Qt::LeftButton)
            && std::abs(m->position().x() - Glisse->x()) > 3) {
            const CadreCoupe c = cadre();
            // With 400 s shown over 800 pixels, a pixel is 0.5 s, and dragging 20 pixels to the
            // right moves the start 10 s earlier than at the press. Working from the press
            // position rather than from the previous move avoids accumulating rounding errors.
            const double parPixel = (c.vue.tFin - c.vue.tDebut) / c.zone.width();
            // The width is taken before tDebut changes, so that the end follows the start and
            // dragging never zooms.
            const double largeur = Coupe.vue.tFin - Coupe.vue.tDebut;
            Coupe.vue.tDebut = GlisseDebut - (m->position().x() - Glisse->x()) * parPixel;
            Coupe.vue.tFin = Coupe.vue.tDebut + largeur;
            // The y coordinate serves as a mark because dragging uses x alone, which must stay
            // intact as the anchor. Once set, the mark lasts until release, even if the pointer
            // returns to where it started.
            Glisse->setY(-1000000);  // a drag, not a click
            redessine();
        }
        return true;
    }
    case QEvent::MouseButtonRelease: {
        auto* m = static_cast<QMouseEvent*>(event);
        if (m->button() == Qt::LeftButton && Glisse) {
            // Read before the reset, which ends the drag in either case. The pick is set where the
            // button was released, at most 3 pixels sideways from the press.
            const bool clic = Glisse->y() != -1000000;
            Glisse.reset();
            if (clic)
                PointeEn(m->position().toPoint().x(), m->position().toPoint().y());
        }
        return true;
    }
    default:
        return QMainWindow::eventFilter(watched, event);
    }
}

// Other keys go on to the base class, so its usual handling still works.
void TFSismogrammes::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_P)
        ChoisitPhase(QStringLiteral("P"));
    else if (event->key() == Qt::Key_S)
        ChoisitPhase(QStringLiteral("S"));
    else
        QMainWindow::keyPressEvent(event);
}

void TFSismogrammes::resizeEvent(QResizeEvent* event)
{
    QMainWindow::resizeEvent(event);
    // The bitmap is drawn for one exact size of Trace and must be made again when the window
    // changes.
    redessine();
}

void TFSismogrammes::showEvent(QShowEvent* event)
{
    // Placed once, as the Moho window: centred on the main window, below its menu bar.
    if (!Placee && !event->spontaneous() && fenetres().Principale) {
        centreSurFenetre(this, fenetres().Principale);
        Placee = true;
    }
    QMainWindow::showEvent(event);
    // Hidden, the window computed nothing: the arrivals of today's model now.
    if (!ArriveesPretes && !(GenerationLancee == Generation && CalculArrivees.isRunning()))
        lanceArrivees();
    redessine();
    emit visibiliteChangee(true);
}

void TFSismogrammes::hideEvent(QHideEvent* event)
{
    QMainWindow::hideEvent(event);
    emit visibiliteChangee(false);
}

// The question comes before the base class handles the event, because a refusal must leave the
// window open with its section intact. The section is emptied only once the closing has been
// accepted.
void TFSismogrammes::closeEvent(QCloseEvent* event)
{
    if (!AccepteDePerdreLesPointes()) {
        event->ignore();
        return;
    }
    QMainWindow::closeEvent(event);
    // Reopened, the window starts a new section: the picks went with the old one.
    if (event->isAccepted())
        NouvelleCoupe();
}

// Cancelling gives an empty list, which changes nothing, not even the remembered folder.
// OuvreFichiers waits for the reading, so the window is brought forward after the records have
// been handled and any refusals shown.
void TFSismogrammes::ouvreParDialogue(const QString& titre, Ouverture mode)
{
    QStringList noms;
    // When set, this function supplies the names and no file dialog is opened.
    if (ChoixSismogrammes) {
        noms = ChoixSismogrammes();
    } else {
        QFileDialog dialogue(this, titre);
        prepareDialogue(dialogue);
        dialogue.setFileMode(QFileDialog::ExistingFiles);
        dialogue.setNameFilters({QStringLiteral("Sismogrammes (%1)").arg(motifsSismogrammes().join(QLatin1Char(' '))),
                                 QStringLiteral("Tous les fichiers (*)")});
        if (dialogue.exec() == QDialog::Accepted)
            noms = dialogue.selectedFiles();
    }
    if (noms.isEmpty())
        return;
    retientDossier(noms.front());
    OuvreFichiers(noms, mode);
    montre();
}

void TFSismogrammes::MOuvrirClick()
{
    ouvreParDialogue(QStringLiteral("Ouvrir des sismogrammes"), Ouverture::Remplace);
}

void TFSismogrammes::MAjouterClick()
{
    ouvreParDialogue(QStringLiteral("Ajouter à la coupe"), Ouverture::Ajoute);
}

void TFSismogrammes::MStationsClick()
{
    const QString nom = choisitFichier(this, ChoixStations, QFileDialog::AcceptOpen,
                                       {QStringLiteral("Fichier des stations (*.csv *.txt *.xml)"),
                                        QStringLiteral("Tous les fichiers (*)")},
                                       QStringLiteral("csv"));
    if (!nom.isEmpty())
        ChargeStations(nom);
}

// Fills a modal dialog with the event to propose and applies it when accepted. The dialog lives on
// the stack and owns its fields, so their values must be read before this method returns.
void TFSismogrammes::MEvenementClick()
{
    QDialog dialogue(this);
    dialogue.setObjectName(QStringLiteral("DEvenement"));
    dialogue.setWindowTitle(QStringLiteral("Événement"));
    auto* forme = new QFormLayout(&dialogue);
    auto reel = [&dialogue](const char* nom, double min, double max, double v, const QString& suffixe) {
        auto* b = new QDoubleSpinBox(&dialogue);
        b->setObjectName(QString::fromLatin1(nom));
        // The range precedes the value, which would otherwise be clamped to the default range of 0
        // to 99.99; a latitude of -33 would become 0. The decimals also come first, so that the
        // value is not rounded to two places.
        b->setRange(min, max);
        b->setDecimals(3);
        b->setSuffix(suffixe);
        b->setValue(v);
        return b;
    };
    // The event set, else the one the records carry: never the epoch's zero.
    // Unknown, it is what the pupil looks for: the dialog must not show it.
    const std::optional<vellaro::Evenement> propose =
        LeconEnCours.evenementInconnu() ? std::nullopt
                                        : evenementPropose(LeconEnCours.evenement(), LeconEnCours.enregistrements());
    const vellaro::Evenement e = propose.value_or(vellaro::Evenement{});
    auto* lat = reel("ELatitude", -90, 90, e.latitude, QStringLiteral(" °"));
    // The range admits both ways of writing a western longitude: -120 and 240 are the same
    // meridian.
    auto* lon = reel("ELongitude", -180, 360, e.longitude, QStringLiteral(" °"));
    auto* prof = reel("EProfondeur", 0, 700, e.profondeur, QStringLiteral(" km"));
    // With nothing to propose the field stays empty, so the user has to type a time and cannot
    // confirm a default one unawares.
    auto* origine = new QLineEdit(propose ? texteHeure(e.origine) : QString(), &dialogue);
    origine->setObjectName(QStringLiteral("EOrigine"));
    origine->setPlaceholderText(QStringLiteral("2011-03-11 05:46:24.12"));
    origine->setMinimumWidth(200);
    forme->addRow(QStringLiteral("Latitude de l'épicentre"), lat);
    forme->addRow(QStringLiteral("Longitude de l'épicentre"), lon);
    forme->addRow(QStringLiteral("Profondeur du foyer"), prof);
    forme->addRow(QStringLiteral("Heure d'origine (TU)"), origine);
    auto* boutons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, &dialogue);
    forme->addRow(boutons);
    std::optional<double> lue;
    // A time that does not read keeps the dialog open with what was typed.
    connect(boutons, &QDialogButtonBox::accepted, &dialogue, [&] {
        lue = analyseOrigine(origine->text());
        if (!lue) {
            afficheErreur(&dialogue, texteFormeOrigine());
            origine->setFocus();
            return;
        }
        dialogue.accept();
    });
    connect(boutons, &QDialogButtonBox::rejected, &dialogue, &QDialog::reject);
    if (dialogue.exec() != QDialog::Accepted || !lue)
        return;
    // The values are given in the order of the structure's members: latitude, longitude, depth,
    // origin time. AppliqueEvenement also ends the unknown state, since the event has now been
    // stated.
    AppliqueEvenement(vellaro::Evenement{lat->value(), lon->value(), prof->value(), *lue});
}

void TFSismogrammes::MExporterClick()
{
    // If the export reports false, the picks keep their unexported state and closing the window
    // will still ask about them.
    if (exporteTemps(this, csv(), QStringLiteral("Exporter les pointés")))
        LeconEnCours.marquePointesExportees();
}

void TFSismogrammes::MEnregistrerClick()
{
    // The scale is passed on by the caller, so BitmapCopie draws the section at that resolution
    // rather than enlarging the screen's picture.
    enregistreImage(this, [this](double echelle) { return BitmapCopie(echelle); });
}

