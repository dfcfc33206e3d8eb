#pragma once

class QApplication;

namespace vellaro {

// French texts for Qt's own dialogs and buttons, the house style and fonts.
void prepareApplication(QApplication& app);

// Creates the main window first, then the Moho, information, LVZ and About
// windows, and sets the global window pointers; creerFenetres is idempotent.
void creerFenetres();
void detruireFenetres();

// Shows the main window maximised over the screen's available area; its
// content scales to whatever room that leaves.
void ouvreFenetrePrincipale();

} // namespace vellaro
