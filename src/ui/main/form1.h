#pragma once

// The main window: the globe section with its rays, the velocity-depth graph,
// the model entry, and the menu that opens the other windows. Method bodies
// live with their subsystem (model/form1_*.cpp, globe/form1_*.cpp, ...).

#include "core/globe/courbeexacte.h"
#include "core/model/celer.h"
#include "ui/widgets/imageview.h"

#include <QMainWindow>
#include <QString>
#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

class QAction;
class QLabel;
class QLineEdit;
class QMenu;
class QPushButton;
class QScrollBar;
class QSpinBox;

namespace vellaro {
class Panel;
struct ModeleExact;
}

class TForm1 : public QMainWindow {
    Q_OBJECT
public:
    explicit TForm1(QWidget* parent = nullptr);
    ~TForm1() override;

    // --- Controls -------------------------------------------------------
    QWidget* Client = nullptr;  // the client area under the menu bar
    vellaro::ImageView* globe = nullptr;
    vellaro::ImageView* graphe = nullptr;
    vellaro::Panel* PanelTraceMod = nullptr;
    vellaro::Panel* Panel2 = nullptr;
    vellaro::Panel* Panel3 = nullptr;
    vellaro::Panel* Panel4 = nullptr;
    QLabel* Label2 = nullptr;
    QLabel* LCelerS = nullptr;
    QLabel* LProfS = nullptr;
    QLabel* Label1 = nullptr;
    QPushButton* BOKMod = nullptr;
    QLabel* TextXY = nullptr;
    QLineEdit* LTemps = nullptr;
    QLabel* LTitre = nullptr;
    vellaro::Panel* PanelChoix = nullptr;
    QLabel* LNbTraces = nullptr;
    QScrollBar* ScrollBar1 = nullptr;
    QPushButton* BRetracer = nullptr;
    vellaro::Panel* Panel13 = nullptr;
    vellaro::Panel* Panel14 = nullptr;
    QSpinBox* VitTrace = nullptr;
    vellaro::Panel* InfoCercle = nullptr;
    vellaro::Panel* Panel1 = nullptr;
    QLabel* LProf = nullptr;
    QLabel* LDiam = nullptr;

    // --- Main menu ------------------------------------------------------
    QAction* Quitter = nullptr;
    QMenu* Afficher = nullptr;
    QAction* legraphe = nullptr;
    QAction* AfCercle = nullptr;
    QAction* AfHodochrone = nullptr;
    QMenu* Tracer = nullptr;
    QAction* Rais = nullptr;
    QAction* Cercle = nullptr;
    QAction* MNvCercle = nullptr;
    QAction* MEffacerCercles = nullptr;
    QAction* MArreter = nullptr;  // stops a running tracing (Escape)
    QMenu* MenuMod = nullptr;
    QMenu* ChoisirMod = nullptr;
    QAction* Modusu = nullptr;
    QAction* ModUti = nullptr;
    QMenu* ModelesTerre = nullptr;  // "Modèles de la Terre": the shipped Earth models
    QAction* DefMod = nullptr;
    QAction* MenuItem1 = nullptr;
    QAction* ChargerMod = nullptr;
    QAction* SauveMod = nullptr;
    QAction* Copier = nullptr;
    QAction* Imprimer = nullptr;
    QAction* EnregistrerImage = nullptr;
    QAction* ExporterTemps = nullptr;
    QAction* Detail = nullptr;
    QAction* Surface1 = nullptr;
    QAction* Informations = nullptr;
    QAction* Aproposde = nullptr;

    // --- Shared state ---------------------------------------------------
    std::vector<vellaro::TableV> V;  // row 0 reference table, row 1 entered model
    std::int32_t Modele = 1;
    std::int32_t RT = 6370;
    std::int32_t NNoyau = 119;
    double Celer0 = 6.72;
    double CMax = 14.0;
    std::int32_t MargeHDessin = 20;
    std::int32_t MargeVDessin = 20;
    std::int32_t MargeBAxe = 20;
    std::int32_t MargeDAxe = 0;
    std::int32_t NbTrace = 201;
    std::int32_t NbCycles = 100;
    std::int32_t DR = 5;
    double Z0 = 0.0;
    double A0 = 0.0;
    bool PretATracer = true;
    bool ArretDemande = false;  // the pupil asked to stop the running tracing
    bool FlgRTr = false;
    std::int32_t NbCercles = 0;
    std::vector<std::int32_t> RCercles;
    std::int32_t RcKm = 0;
    vellaro::ImageLayer* CoucheCercle = nullptr;

