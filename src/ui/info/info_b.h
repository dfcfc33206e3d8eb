#pragma once

#include <QMainWindow>

class QAction;
class QMenu;
class QPlainTextEdit;

namespace vellaro {
class ImageView;
}

// The information window: eight explanatory texts read from info0.txt to info7.txt,
// each reached from the "Pages" menu.
class TInfo_b : public QMainWindow {
    Q_OBJECT
public:
    explicit TInfo_b(QWidget* parent = nullptr);

    QPlainTextEdit* Texte = nullptr;
    vellaro::ImageView* Illustration = nullptr;
    QMenu* MPages = nullptr;  // one entry per page, page I at index I
    QAction* MPresentation = nullptr;
    QAction* MRais = nullptr;
    QAction* MMoho = nullptr;
    QAction* MLVZ = nullptr;
    QAction* MHodochrone = nullptr;
    QAction* MOndesS = nullptr;
    QAction* MSismogramme = nullptr;
    QAction* MLocalisation = nullptr;

    static constexpr int kNbPages = 8;

    // Loads page I (0 to kNbPages - 1) without showing or moving the window;
    // false when its text file could not be read (the error has been reported).
    // Each page is looked up on its own, in the working folder first: a
    // teacher's folder may replace some of the texts and not the others.
    bool Affiche(int I);
    void MonMenuClick(QAction* Sender);
};
