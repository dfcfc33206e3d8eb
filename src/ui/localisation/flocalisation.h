#pragma once

// The "Localisation" window: the stations on a globe the pupil can turn and
// zoom, a circle round each from its S - P delay, a trial epicentre under a
// click, the least-squares epicentre with its residuals and the region that
// fits almost as well, the catalogue's epicentre beside it, and the Wadati
// diagram. It observes the lesson and recomputes off the GUI thread.

#include "core/localisation/cartelocalisation.h"
#include "core/localisation/localisation.h"
#include "ui/widgets/imageview.h"

#include <QFutureWatcher>
#include <QMainWindow>
#include <optional>
#include <vector>

namespace vellaro {
class Lecon;
}

class QAction;
class QLabel;
class QPushButton;
class QSpinBox;
class QTabWidget;
class QTableWidget;

// What one background computation hands back.
struct ResultatLocalisation {
    int generation = 0;
    vellaro::TablesTemps tables;
    std::vector<vellaro::CercleStation> cercles;
    vellaro::Wadati wadati;
    std::optional<vellaro::Localisation> localisation;
    QString refus;  // why no epicentre, when one was asked for
};

class TFLocalisation : public QMainWindow {
    Q_OBJECT
public:
    explicit TFLocalisation(vellaro::Lecon& lecon, QWidget* parent = nullptr);
    ~TFLocalisation() override;

    // --- Controls -------------------------------------------------------
    QTabWidget* Onglets = nullptr;
    vellaro::ImageView* Carte = nullptr;   // the map
    vellaro::ImageView* Wadati = nullptr;  // the Wadati diagram
    QSpinBox* Profondeur = nullptr;        // focus depth, km
    QPushButton* BCalculer = nullptr;      // "Calculer l'épicentre"
    QPushButton* BAdopter = nullptr;       // "Adopter cet épicentre"
    QLabel* LResultat = nullptr;
    QLabel* LTableau = nullptr;            // whose residuals the table shows
    QTableWidget* Residus = nullptr;
    QLabel* LEtat = nullptr;

    QAction* MFermer = nullptr;
    QAction* MCopier = nullptr;
    QAction* MImprimer = nullptr;
    QAction* MEnregistrer = nullptr;
    QAction* MRecentrer = nullptr;
    QAction* MEffacerEssai = nullptr;
    QAction* MInfo = nullptr;

    // --- Use ------------------------------------------------------------
    // Asks for the least-squares epicentre; it follows the model, the depth
    // and the picks from then on.
    void CalculeEpicentre();
    void AdopteEpicentre();
    // A trial epicentre (geographic), as a click on the map sets it.
    void PlaceEssai(const std::optional<vellaro::PointGeo>& essai);
    // Blocks until the current computation is done and taken.
    void attendCalcul();
    const std::optional<vellaro::Localisation>& localisation() const { return Solution; }
    const std::vector<vellaro::CercleStation>& cercles() const { return Cercles; }
    const vellaro::Wadati& wadati() const { return DiagrammeWadati; }
    // What the map shows now.
    vellaro::DonneesCarte donneesCarte() const;
    // The picture of the tab in front, as "Copier" puts it on the clipboard.
    QImage BitmapCopie(double echelle = 1.0);
    void placeLaPremiereFois(const QRect& cadrePrincipal);
    bool recoitResultat(const ResultatLocalisation& r);

signals:
    void visibiliteChangee(bool visible);

protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void donneesChangees();
    void lanceCalcul();
    void redessine();
    void montreResidus();
    void recentre();
    vellaro::EtatLocalisation etat() const;

    vellaro::Lecon& LeconEnCours;
    std::vector<vellaro::PointeLocalisation> Pointes;
    QStringList SansPosition;

    QFutureWatcher<ResultatLocalisation> Calcul;
    int Generation = 0;
    int GenerationLancee = -1;
    int GenerationRecue = -1;
    bool Demandee = false;  // the pupil asked for the epicentre

    std::optional<vellaro::TablesTemps> Tables;
    std::vector<vellaro::CercleStation> Cercles;
    vellaro::Wadati DiagrammeWadati;
    std::optional<vellaro::Localisation> Solution;
    QString Refus;
    std::optional<vellaro::PointGeo> Essai;
    std::optional<vellaro::Localisation> ResidusEssai;

    vellaro::VueCarte Vue;
    bool VueChoisie = false;  // the pupil turned or zoomed: keep the view
    std::optional<QPoint> Appui;
    std::optional<QPoint> DernierePosition;
    bool Glisse = false;
    bool Placee = false;
};
