/*
 * Builds filled frames with a centred caption, and standalone labels with the same face colour.
 * The caption label covers the whole panel and follows its size through resizeEvent. Background
 * and caption colours go into the palettes of two different widgets, so one can change without the
 * other.
 */
#include "ui/widgets/panel.h"

namespace vellaro {

QColor couleurFace()
{
    return QColor(0xF0, 0xF0, 0xF0);
}

QColor couleurBandeau()
{
    return QColor(0x00, 0x00, 0x80);
}

Panel::Panel(QWidget* parent, const QRect& geometry, const QString& caption, Bevel relief)
    : QFrame(parent)
    , Etiquette(new QLabel(caption, this))
{
    setGeometry(geometry);
    switch (relief) {
    case Raised: setFrameStyle(QFrame::Panel | QFrame::Raised); break;
    case Sunken: setFrameStyle(QFrame::Panel | QFrame::Sunken); break;
    case Flat: setFrameStyle(QFrame::NoFrame); break;
    }
    setLineWidth(1);
    // Without this, a child widget leaves its background unpainted and the Window colour would not
    // show.
    setAutoFillBackground(true);
    setBackground(couleurFace());
    Etiquette->setAlignment(Qt::AlignCenter);
    // Qt may delay the resize event until the panel is shown, so the caption gets its first size
    // here.
    Etiquette->setGeometry(rect());
    Etiquette->setAttribute(Qt::WA_TransparentForMouseEvents);
}

void Panel::setCaption(const QString& caption)
{
    Etiquette->setText(caption);
}

void Panel::setCaptionColour(const QColor& colour)
{
    QPalette pal = Etiquette->palette();
    pal.setColor(QPalette::WindowText, colour);
    Etiquette->setPalette(pal);
}

void Panel::setBackground(const QColor& colour)
{
    QPalette pal = palette();
    pal.setColor(QPalette::Window, colour);
    setPalette(pal);
}

void Panel::setCaptionFont(const QFont& font)
{
    Etiquette->setFont(font);
}

void Panel::resizeEvent(QResizeEvent* event)
{
    QFrame::resizeEvent(event);
    Etiquette->setGeometry(rect());
}

QLabel* creeLabel(QWidget* parent, int x, int y, const QString& text)
{
    auto* label = new QLabel(text, parent);
    label->setAutoFillBackground(true);
    QPalette pal = label->palette();
    pal.setColor(QPalette::Window, couleurFace());
    label->setPalette(pal);
    label->move(x, y);
    // Measures the text and font as they are now; a later change of either needs another call.
    label->adjustSize();
    return label;
}

} // namespace vellaro
