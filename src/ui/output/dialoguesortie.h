#pragma once

// "Enregistrer l'image…" and "Exporter les temps…": a French save dialog, then
// an atomic write, and any failure in the error box.

#include <QByteArray>
#include <QImage>
#include <QString>
#include <QStringList>
#include <functional>

class QWidget;

namespace vellaro {

// When set, consulted in place of the save dialog with the dialog's filters:
// the chosen file name, or an empty string for a cancelled dialog. Tests use
// it so that no modal dialog ever blocks. Returns the previous hook.
using ChoixSortieHook = std::function<QString(const QStringList& filtres)>;
ChoixSortieHook setChoixSortieHook(ChoixSortieHook hook);

// When set, the size factor (1, 2 or 4) chosen in place of the dialog's
// "Taille" box while a ChoixSortieHook answers. Returns the previous hook.
using ChoixTailleHook = std::function<int()>;
ChoixTailleHook setChoixTailleHook(ChoixTailleHook hook);

// PNG or PDF, as the chosen name says. Returns true once the file is written.
bool enregistreImage(QWidget* parent, const QImage& image);
// The same, with "Taille : normale / double / quadruple" in the dialog:
// `dessin(echelle)` draws the picture at its own size, `echelle` device
// pixels per pixel, so that a poster is drawn finer, not blown up.
bool enregistreImage(QWidget* parent, const std::function<QImage(double echelle)>& dessin);

// The travel-time table as a ".csv" file.
bool exporteTemps(QWidget* parent, const QByteArray& csv,
                  const QString& titre = QStringLiteral("Exporter les temps"));

} // namespace vellaro
