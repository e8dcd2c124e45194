#pragma once

#include <QChar>
#include <QString>
#include <QtGlobal>

namespace platform {

// The process number format. It is Brazilian Portuguese whatever the machine's locale, because
// the money routines read and write decimal commas.
struct FormatSettings {
    QChar decimalSeparator = QLatin1Char(',');
    QChar thousandSeparator = QLatin1Char('.');
    QString currencyString = QStringLiteral("R$");
};

FormatSettings& formatSettings();

// A money amount: the value multiplied by 10 000 in a signed 64-bit integer.
using Currency = qint64;
constexpr Currency kCurrencyScale = 10000;

// The value in fixed notation with `decimals` decimals, right-aligned in `width` characters, a
// minus in front of a negative number, no thousands separators and the process's decimal
// separator, as the "%10.3f" format writes it. Rounds half away from zero on the value's decimal
// form of 18 significant digits. NaN and the infinities are written "NAN", "INF" and "-INF".
QString formatFixed(long double value, int width, int decimals);

// The currency conversion: leading and trailing blanks are skipped, a sign and an exponent are
// accepted and the decimal separator is the process's; digits beyond the fourth decimal round
// half to even. Throws ConvertError ("'…' is not a valid floating point value") for any other
// text and for a value outside the currency range.
Currency strToCurr(const QString& text);

// The float conversion, with the grammar of strToCurr. Throws ConvertError, also for a value past
// the range of a long double; a value below the smallest reads as the nearest, down to zero.
long double strToFloat(const QString& text);

// Up to 15 significant digits with the process's decimal separator, as a float field shows.
QString formatGeneral(double value);

// As the money editors and grids show an amount: two decimals with thousands separators,
// "1.234,56", or with the currency sign, "R$ 1.234,56".
QString formatAmount(double value);
QString formatCurrency(double value);

}  // namespace platform
