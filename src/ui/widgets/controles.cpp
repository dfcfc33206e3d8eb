/*
 * Builds a bold pixel-sized font and bounded integer boxes, each box owned by its parent.
 */
#include "ui/widgets/controles.h"

#include "core/raster/draw.h"

#include <QSpinBox>

namespace vellaro {

QFont policeGrasse(int pixels)
{
    QFont police(defaultFamily());
    police.setPixelSize(pixels);
    police.setBold(true);
    return police;
}

QSpinBox* creeBoiteEntiere(QWidget* parent, const QRect& place, int minimum, int maximum,
                           int valeur)
{
    auto* boite = new QSpinBox(parent);
    boite->setGeometry(place);
    // Range before value: a new box spans 0 to 99 and would clamp 250 to 99.
    boite->setRange(minimum, maximum);
    boite->setValue(valeur);
    return boite;
}

} // namespace vellaro