    // Geometry of the section.
    std::int32_t Rayon_Sphere = 0;
    std::int32_t XCentreC = 0;
    std::int32_t YCentreC = 0;
    double Ech = 0.0;

    // Axes and scales of the graph, and the model entry.
    std::int32_t X0Axe = 0;
    std::int32_t Y0Axe = 0;
    double EchVertGraphe = 0.0;
    double EchHorzGraphe = 0.0;
    std::int32_t PX0 = 0;
    std::int32_t CY0 = 0;

    // The last Earth model loaded into row 1, at full precision, and the row it
    // gave: once row 1 holds anything else, the points no longer describe it.
    std::optional<vellaro::ModeleExact> ModeleTerreCharge;
    vellaro::TableV LigneModeleTerre{};

    // Travel time by whole degree of epicentral distance, 0..180.
    std::vector<std::int32_t> TempsParc;

    // File the entered model was last loaded from; empty once the pupil enters one.
    QString NomModeleEntre;

    // Set when the window is closing, so that a running drawing gives up.
    bool Fermeture = false;

    // --- Procedures -----------------------------------------------------
    void FormCreate();
    void FormActivate();
    void ChargeModeleUsuel();
    void TraceSphere();
    void ZoneOmbre();
    void TraceRais();
    void ClasseRais(std::vector<double> AG, std::vector<double> B);
    void TraceFondGraphe();
    void RetraceModele();
    // Loads a model file into row 1 as "Charger" does and traces it.
    void ChargeModeleDepuis(const QString& nom);
    // The model of the exact curve: the Earth model's own points while the
    // entered row in use still holds it, else the row in use as a table.
    vellaro::ModeleExact modeleExactCourant() const;
    // Puts the menu's check mark on the model in use and names a loaded file.
    void MarqueModele();
    // The window's picture: the globe as shown, its title band, the graph if shown.
    QImage BitmapCopie();
    // The hodochrone window follows the last tracing and the model in use.
    void MajHodochrone(bool apresTrace);
    vellaro::ModeleExact modeleHodochrone() const;
    QString nomModeleHodochrone() const;

    // --- Handlers -------------------------------------------------------
    void FormMouseMove();
    void QuitterClick();
    void DetailClick();
    void Surface1Click();
    void InformationsClick();
    void AproposdeClick();
    void legrapheClick();
    void AfCercleClick();
    void RaisClick();
    void CercleClick();
    void MNvCercleClick();
    void MEffacerCerclesClick();
    void MArreterClick();
    void ModusuClick();
    void ModUtiClick();
    void DefModClick();
    void ChargerModClick();
    void SauveModClick();
    void CopierClick();
    void ImprimerClick();
    void EnregistrerImageClick();
    void ExporterTempsClick();
    void AfHodochroneClick();
    void BOKModClick();
    void grapheMouseDown(Qt::MouseButton button, int X, int Y);
    void grapheMouseMove(Qt::MouseButtons buttons, int X, int Y);
    void grapheMouseLeave();
    void globeMouseMove(Qt::MouseButtons buttons, int X, int Y);
    void globeMouseLeave();
    void ScrollBar1Change();
    void BRetracerClick();
    void VitTraceChange();

    // --- Model files: dialog hooks ----------------------------------------
    // When set, consulted in place of the open / save dialogs: the chosen file
    // name, or an empty string for a cancelled dialog. Tests use them so that
    // no modal dialog ever blocks.
    std::function<QString()> ChoixFichierCharger;
    std::function<QString()> ChoixFichierSauver;

    // Where the window goes when it is not maximised, frame position and
    // widget size: its designed place, or centred and fitting on a smaller
    // screen. `cadre` is the window manager's frame around the widget.
    static QRect geometrieNormale(const QRect& ecran, const QMargins& cadre);

protected:
    void changeEvent(QEvent* event) override;
    bool event(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    void creeControles();
    void creeMenu();
    void creeMenuModelesTerre();
};
