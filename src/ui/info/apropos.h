/*
 * Declares the About window together with the two long texts it displays, kept as class constants
 * beside the controls.
 */
#pragma once

#include <QWidget>

class QLabel;
class QPushButton;

// The About window: the program's name, purpose, version, licence and the
// source of the shipped seismograms.
class TAPropos : public QWidget {
    Q_OBJECT
public:
    // Being inline, these constants are one object for the whole program, so several sources can
    // include the header without a duplicate definition at link time.
    static inline const QString kTexteLicence =
        QStringLiteral("Logiciel libre : GNU GPL version 3 ou ultérieure.");
    static inline const QString kTexteDonnees = QStringLiteral(
        "Sismogrammes fournis : données du Global Seismographic Network (réseau IU, exploité par "
        "l'USGS Albuquerque Seismological Laboratory ; doi:10.7914/SN/IU) et du Southern California "
        "Seismic Network (réseau CI, Caltech/USGS ; doi:10.7914/SN/CI), distribuées par le centre "
        "de données IRIS/EarthScope.");

    explicit TAPropos(QWidget* parent = nullptr);

    // The constructor creates each control with the window as parent, so Qt deletes them along
    // with it.
    QLabel* Label1 = nullptr;
    QLabel* Label4 = nullptr;
    QLabel* Label2 = nullptr;
    QLabel* Licence = nullptr;
    QLabel* Donnees = nullptr;
    QPushButton* Button1 = nullptr;

    void Button1Click();

protected:
    void keyPressEvent(QKeyEvent* event) override;
};
