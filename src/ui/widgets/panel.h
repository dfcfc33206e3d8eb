#pragma once

#include <QFrame>
#include <QLabel>
#include <QRect>
#include <QString>

namespace vellaro {

// A panel as the window descriptions give them: a bevelled grey frame with an
// optional caption centred in it, beneath its other children.
class Panel : public QFrame {
    Q_OBJECT
public:
    enum Bevel { Raised, Sunken, Flat };

    Panel(QWidget* parent, const QRect& geometry, const QString& caption = {},
          Bevel relief = Raised);

    void setCaption(const QString& caption);
    QString caption() const { return Etiquette->text(); }
    void setCaptionColour(const QColor& colour);
    void setBackground(const QColor& colour);
    void setCaptionFont(const QFont& font);
    QLabel* captionLabel() const { return Etiquette; }

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    QLabel* Etiquette;
};

// A label with the window-face grey background, sized to its text.
QLabel* creeLabel(QWidget* parent, int x, int y, const QString& text);

// The window-face grey of labels and panels.
QColor couleurFace();

// Background of the title strips with a yellow caption: dark enough that the
// yellow reads (about 15:1).
QColor couleurBandeau();

} // namespace vellaro
