#pragma once

// The low-velocity-zone exercise: a magnified strip of the globe, its velocity
// profile and the fan of rays whose shadow zone the LVZ casts at the surface.

#include "core/lvz/surface.h"
#include "ui/widgets/imageview.h"
#include "ui/widgets/miseaechelle.h"

#include <QMainWindow>
#include <cstdint>
#include <vector>

class QAction;
class QLabel;
class QLineEdit;
class QPushButton;
class QScrollBar;

namespace vellaro {
class Panel;
}

class TFormDetSurf : public QMainWindow {
    Q_OBJECT
public:
    explicit TFormDetSurf(QWidget* parent = nullptr);

    // --- Controls -------------------------------------------------------
    QWidget* Client = nullptr;
    vellaro::ImageView* SurfGlobe = nullptr;
    vellaro::ImageView* VarieVit = nullptr;
    vellaro::Panel* Panel1 = nullptr;
    QPushButton* BTracer = nullptr;
    vellaro::Panel* Panel2 = nullptr;
    QLabel* Label1 = nullptr;
    QScrollBar* deltaV = nullptr;
    QLineEdit* LDeltaV = nullptr;
    vellaro::Panel* Panel3 = nullptr;
    QLabel* Label2 = nullptr;
    QScrollBar* Prof = nullptr;
    QLineEdit* LProf = nullptr;
    vellaro::Panel* Panel4 = nullptr;
    QLabel* Label3 = nullptr;
    QScrollBar* Proffoyer = nullptr;
    QLineEdit* LProffoyer = nullptr;
    vellaro::Panel* Panel5 = nullptr;
    QLabel* Label4 = nullptr;
    QScrollBar* NombreTraces = nullptr;
    QLineEdit* LNbTraces = nullptr;
    QLabel* EtiquetteMobile = nullptr;

    QAction* MFermer = nullptr;
    QAction* MCopier = nullptr;
    QAction* MImprimer = nullptr;
    QAction* MEnregistrer = nullptr;
    QAction* MInfo = nullptr;

    // --- Velocity profile -----------------------------------------------
    std::vector<float> V;  // P velocity at every km of depth, 0..ProfMax
    std::int32_t ProfMax = 0;

    // --- Surface view and rays ------------------------------------------
    float Zoom = 0.0f;
    std::int32_t R2 = 0;
    double Ang2 = 0.0;
    std::int32_t MargeGG = 0;
    std::int32_t LargG = 0;
    std::int32_t XCentreC = 0;
    std::int32_t YCentreC = 0;
    std::int32_t RT = 0;
    double Ech = 0.0;
    double A0 = 0.0;
    double Z0 = 0.0;
    std::int32_t NbTrace = 0;
    // False while a trace runs; the main window's "LVZ" item sets it again.
    bool PretATracer = false;

    // --- Procedures -----------------------------------------------------
    void FormCreate();
    void CalculeV();
    void TraceGlobe();
    void TraceRais();
    void CalculeAngleDistProf(int X, int Y, float& AngleDeg, std::int32_t& DisteSouris,
                              std::int32_t& ProfSouris) const;

    // --- Handlers -------------------------------------------------------
    void BTracerClick();
    void deltaVChange();
    void ProfChange();
    void ProffoyerChange();
    void NombreTracesChange();
    void SurfGlobeMouseMove(Qt::MouseButtons buttons, int X, int Y);
    void SurfGlobeMouseLeave();
    // The client area below the menu, 1190 x 386 as designed.
    QImage BitmapCopie(double echelle = 1.0);
    // Escape: the running trace stops where it is, its picture kept.
    void ArreteTrace();

    // The main window's "LVZ" item: brings the window forward and lets the
    // next click trace again.
    void Ouvre();
    // True from the start of a trace to its end, whoever sets PretATracer.
    bool traceEnCours() const { return EnCours; }

protected:
    void showEvent(QShowEvent* event) override;

private:
    void creeControles();
    void creeMenu();
    vellaro::GeometrieLvz geometrie() const;

    // The last trace as far as it went, replayed to draw the view at another scale.
    struct TraceFait {
        std::vector<float> V;
        int ProfFoyer = 0;
        int NbTrace = 0;
        std::int64_t visites = 0;
        bool symbole = false;
    };
    TraceFait DernierTrace;
    bool TraceFaitValide = false;
    QImage surfaceA(double echelle) const;
    QImage profilA(double echelle) const;

    bool EnCours = false;
    bool ArretDemande = false;
    bool DejaMontre = false;

    // The controls' designed places, scaled with the window; a trace writes
    // into the view's bitmap, so a new factor waits for its end.
    vellaro::MiseAEchelle Echelle{QSize(1200, 390)};
    bool EchelleEnAttente = false;
    void redessineAEchelle();
};
