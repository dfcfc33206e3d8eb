#pragma once

// The "Sismogrammes" window: real records of one earthquake as a record
// section, the model's arrivals drawn on them, and the pupil's picks, which
// belong to the section and go with it.

#include "core/sismo/coupe.h"
#include "ui/widgets/imageview.h"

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

class TFSismogrammes : public QMainWindow {
    Q_OBJECT
public:
    explicit TFSismogrammes(QWidget* parent = nullptr);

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

    QMenu* Fichier = nullptr;
    QAction* MOuvrir = nullptr;
    QAction* MAjouter = nullptr;
    QAction* MNouvelle = nullptr;
    QMenu* MExemples = nullptr;
    QAction* MStations = nullptr;
    QAction* MEvenement = nullptr;
    QAction* MExporter = nullptr;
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
    // Loads the files into a new section, or adds them to this one. Each file
    // refused says why, and so do records of another earthquake than the
    // section's; when nothing is read the section stays. Returns the number of
    // records loaded.
    int OuvreFichiers(const QStringList& noms, Ouverture mode = Ouverture::Remplace);
    // Opens the shipped example `indice` (exemplesSismogrammes) and shows the window.
    bool OuvreExemple(int indice);
    // An empty section: no records, no picks.
    void NouvelleCoupe();
    // True when the section holds no pick that is not exported, or the pupil
    // agrees to lose them.
    bool AccepteDePerdreLesPointes();
    bool ChargeStations(const QString& nom);
    void AppliqueEvenement(const std::optional<vellaro::Evenement>& evenement);
    void NouveauModele(const vellaro::ModeleExact& modele, const QString& nom);
    // The pick of the current phase on the trace under row y, at column x.
    void Pointe(int x, int y);
    void EffacePointe(int x, int y);
    void ChoisitPhase(const QString& phase);
    void ToutVoir();
    // Gain by factors of 2: +1 doubles every trace.
    void ChangeGain(int pas);
    double gain() const;

    // Records behind each trace drawn, and the station rows of the section.
    const std::vector<int>& enregistrementsTraces() const { return EnregistrementDeTrace; }
    const std::vector<vellaro::Enregistrement>& enregistrements() const { return Enregistrements; }
    std::vector<vellaro::RangeeStation> rangees() const;
    const vellaro::DonneesCoupe& donnees() const { return Donnees; }
    vellaro::CadreCoupe cadre() const;
    QImage BitmapCopie();
    QByteArray csv() const;

    // --- Handlers -------------------------------------------------------
    void MOuvrirClick();
    void MAjouterClick();
    void MStationsClick();
    void MEvenementClick();
    void MExporterClick();
    void MEnregistrerClick();
    void MCopierClick(QAction* Sender);
    void MInfoClick();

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
    void envoieAHodochrone();

    std::vector<vellaro::Enregistrement> Enregistrements;
    std::vector<vellaro::Station> Stations;
    std::optional<vellaro::Evenement> Evenement;
    vellaro::ModeleExact Modele;
    bool ModeleConnu = false;
    QString NomModele;
    vellaro::DonneesCoupe Donnees;
    std::vector<int> EnregistrementDeTrace;
    std::vector<std::optional<double>> DistanceEnr;  // by record, shown or not
    int PasGain = 0;
    bool PointesAExporter = false;  // picks changed since the last export
    bool Placee = false;
    // Picks keyed by record, so that they survive a rebuild of the traces.
    std::vector<vellaro::Pointe> PointesEnr;
    std::optional<QPoint> Glisse;
    double GlisseDebut = 0;
};
