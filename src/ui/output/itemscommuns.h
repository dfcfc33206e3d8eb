#pragma once

// The menu items that every drawing window has, wired once: "Fermer"
// (Ctrl+W), "Copier" (Ctrl+C), "Imprimer" (Ctrl+P) and "Information" (F1).
// `conteneur` is the window's menu bar or one of its menus; each item is
// named after its control, so that tests can find it.

#include <QAction>
#include <QImage>
#include <QString>
#include <functional>

class QWidget;

namespace vellaro {

QAction* itemFermer(QWidget* conteneur, QWidget* fenetre, const char* nom, const QString& libelle);

// Copies (`imprime` false) or prints the picture that `image` draws when the
// item is chosen.
QAction* itemImage(QWidget* conteneur, QWidget* fenetre, const char* nom, const QString& libelle, bool imprime,
                   std::function<QImage()> image);

QAction* itemInformation(QWidget* conteneur, QWidget* fenetre, const char* nom, const QString& libelle,
                         int page);

// Page `page` of the information window, in front; nothing more when the
// page cannot be read (the window has said why).
void montreInformation(int page);

} // namespace vellaro
