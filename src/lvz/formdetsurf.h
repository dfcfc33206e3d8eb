#pragma once

#include <QMainWindow>

// The low-velocity-zone exercise: a magnified strip of the globe, its velocity
// profile and the fan of rays whose shadow zone the LVZ casts at the surface.
class TFormDetSurf : public QMainWindow {
    Q_OBJECT
public:
    explicit TFormDetSurf(QWidget* parent = nullptr);

    bool PretATracer = false;
};
