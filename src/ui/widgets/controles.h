#pragma once

// Small builders for the controls that several windows create alike.

#include <QAction>
#include <QFont>
#include <QMenuBar>
#include <QRect>
#include <QString>

class QSpinBox;
class QWidget;

namespace vellaro {

// The program's sans face, bold, at a size in pixels (titles and captions).
QFont policeGrasse(int pixels);

// An integer box at its designed place, range and start value.
QSpinBox* creeBoiteEntiere(QWidget* parent, const QRect& place, int minimum, int maximum,
                           int valeur);

// A menu-bar item named after its control, so that tests can find it, whose
// triggering runs `handler` (a member of `fenetre`, or a lambda) on `fenetre`.
template <typename Fenetre, typename Handler>
QAction* ajouteItem(QMenuBar* barre, Fenetre* fenetre, const char* nom, const QString& libelle,
                    Handler handler)
{
    QAction* action = barre->addAction(libelle);
    action->setObjectName(QString::fromLatin1(nom));
    QObject::connect(action, &QAction::triggered, fenetre, handler);
    return action;
}

} // namespace vellaro
