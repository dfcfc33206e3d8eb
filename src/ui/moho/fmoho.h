#pragma once

#include "core/moho/animationmoho.h"
#include "ui/widgets/miseaechelle.h"

#include <QMainWindow>
#include <cstdint>
#include <optional>

class QAction;
class QCheckBox;
class QLabel;
class QLineEdit;
class QPainter;
class QPushButton;
class QSpinBox;

namespace vellaro {
class BoiteDecimale;
class ImageView;
class Panel;
} // namespace vellaro

// The Moho exercise: depth of the Moho from the delay between the direct and the
// reflected P waves, with an animated vertical section.
class TFMoho : public QMainWindow {
    Q_OBJECT
public:
    explicit TFMoho(QWidget* parent = nullptr);

    // --- Controls -------------------------------------------------------
    QWidget* Client = nullptr;
    vellaro::Panel* Panel1 = nullptr;
    vellaro::Panel* Panel7 = nullptr;
    vellaro::Panel* Panel8 = nullptr;
    vellaro::Panel* Panel10 = nullptr;
    vellaro::Panel* PCroute = nullptr;
    QSpinBox* ProfFoyer = nullptr;
    QSpinBox* DistSismo = nullptr;
    QCheckBox* Deca = nullptr;
    vellaro::BoiteDecimale* deltat = nullptr;
    QPushButton* OK = nullptr;
    QCheckBox* TA = nullptr;
    QLabel* Label6 = nullptr;
    vellaro::BoiteDecimale* TOD = nullptr;
    vellaro::BoiteDecimale* TOR = nullptr;
    QLabel* LCroute = nullptr;
    vellaro::BoiteDecimale* CelerCroute = nullptr;
    QLabel* Label5 = nullptr;
    vellaro::BoiteDecimale* CelerManteau = nullptr;
    QLabel* Label4 = nullptr;
    QLabel* LProfMoho = nullptr;
    vellaro::ImageView* coupe = nullptr;
    QLabel* Label7 = nullptr;
    QLabel* LFoyer = nullptr;
    QLabel* LEch = nullptr;
    QLabel* LEchV = nullptr;
    QLineEdit* PArrivee = nullptr;
    QLineEdit* PArriveeR = nullptr;
    QPushButton* Stop = nullptr;
    QSpinBox* VitTrace = nullptr;

    // --- Main menu ------------------------------------------------------
    QAction* Fermer = nullptr;
    QAction* Copier = nullptr;
    QAction* Imprimer = nullptr;
    QAction* Enregistrer = nullptr;
    QAction* MInfo = nullptr;

    // --- Calculation state ----------------------------------------------
    double ProfM = 0.0;
    double DSismo = 0.0;
    double DT = 0.0;
    double PF = 0.0;
    double CC = 0.0;
    double CM = 0.0;
    double Angle0 = 0.0;
    double AngleBut = 0.0;
    bool Libre = true;

    // --- Drawing state --------------------------------------------------
    std::int32_t Niv0 = 20;
    std::int32_t NivM = 180;
    std::int32_t NbTrace = 20;
    double DAngle = 0.0;
    std::int32_t XSismo = 0;
    std::int32_t LSE = 0;
    std::int32_t XEH = 0, YEH = 0;
    std::int32_t XEV = 0, YEV = 0;
    bool ArretDemande = false;
    std::int32_t NbCycles = 1;
    // The scale bars are painted with the window once an animation has set them.
    bool BarresEchelle = false;

    // --- Procedures and handlers ----------------------------------------
    void FormCreate();
    void TraceFond();
    void TraceRais();
    void OKClick();
    void DecaClick();
    void TAClick();
    void StopClick();
    void VitTraceChange();
    // The client area below the menu, scale bars included, 1003 x 464 as designed.
    QImage BitmapCopie(double echelle = 1.0);
    void MInfoClick();
    // Centred on the main window the first time, then where the pupil left it.
    void placeLaPremiereFois(const QWidget* principale);

    // Draws the two scale bars on the window's surface.
    void traceBarres(QPainter& painter) const;

    // The controls' designed places, scaled with the window.
    vellaro::MiseAEchelle Echelle{QSize(1013, 468)};

private:
    bool Placee = false;
    // An animation writes into the section's bitmap: a new factor waits for its end.
    bool EnTrace = false;
    bool EchelleEnAttente = false;
    void redessineAEchelle();

    // The last animation as far as it went, replayed to draw the section at
    // another scale.
    struct TraceFait {
        vellaro::moho::GeometrieMoho g;
        double AngleBut, CC, CM;
        std::int64_t visites = 0;
    };
    std::optional<TraceFait> DernierTrace;
    // The section as it stands, drawn at `echelle` device pixels per pixel.
    QImage coupeA(double echelle) const;

    void creeControles();
    void creeMenu();
    void choisitMode(bool modeTA);
    void placeEtiquettes(int YF);
};
