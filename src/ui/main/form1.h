#pragma once

// The main window: the globe section with its rays, the velocity-depth graph,
// the model entry, and the menu that opens the other windows. Method bodies
// are split by concern over form1_*.cpp.

#include "core/globe/courbeexacte.h"
#include "core/globe/reglagesglobe.h"
#include "core/globe/section.h"
#include "core/model/celer.h"
#include "core/model/graphe.h"
#include "core/model/reference.h"
#include "ui/widgets/miseaechelle.h"
#include "ui/widgets/imageview.h"

#include <QElapsedTimer>
#include <QMainWindow>
#include <QImage>
#include <QString>
#include <array>
#include <cstdint>
#include <functional>
#include <memory>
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
class Lecon;
class FaisceauRais;
class Panel;
class TraceurLignes;
struct ModeleExact;
}

class TForm1 : public QMainWindow {
    Q_OBJECT
public:
    // The store and the lesson live with the application shell and outlive the window.
    TForm1(vellaro::MagasinModeles& modeles, vellaro::Lecon& lecon, QWidget* parent = nullptr);
    const vellaro::MagasinModeles& modeles() const { return Magasin; }
    vellaro::Lecon& lecon() const { return LeconEnCours; }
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
    QAction* AfSismogrammes = nullptr;
    QAction* AfLocalisation = nullptr;
    QAction* PleinEcran = nullptr;  // F11; Escape leaves it too
    QMenu* MFichier = nullptr;
    QAction* OuvrirSismogrammes = nullptr;
    QMenu* MExemples = nullptr;  // one entry per shipped earthquake
    QMenu* Tracer = nullptr;
    QAction* Rais = nullptr;
    QAction* RaisS = nullptr;  // the S fan; disabled for a model with no S velocity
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

    // --- State ------------------------------------------------------------
    // One step of the globe's picture, drawn in design pixels on a bitmap of any scale.
    using EtapeGlobe = std::function<void(QImage&)>;

    // The section of the globe: its size in km and its place in the view.
    struct EtatSection : vellaro::SectionGeometrie {
        std::int32_t RT = vellaro::kRT;
        std::int32_t MargeHDessin = vellaro::kMargeGlobe;  // also the graph's left margin
        std::int32_t MargeVDessin = vellaro::kMargeGlobe;  // and its top margin
    };
    // The velocity-depth graph: its margins and range, the axes of its last
    // drawing, and the origin of the model being entered on it.
    struct EtatGraphe : vellaro::AxesGraphe {
        std::int32_t MargeBAxe = vellaro::MargesGraphe{}.MargeBAxe;
        std::int32_t MargeDAxe = vellaro::MargesGraphe{}.MargeDAxe;
        double CMax = vellaro::MargesGraphe{}.CMax;
        std::int32_t PX0 = 0;
        std::int32_t CY0 = 0;
    };
    // The ray fan: its set-up, the guard flags of a running tracing, and the
    // travel time it left by whole degree of epicentral distance, 0..180.
    struct EtatTrace {
        std::int32_t NbTrace = vellaro::kNbTraceDepart;
        std::int32_t NbCycles = 100;
        std::int32_t DR = vellaro::kDR;
        double Z0 = vellaro::kZ0;
        double A0 = vellaro::kA0;
        bool PretATracer = true;
        bool ArretDemande = false;  // the pupil asked to stop the running tracing
        bool FlgRTr = false;        // TempsParc holds a finished tracing
        std::vector<std::int32_t> TempsParc;
    };
    // The wavefront circles: RCercles[0] follows the pointer, 1..NbCercles are kept.
    struct EtatCercles {
        std::int32_t NbCercles = 0;
        std::vector<std::int32_t> RCercles{0};
        std::int32_t RcKm = 0;
        vellaro::ImageLayer* CoucheCercle = nullptr;
        std::vector<std::int32_t> RayonsDessines;  // what the layer shows, pixels
    };

    // The S waves: the S table of each row of V where its model gives S
    // velocities, the last S tracing, and the picture of the last P fan that
    // an S fan is drawn over.
    struct EtatOndesS {
        std::array<std::optional<vellaro::TableV>, 2> VS;
        vellaro::TableV LigneP1{};  // row 1 when VS[1] was set: any other row 1 has no S
        bool FlgRTr = false;
        std::vector<std::int32_t> TempsParc;
        std::vector<EtapeGlobe> RecetteP;  // the P fan's picture, empty when none
        vellaro::TableV LigneImageP{};
        std::int32_t NbTraceImageP = 0;
    };

    std::vector<vellaro::TableV> V;  // row 0 reference table, row 1 entered model
    std::int32_t Modele = 1;
    std::int32_t NNoyau = vellaro::kNNoyau;
    double Celer0 = vellaro::kCeler0;
    EtatSection Section;
    EtatGraphe Axes;
    EtatTrace Trace;
    EtatCercles Cercles;
    EtatOndesS OndesS;

    // The last Earth model loaded into row 1, at full precision, and the row it
    // gave: once row 1 holds anything else, the points no longer describe it.
    std::optional<vellaro::ModeleExact> ModeleTerreCharge;
    vellaro::TableV LigneModeleTerre{};

    // File the entered model was last loaded from; empty once the pupil enters one.
    QString NomModeleEntre;

    // Set when the window is closing, so that a running drawing gives up.
    bool Fermeture = false;

