#pragma once

// A window's client area at one factor of its designed size: every control
// keeps its designed rectangle and font, and both are scaled together, so that
// the window keeps its proportions on any screen.

#include <QFont>
#include <QHash>
#include <QPointer>
#include <QRect>
#include <QSize>
#include <initializer_list>
#include <vector>

class QWidget;

namespace vellaro {

class ImageView;

class MiseAEchelle {
public:
    // `dessin`: the designed client area that the factor fits into the window.
    explicit MiseAEchelle(QSize dessin) : Dessin(dessin) {}

    // Records every control under `racine` at its present place and font as
    // designed; to be called while the factor is 1. Qt's own inner parts of a
    // control (a spin box's line edit) follow their control.
    void retiens(QWidget* racine);
    // A label sized to its text: its width follows its font, not its design.
    void tailleAuTexte(QWidget* label);

    // The factor that fits the designed area into `client`.
    double facteurPour(QSize client) const;
    double facteur() const { return Facteur; }
    // Scales every recorded control; nothing happens when the factor is unchanged.
    bool applique(double facteur);

    // Designed places of controls that the window moves as it runs.
    QRect dessin(const QWidget* w) const;
    void place(QWidget* w, const QRect& dessin);
    void deplace(QWidget* w, QPoint dessin);
    // A logical length of the window in design pixels, and back.
    int versDessin(int logique) const;
    int versEcran(int dessin) const;

private:
    struct Place {
        QPointer<QWidget> widget;
        QRect rect;
        QFont police;
        bool auTexte = false;
    };
    void pose(const Place& p) const;

    QSize Dessin;
    double Facteur = 1.0;
    QHash<const QWidget*, Place> Places;
};

// The controls at their designed places and the views unscaled for as long as
// it lives, so that a picture of the client area comes out as designed
// whatever the window's size; the factor comes back afterwards.
class AuDessin {
public:
    AuDessin(MiseAEchelle& mise, std::initializer_list<ImageView*> vues);
    ~AuDessin();
    AuDessin(const AuDessin&) = delete;
    AuDessin& operator=(const AuDessin&) = delete;

private:
    MiseAEchelle& Mise;
    std::vector<ImageView*> Vues;
    double Facteur;
};

} // namespace vellaro
