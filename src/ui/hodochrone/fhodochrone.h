#pragma once

// The hodochrone window: the last tracings' travel times beside the exact
// branches of the same model, from a chosen focus depth, with an optional
// real-Earth reference.

#include "core/globe/courbeexacte.h"
#include "core/hodochrone/hodochrone.h"
#include "ui/widgets/imageview.h"

#include <QFutureWatcher>
#include <QMainWindow>
#include <QString>
#include <QStringList>
#include <cstdint>
#include <optional>
#include <vector>

namespace vellaro {
class Lecon;
}

class QAction;
class QCheckBox;
class QLineEdit;
class QSpinBox;

// What one background computation hands back; `generation` says which
// request it answers.
struct ResultatCourbes {
    int generation = 0;
    vellaro::CourbesModele modele;
    std::optional<vellaro::CourbesModele> reference;
};

class TFHodochrone : public QMainWindow {
    Q_OBJECT
public:
    // Observes the lesson: its model, tracings and picks reach the window by
    // its signals.
    explicit TFHodochrone(vellaro::Lecon& lecon, QWidget* parent = nullptr);
    ~TFHodochrone() override;

    // --- Controls -------------------------------------------------------
    QWidget* Client = nullptr;
    QCheckBox* CBOndesP = nullptr;      // "Ondes P"
    QCheckBox* CBOndesS = nullptr;      // "Ondes S"
    QCheckBox* CBReflexions = nullptr;  // "Réflexions sur le noyau"
    QSpinBox* Profondeur = nullptr;     // focus depth, km
    QCheckBox* CBReference = nullptr;   // "Terre réelle (ak135)"
    vellaro::ImageView* Trace = nullptr;
    QLineEdit* LLecture = nullptr;

    QAction* MFermer = nullptr;
    QAction* MCopier = nullptr;
    QAction* MImprimer = nullptr;
    QAction* MEnregistrer = nullptr;
    QAction* MExporter = nullptr;
    QAction* MInfo = nullptr;

    // --- From the main window ----------------------------------------------
    // The model in use changed (or may have): its curves replace the old
    // ones; the dots stay only while the model is the one they were traced with.
    void NouveauModele(const vellaro::ModeleExact& modele, const QString& nom);
    // A tracing of the model in use ended with this table (P or S fan).
    void TraceTermine(vellaro::Onde onde, const std::vector<std::int32_t>& tempsParc, int nbRais);
    // The first time only: over the right-hand side of the main window's frame.
    void placeLaPremiereFois(const QRect& cadrePrincipal);

    // Picks read on real records, shown beside the model.
    void NouveauxTempsMesures(const std::vector<vellaro::TempsMesure>& mesures);

    // Only these phases among the checked families (empty: every phase);
    // checks the families that hold them. For the command line.
    void choisitPhases(const QStringList& phases);

    // What is plotted now, without waiting for curves still being computed.
    vellaro::DonneesHodochrone donnees() const;
    // Blocks until the curves of the current model and depth are at hand.
    void attendCourbes();
    // True while a computation that the window still wants is running.
    bool calculEnCours() const;
    // The picture, as "Copier" puts it on the clipboard, with its curves;
    // `echelle` device pixels per pixel for a finer copy of the same picture.
    QImage BitmapCopie(double echelle = 1.0);
    // The travel-time table as CSV, in the user's locale.
    QByteArray csv();
    // Takes a computation's result, unless a newer model or depth overtook it.
    // Returns whether it was taken.
    bool recoitCourbes(const ResultatCourbes& resultat);
    // The request that a result must answer to be taken.
    int generationCourante() const { return Generation; }

    // --- Handlers -------------------------------------------------------
    void MEnregistrerClick();
    void MExporterClick();
    void CBReferenceClick();
    void FamillesClick();
    void ProfondeurChange();
    void TraceMouseMove(Qt::MouseButtons buttons, int X, int Y);
    void TraceMouseLeave();

signals:
    void visibiliteChangee(bool visible);

protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void redessine();
    void invalideCourbes();
    void lanceCalcul();
    bool courbesAJour() const;

    vellaro::ModeleExact Modele;
    QString NomModele;
    vellaro::ModeleExact ModeleTrace;
    std::vector<std::int32_t> TempsParc;
    int NbRais = 0;
    vellaro::ModeleExact ModeleTraceS;
    std::vector<std::int32_t> TempsParcS;
    QStringList PhasesChoisies;
    bool Placee = false;

    // Each change of model or depth is a new generation; a result of an older
    // one is dropped.
    QFutureWatcher<ResultatCourbes> Calcul;
    int Generation = 0;
    int GenerationLancee = -1;
    int GenerationRecue = -1;
    std::optional<vellaro::CourbesModele> Courbes;
    std::optional<vellaro::CourbesModele> Reference;

    vellaro::CadreHodochrone Cadre;
    bool AJour = false;
    std::vector<vellaro::TempsMesure> TempsMesures;
};
