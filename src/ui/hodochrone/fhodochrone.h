#pragma once

// The hodochrone window: the last tracing's travel times beside the exact
// curve of the same model, with an optional real-Earth reference.

#include "core/hodochrone/hodochrone.h"
#include "ui/widgets/imageview.h"

#include <QMainWindow>
#include <QString>
#include <cstdint>
#include <optional>
#include <vector>

class QAction;
class QCheckBox;
class QLineEdit;

class TFHodochrone : public QMainWindow {
    Q_OBJECT
public:
    explicit TFHodochrone(QWidget* parent = nullptr);

    // --- Controls -------------------------------------------------------
    QWidget* Client = nullptr;
    QCheckBox* CBReference = nullptr;  // "Terre réelle (ak135)"
    vellaro::ImageView* Trace = nullptr;
    QLineEdit* LLecture = nullptr;

    QAction* MFermer = nullptr;
    QAction* MCopier = nullptr;
    QAction* MImprimer = nullptr;
    QAction* MEnregistrer = nullptr;
    QAction* MExporter = nullptr;
    QAction* MInfo = nullptr;

    bool Placee = false;  // set once the main window has placed it

    // --- From the main window ----------------------------------------------
    // The model in use changed (or may have): its exact curve replaces the old
    // one; the dots stay only while the model is the one they were traced with.
    void NouveauModele(const vellaro::ModeleExact& modele, const QString& nom);
    // A tracing of `modele` ended with this table.
    void NouveauTrace(const vellaro::ModeleExact& modele, const QString& nom,
                      const std::vector<std::int32_t>& tempsParc, int nbRais);

    // Picks read on real records, shown beside the model.
    void NouveauxTempsMesures(const std::vector<vellaro::TempsMesure>& mesures);

    // What is plotted now.
    vellaro::DonneesHodochrone donnees();
    // The picture, as "Copier" puts it on the clipboard.
    QImage BitmapCopie();
    // The travel-time table as CSV, in the user's locale.
    QByteArray csv();

    // --- Handlers -------------------------------------------------------
    void MFermerClick();
    void MCopierClick(QAction* Sender);
    void MEnregistrerClick();
    void MExporterClick();
    void MInfoClick();
    void CBReferenceClick();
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

    vellaro::ModeleExact Modele;
    QString NomModele;
    std::optional<vellaro::CourbeExacte> Exacte;  // computed when first needed
    vellaro::ModeleExact ModeleTrace;
    std::vector<std::int32_t> TempsParc;
    int NbRais = 0;
    std::optional<vellaro::CourbeExacte> Reference;
    bool ReferenceCalculee = false;
    vellaro::CadreHodochrone Cadre;
    bool AJour = false;
    std::vector<vellaro::TempsMesure> TempsMesures;
};
