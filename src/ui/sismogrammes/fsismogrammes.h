#pragma once

// The "Sismogrammes" window: real records of an earthquake as a record
// section, the model's arrivals drawn on them, and the pupil's picks.

#include "core/sismo/coupe.h"
#include "ui/widgets/imageview.h"

#include <QMainWindow>
#include <functional>
#include <optional>

class QAction;
class QCheckBox;
class QDoubleSpinBox;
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
    QRadioButton* RBP = nullptr;           // the phase a click picks
    QRadioButton* RBS = nullptr;
    vellaro::ImageView* Trace = nullptr;
    QLabel* LPointe = nullptr;             // the last pick, against the model
    QLabel* LSMoinsP = nullptr;            // S - P and the model's distance
    QLabel* LEtat = nullptr;               // records without distance...

    QMenu* Fichier = nullptr;
    QAction* MOuvrir = nullptr;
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

    // --- Operations -----------------------------------------------------
    // Loads the files; each one refused says why, the others and everything
    // loaded before stay. Returns the number of records added.
    int OuvreFichiers(const QStringList& noms);
    bool ChargeStations(const QString& nom);
    void AppliqueEvenement(const std::optional<vellaro::Evenement>& evenement);
    void NouveauModele(const vellaro::ModeleExact& modele, const QString& nom);
    // The pick of the current phase on the trace under row y, at column x.
    void Pointe(int x, int y);
    void EffacePointe(int x, int y);
    void ChoisitPhase(const QString& phase);
    void ToutVoir();

    const vellaro::DonneesCoupe& donnees() const { return Donnees; }
    vellaro::CadreCoupe cadre() const;
    QImage BitmapCopie();
    QByteArray csv() const;

    // --- Handlers -------------------------------------------------------
    void MOuvrirClick();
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

private:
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
    // Picks keyed by record, so that they survive a rebuild of the traces.
    std::vector<vellaro::Pointe> PointesEnr;
    std::optional<QPoint> Glisse;
    double GlisseDebut = 0;
};
