#pragma once

#include <QWidget>

class QLabel;
class QPushButton;

// The About window: the program's name, purpose and version.
class TAPropos : public QWidget {
    Q_OBJECT
public:
    explicit TAPropos(QWidget* parent = nullptr);

    QLabel* Label1 = nullptr;
    QLabel* Label4 = nullptr;
    QLabel* Label2 = nullptr;
    QPushButton* Button1 = nullptr;

    void Button1Click();

protected:
    void keyPressEvent(QKeyEvent* event) override;
};
