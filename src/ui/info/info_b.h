#pragma once

#include <QMainWindow>

class QAction;
class QPlainTextEdit;

namespace vellaro {
class ImageView;
}

// The information window: six explanatory texts read from info0.txt to info5.txt.
class TInfo_b : public QMainWindow {
    Q_OBJECT
public:
    explicit TInfo_b(QWidget* parent = nullptr);

    QPlainTextEdit* Texte = nullptr;
    vellaro::ImageView* Illustration = nullptr;
    QAction* MPresentation = nullptr;
    QAction* MRais = nullptr;
    QAction* MMoho = nullptr;
    QAction* MLVZ = nullptr;
    QAction* MHodochrone = nullptr;
    QAction* MOndesS = nullptr;

    // Loads page I (0 to 5) without showing or moving the window; false when
    // its text file could not be read (the error has been reported).
    bool Affiche(int I);
    void MonMenuClick(QAction* Sender);
};
