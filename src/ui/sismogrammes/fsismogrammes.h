#pragma once

// The "Sismogrammes" window: real records of one earthquake as a record
// section, the model's arrivals drawn on them, and the pupil's picks, which
// belong to the section and go with it.

#include "core/lecon/assemblage.h"
#include "ui/widgets/imageview.h"

#include <QFutureWatcher>
#include <QMainWindow>
#include <QMap>
#include <functional>
#include <optional>

class QAction;
class QCheckBox;
class QComboBox;
class QDoubleSpinBox;
class QPushButton;
class QLabel;
class QRadioButton;
class QMenu;
class QProgressBar;

// What one background computation of the arrivals hands back; `generation`
// says which request it answers.
struct ResultatArrivees {
    int generation = 0;
    vellaro::CleArrivees cle;
    vellaro::ArriveesCoupe arrivees;
};

// What one background read of record files hands back.
struct LectureSismogrammes {
    std::vector<vellaro::Enregistrement> lus;
    QStringList refus;
};

class TFSismogrammes : public QMainWindow {
    Q_OBJECT
public:
    // The records, the stations, the event and the picks belong to the
    // lesson; the window shows them and changes them through it.
    explicit TFSismogrammes(vellaro::Lecon& lecon, QWidget* parent = nullptr);
    ~TFSismogrammes() override;

    // --- Controls -------------------------------------------------------
    QWidget* Client = nullptr;
    QCheckBox* CBFiltre = nullptr;         // "Filtre"
    QDoubleSpinBox* FBas = nullptr;        // Hz
    QDoubleSpinBox* FHaut = nullptr;
    QCheckBox* CBCausal = nullptr;         // forwards only, for picking onsets
    QComboBox* CBComposante = nullptr;     // Z, N, E, les trois
    QPushButton* BGainMoins = nullptr;
    QPushButton* BGainPlus = nullptr;
    QLabel* LGain = nullptr;               // "× 4"
    QComboBox* CBEchelle = nullptr;        // each to its own largest motion, or one scale
    QComboBox* CBDisposition = nullptr;    // rows at their distance, or one under another
    QRadioButton* RBP = nullptr;           // the phase a click picks
    QRadioButton* RBS = nullptr;
    vellaro::ImageView* Trace = nullptr;
    QLabel* LPointe = nullptr;             // the last pick, against the model
    QLabel* LSMoinsP = nullptr;            // S - P and the model's distance
    QLabel* LEtat = nullptr;               // records without distance...
    QProgressBar* Progression = nullptr;   // files being read
    QPushButton* BAnnuler = nullptr;       // stops the reading

    QMenu* Fichier = nullptr;
    QAction* MOuvrir = nullptr;
    QAction* MAjouter = nullptr;
    QAction* MNouvelle = nullptr;
    QMenu* MExemples = nullptr;
    QAction* MStations = nullptr;
    QAction* MEvenement = nullptr;
    QAction* MInconnu = nullptr;           // "Événement inconnu": the files' event hidden
    QAction* MExporter = nullptr;
    QAction* MLocaliser = nullptr;  // "Localiser le séisme…": the Localisation window
    QAction* MEnregistrer = nullptr;
    QAction* MFermer = nullptr;
    QAction* MCopier = nullptr;
    QAction* MImprimer = nullptr;
    QAction* MToutVoir = nullptr;
    QAction* MInfo = nullptr;

    // Tests answer the open dialog here instead of a modal one.
    std::function<QStringList()> ChoixSismogrammes;
    std::function<QString()> ChoixStations;
    // Tests answer the question before picks not yet exported are lost.
    std::function<bool(const QString&)> ConfirmePerte;

