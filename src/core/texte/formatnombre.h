#pragma once

#include <QLocale>
#include <QString>

namespace vellaro {

// A number with a pattern such as "0.##": at most `decimales` decimals, no
// trailing zeros, the locale's decimal separator, no group separator.
QString formatDecimales(double valeur, int decimales, const QLocale& locale = QLocale());

} // namespace vellaro
