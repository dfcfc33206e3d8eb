#pragma once

class QWidget;

namespace vellaro {

// Ctrl+C and Ctrl+P belong to the window's "Copier" and "Imprimer" whatever
// control has the focus: a spin box or a button would otherwise take Ctrl+C
// for itself (a spin box copies its own digits). The one exception is a text
// box holding a selection, where Ctrl+C copies that text as usual.
// Installs one filter on the application; calling it again does nothing.
void donnePrioriteAuxRaccourcis();

// True when Ctrl+C in `focus` should copy selected text rather than the picture.
bool texteSelectionne(const QWidget* focus);

} // namespace vellaro
