#pragma once

#include <QByteArray>
#include <QLocale>
#include <QString>

namespace vellaro {

// A number with a pattern such as "0.##": at most `decimales` decimals, no
// trailing zeros, the locale's decimal separator, no group separator.
QString formatDecimales(double valeur, int decimales, const QLocale& locale = QLocale());

// What a spreadsheet of that locale expects of a CSV file: a French one
// takes ';' between fields, ',' in numbers, and reads UTF-8 only after a
// byte-order mark.
struct FormatCsv {
    explicit FormatCsv(const QLocale& locale);
    bool francais;
    QChar separateur;
    // Fixed decimals, with the decimal separator of the sheet.
    QString nombre(double valeur, int decimales) const;
    QByteArray octets(const QString& texte) const;
};

} // namespace vellaro