    // --- Operations -----------------------------------------------------
    enum class Ouverture { Remplace, Ajoute };
    // Reads the files in the background, with a progress bar and "Annuler",
    // then puts them in a new section or adds them to this one. Each file
    // refused says why, and so do records of another earthquake than the
    // section's; when nothing is read the section stays.
    void ChargeFichiers(const QStringList& noms, Ouverture mode = Ouverture::Remplace);
    // The same, waiting for the end of the reading: the number of records loaded.
    int OuvreFichiers(const QStringList& noms, Ouverture mode = Ouverture::Remplace);
    bool chargementEnCours() const;
    void AnnuleChargement();
    // Waits for the reading under way, if any; the number of records it loaded.
    int attendChargement();
    // Shows the window and loads the shipped example `indice`
    // (exemplesSismogrammes) in the background; false when it is missing.
    bool ChargeExemple(int indice);
    // The same, waiting for the end of the reading.
    bool OuvreExemple(int indice);
    // An empty section: no records, no picks.
    void NouvelleCoupe();
    // True when the section holds no pick that is not exported, or the pupil
    // agrees to lose them.
    bool AccepteDePerdreLesPointes();
    bool ChargeStations(const QString& nom);
    // The dialog's event; a given one ends the unknown mode.
    void AppliqueEvenement(const std::optional<vellaro::Evenement>& evenement);
    // The pick of the current phase on the trace under row y, at column x.
    void PointeEn(int x, int y);
    void EffacePointe(int x, int y);
    void ChoisitPhase(const QString& phase);
    void ToutVoir();
    // Gain by factors of 2: +1 doubles every trace.
    void ChangeGain(int pas);
    double gain() const;

    // Records behind each trace drawn, and the station rows of the section.
    const std::vector<std::size_t>& enregistrementsTraces() const { return EnregistrementDeTrace; }
    const std::vector<vellaro::Enregistrement>& enregistrements() const;
    std::vector<vellaro::RangeeStation> rangees() const;
    const vellaro::DonneesCoupe& donnees() const { return Coupe; }
    // The model's arrivals are computed in the background, only while the
    // window shows; true when the section holds those of the model in use.
    bool arriveesAJour() const { return ArriveesPretes; }
    // Waits for them (copies, prints, tests).
    void attendArrivees();
    vellaro::CadreCoupe cadre() const;
    QImage BitmapCopie(double echelle = 1.0);
    QByteArray csv() const;

    // --- Handlers -------------------------------------------------------
    void MOuvrirClick();
    void MAjouterClick();
    void MStationsClick();
    void MEvenementClick();
    void MExporterClick();
    void MEnregistrerClick();

signals:
    void visibiliteChangee(bool visible);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    void ouvreParDialogue(const QString& titre, Ouverture mode);
    void ajouteEnregistrements(std::vector<vellaro::Enregistrement> lus, Ouverture mode, QStringList& refus);
    QString texteEtat(const QStringList& sansDistance, const QMap<QString, QStringList>& sansComposante) const;
    void montre();
    vellaro::Disposition disposition() const;
    void reconstruit(bool garderVue);
    void redessine();
    void majTextes(int trace, const QString& phase);
    void majPointesDessinees();
    void integreLecture(LectureSismogrammes lecture, Ouverture mode);
    void finChargement();
    // The arrivals no longer match the model or the traces: ask again.
    void invalideArrivees();
    void lanceArrivees();
    bool recoitArrivees(const ResultatArrivees& resultat);

    vellaro::Lecon& LeconEnCours;
    vellaro::DonneesCoupe Coupe;
    QStringList SansDistance;
    QMap<QString, QStringList> SansComposante;
    std::vector<std::size_t> EnregistrementDeTrace;
    int PasGain = 0;
    bool Placee = false;
    std::optional<QPoint> Glisse;
    double GlisseDebut = 0;
    // The last pick's trace and phase, whose read-out follows the arrivals.
    int DerniereTrace = -1;
    QString DernierePhase;

    // Each change of model or of the traces' places is a new generation; a
    // result of an older one is dropped.
    QFutureWatcher<ResultatArrivees> CalculArrivees;
    int Generation = 0;
    int GenerationLancee = -1;
    vellaro::CleArrivees CleLancee;
    bool ArriveesPretes = false;
    std::optional<ResultatArrivees> Arrivees;  // the last received

    QFutureWatcher<LectureSismogrammes> Chargement;
    Ouverture ModeChargement = Ouverture::Remplace;
    bool ChargementATraiter = false;
    int DernierChargement = 0;  // records the last reading loaded
};
