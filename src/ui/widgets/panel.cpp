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

Panel::Panel(QWidget* parent, const QRect& geometry, const QString& caption, Bevel bevel)
    : QFrame(parent)
    , Caption(new QLabel(caption, this))
{
    setGeometry(geometry);
    switch (bevel) {
    case Raised: setFrameStyle(QFrame::Panel | QFrame::Raised); break;
    case Sunken: setFrameStyle(QFrame::Panel | QFrame::Sunken); break;
    case Flat: setFrameStyle(QFrame::NoFrame); break;
    }
    setLineWidth(1);
    setAutoFillBackground(true);
    setBackground(couleurFace());
    Caption->setAlignment(Qt::AlignCenter);
    Caption->setGeometry(rect());
    Caption->setAttribute(Qt::WA_TransparentForMouseEvents);
}

void Panel::setCaption(const QString& caption)
{
    Caption->setText(caption);
}

void Panel::setCaptionColour(const QColor& colour)
{
    QPalette pal = Caption->palette();
    pal.setColor(QPalette::WindowText, colour);
    Caption->setPalette(pal);
}

void Panel::setBackground(const QColor& colour)
{
    QPalette pal = palette();
    pal.setColor(QPalette::Window, colour);
    setPalette(pal);
}

void Panel::setCaptionFont(const QFont& font)
{
    Caption->setFont(font);
}

void Panel::resizeEvent(QResizeEvent* event)
{
    QFrame::resizeEvent(event);
    Caption->setGeometry(rect());
}

QLabel* creeLabel(QWidget* parent, int x, int y, const QString& text)
{
    auto* label = new QLabel(text, parent);
    label->setAutoFillBackground(true);
    QPalette pal = label->palette();
    pal.setColor(QPalette::Window, couleurFace());
    label->setPalette(pal);
    label->move(x, y);
    label->adjustSize();
    return label;
}

} // namespace vellaro