    // --- Procedures -----------------------------------------------------
    void FormActivate();
    // Traces the fan of P rays, or of S rays through the S table of the model
    // in use; an S fan is drawn over the P fan of the same model when the
    // picture holds one.
    void TraceRais(vellaro::Onde onde = vellaro::Onde::P);
    // The S table of the row in use, or null when its model gives no S velocity.
    const vellaro::TableV* tableSCourante() const;
    // Row 1 has just been rewritten: `table` is its S table, if its model has one.
    void fixeTableS1(const std::optional<vellaro::TableV>& table);
    // What the command line sets before a tracing: the entered row and its S
    // table, the row in use and the number of rays, any count the fan takes.
    void PrepareTrace(const vellaro::TableV& entre, const std::optional<vellaro::TableV>& entreS, int modele,
                      int nbRais);
    // Runs a fan to its end on the globe, paced as the pupil watches it,
    // reading its velocity table from `table` at every step. False when the
    // pupil stopped it or the window is closing.
    bool DerouleFaisceau(vellaro::FaisceauRais& faisceau,
                         const std::function<const vellaro::TableV&()>& table,
                         vellaro::TraceurLignes& traceur);
    void RetraceModele();
    // The model of the exact curve: the Earth model's own points while the
    // entered row in use still holds it, else the row in use as a table.
    vellaro::ModeleExact modeleExactCourant() const;
    // Puts the menu's check mark on the model in use and names a loaded file.
    void MarqueModele();
    // The window's picture: the globe as shown, its title band, the graph if
    // shown; at the designed size whatever the window's.
    // The window's picture; `echelle` device pixels per designed pixel.
    QImage BitmapCopie(double echelle = 1.0);

    // The client area's factor over its designed size (1 as designed).
    double facteurEchelle() const { return MiseEchelle.facteur(); }
    // The globe's picture drawn afresh at `echelle` device pixels per design pixel.
    QImage imageGlobe(double echelle) const;

    // --- Handlers that tests and the command line drive -------------------
    void Surface1Click();
    void InformationsClick();
    void legrapheClick();
    void RaisClick();
    void RaisSClick();
    void ModusuClick();
    void ModUtiClick();
    void DefModClick();
    void ChargerModClick();
    void SauveModClick();
    void BOKModClick();
    void grapheMouseDown(Qt::MouseButton button, int X, int Y);
    void grapheMouseMove(Qt::MouseButtons buttons, int X, int Y);
    void grapheMouseLeave();
    void globeMouseMove(Qt::MouseButtons buttons, int X, int Y);
    void globeMouseLeave();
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
    // The designed client area that the window's factor fits to its size: the
    // designed height, and the width of the controls with the globe's margin.
    static constexpr QSize kClientDessin{1000, 686};

protected:
    void changeEvent(QEvent* event) override;
    bool event(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    vellaro::MagasinModeles& Magasin;
    vellaro::Lecon& LeconEnCours;

    // Scaling: the controls' designed places, the globe's drawing steps since
    // its section was drawn (a resized window draws them again), the rays of
    // the running fan as they are drawn, and a rescale that waits for its end.
    struct SegmentGlobe {
        int x1, y1, x2, y2;
        QRgb couleur;
    };
    vellaro::MiseAEchelle MiseEchelle{kClientDessin};
    std::vector<EtapeGlobe> RecetteGlobe;
    std::vector<SegmentGlobe>* RaisEnregistres = nullptr;
    bool EchelleEnAttente = false;
    void ajouteEtapeGlobe(EtapeGlobe etape);
    void appliqueEchelle();
    void redessineAEchelle();
    void dessineCercles(std::vector<std::int32_t> rayons);
    QImage imageCercles(double echelle) const;
    vellaro::AxesGraphe dessineGrapheSur(QImage& bitmap, double echelle) const;
    void PleinEcranClick();
    void majEchapPleinEcran();
    QAction* QuitterPleinEcran = nullptr;
    // Since the last going to or from full screen.
    QElapsedTimer BasculePleinEcran;

    void FormCreate();
    void ChargeModeleUsuel();
    void TraceSphere();
    void ZoneOmbre();
    void ClasseRais(std::vector<double> AG, std::vector<double> B);
    // "les rais S" is offered only where the model in use has S velocities.
    void MajRaisS();
    // Loads a model file into row 1 as "Charger" does and traces it.
    void ChargeModeleDepuis(const QString& nom);
    // Hands the model in use to the lesson, which tells whoever observes it.
    void publieModele();
    vellaro::ModeleExact modeleEnUsage() const;
    QString nomModeleEnUsage() const;

    void FormMouseMove();
    void QuitterClick();
    void DetailClick();
    void AproposdeClick();
    void AfCercleClick();
    void CercleClick();
    void MNvCercleClick();
    void MEffacerCerclesClick();
    void MArreterClick();
    void CopierClick();
    void ImprimerClick();
    void EnregistrerImageClick();
    void ExporterTempsClick();
    void AfHodochroneClick();
    void AfSismogrammesClick();
    void AfLocalisationClick();
    // An Afficher item of a window: shows it (placed by `place` the first
    // time) or closes it, and keeps the item's mark in step.
    void basculeFenetre(QWidget* fenetre, QAction* item, const std::function<void()>& place = {});
    void OuvrirSismogrammesClick();
    void OuvrirExempleClick(int indice);
    void ScrollBar1Change();

    void creeControles();
    void creeMenu();
    void creeMenuModelesTerre();
};
