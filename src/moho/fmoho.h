#pragma once

#include <QMainWindow>

// The Moho exercise: depth of the Moho from the delay between the direct and the
// reflected P waves, with an animated vertical section.
class TFMoho : public QMainWindow {
    Q_OBJECT
public:
    explicit TFMoho(QWidget* parent = nullptr);
};
