#include "platform/core/NumberFormat.h"

#include <charconv>
#include <cmath>
#include <cstdlib>
#include <optional>
#include <string>

#include "platform/core/Exception.h"

namespace platform {
namespace {

// A decimal number read from text: digits × 10^exponent.
struct Decimal {
    bool negative = false;
    std::string digits;  // no leading zeros; empty for zero
    qint64 exponent = 0;
};

// Powers of ten past every long double, above and below.
constexpr qint64 kBeyondEveryRange = 5000;

std::optional<Decimal> readDecimal(const QString& text) {
    const QChar separator = formatSettings().decimalSeparator;
    qsizetype i = 0;
    const qsizetype end = text.size();
    while (i < end && text[i] == QLatin1Char(' ')) {
        ++i;
    }
    Decimal number;
    if (i < end && (text[i] == QLatin1Char('-') || text[i] == QLatin1Char('+'))) {
        number.negative = text[i] == QLatin1Char('-');
        ++i;
    }
    bool anyDigit = false;
    bool afterSeparator = false;
    for (; i < end; ++i) {
        const QChar c = text[i];
        if (c >= QLatin1Char('0') && c <= QLatin1Char('9')) {
            anyDigit = true;
            if (!number.digits.empty() || c != QLatin1Char('0')) {
                number.digits.push_back(char(c.unicode()));
            }
            if (afterSeparator) {
                --number.exponent;
            }
        } else if (c == separator && !afterSeparator) {
            afterSeparator = true;
        } else {
            break;
        }
    }
    if (!anyDigit) {
        return std::nullopt;
    }
    if (i < end && (text[i] == QLatin1Char('e') || text[i] == QLatin1Char('E'))) {
        ++i;
        bool negativeExponent = false;
        if (i < end && (text[i] == QLatin1Char('-') || text[i] == QLatin1Char('+'))) {
            negativeExponent = text[i] == QLatin1Char('-');
            ++i;
        }
        // The text has fewer digits than its length, so a written exponent beyond this limit
        // puts the value past every range, or below it, whatever the digits: capping it there
        // keeps the arithmetic in 64 bits without changing what the text means.
        const qint64 limit = qint64(end) + kBeyondEveryRange;
        qint64 exponent = 0;
        bool exponentDigit = false;
        for (; i < end && text[i] >= QLatin1Char('0') && text[i] <= QLatin1Char('9'); ++i) {
            exponentDigit = true;
            exponent = std::min(exponent * 10 + (text[i].unicode() - '0'), limit);
        }
        if (!exponentDigit) {
            return std::nullopt;
        }
        number.exponent += negativeExponent ? -exponent : exponent;
    }
    while (i < end && text[i] == QLatin1Char(' ')) {
        ++i;
    }
    if (i != end) {
        return std::nullopt;
    }
    if (number.digits.empty()) {
        number.exponent = 0;
    }
    return number;
}

[[noreturn]] void throwInvalidFloat(const QString& text) {
    throw ConvertError(QStringLiteral("'%1' is not a valid floating point value").arg(text));
}

// Adds one unit to the last digit of a digit string, carrying to the left.
void incrementDigits(std::string& digits) {
    for (auto it = digits.rbegin(); it != digits.rend(); ++it) {
        if (*it != '9') {
            ++*it;
            return;
        }
        *it = '0';
    }
    digits.insert(digits.begin(), '1');
}

}  // namespace

FormatSettings& formatSettings() {
    static FormatSettings settings;
    return settings;
}

QString formatFixed(long double value, int width, int decimals) {
    QString text;
    if (std::isnan(value)) {
        text = QStringLiteral("NAN");
    } else if (std::isinf(value)) {
        text = value < 0 ? QStringLiteral("-INF") : QStringLiteral("INF");
    } else {
        // The decimal form of 18 significant digits, d.ddddddddddddddddde±x.
        char buffer[64];
        const auto written = std::to_chars(buffer, buffer + sizeof buffer, std::fabs(value),
                                           std::chars_format::scientific, 17);
        const std::string scientific(buffer, written.ptr);
        const auto e = scientific.find('e');
        std::string digits = scientific.substr(0, 1) + scientific.substr(2, e - 2);
        int integerDigits = std::atoi(scientific.c_str() + e + 1) + 1;

        // Half away from zero at the last decimal kept.
        const int kept = integerDigits + decimals;
        if (kept < 0) {
            digits.clear();
        } else if (kept < int(digits.size())) {
            const bool up = digits[kept] >= '5';
            digits.resize(kept);
            if (up) {
                const auto before = digits.size();
                incrementDigits(digits);
                integerDigits += int(digits.size() - before);
            }
        }
        // Lay the digits out around the decimal point.
        if (integerDigits < 0) {
            digits.insert(0, std::string(-integerDigits, '0'));
            integerDigits = 0;
        }
        digits.resize(std::max<size_t>(digits.size(), size_t(integerDigits + decimals)), '0');
        std::string integerPart = digits.substr(0, integerDigits);
        const std::string fraction = digits.substr(integerDigits, decimals);
        integerPart.erase(0, std::min(integerPart.find_first_not_of('0'), integerPart.size()));
        if (integerPart.empty()) {
            integerPart.push_back('0');
        }
        const bool zero = (integerPart + fraction).find_first_not_of('0') == std::string::npos;
        if (value < 0 && !zero) {
            text += QLatin1Char('-');
        }
        text += QString::fromLatin1(integerPart);
        if (decimals > 0) {
            text += formatSettings().decimalSeparator + QString::fromLatin1(fraction);
        }
    }
    return text.rightJustified(width, QLatin1Char(' '));
}

Currency strToCurr(const QString& text) {
    const auto number = readDecimal(text);
    if (!number) {
        throwInvalidFloat(text);
    }
    // The amount in units of 1/10 000: the whole digits, then the rest decides the rounding.
    const qint64 shift = number->exponent + 4;
    std::string whole = number->digits;
    std::string rest;
    if (shift >= 0) {
        if (!whole.empty()) {
            if (whole.size() + shift > 19) {
                throwInvalidFloat(text);
            }
            whole.append(shift, '0');
        }
    } else {
        const qint64 cut = qint64(whole.size()) + shift;
        if (cut < 0) {
            return 0;  // less than a tenth of a unit
        }
        rest = whole.substr(cut);
        whole.resize(cut);
    }
    if (whole.empty()) {
        whole.push_back('0');
    }
    if (!rest.empty()) {
        const bool aboveHalf = rest[0] > '5' || (rest[0] == '5' && rest.find_first_not_of('0', 1) !=
                                                                       std::string::npos);
        const bool half = rest[0] == '5' && !aboveHalf;
        if (aboveHalf || (half && (whole.back() - '0') % 2 == 1)) {
            incrementDigits(whole);
        }
    }
    // The range: −9223372036854775808 … 9223372036854775807 units.
    const std::string limit = number->negative ? "9223372036854775808" : "9223372036854775807";
    if (whole.size() > limit.size() || (whole.size() == limit.size() && whole > limit)) {
        throwInvalidFloat(text);
    }
    const unsigned long long magnitude = std::stoull(whole);
    return number->negative ? Currency(0ULL - magnitude) : Currency(magnitude);
}

long double strToFloat(const QString& text) {
    const auto number = readDecimal(text);
    if (!number) {
        throwInvalidFloat(text);
    }
    if (number->digits.empty()) {
        return 0.0L;
    }
    // Without a decimal point the locale has no say. Below the smallest long double the read
    // value is the nearest one, down to zero; above the largest it is infinite.
    const std::string plain = number->digits + 'e' + std::to_string(number->exponent);
    const long double value = std::strtold(plain.c_str(), nullptr);
    if (std::isinf(value)) {
        throwInvalidFloat(text);
    }
    return number->negative ? -value : value;
}

QString formatGeneral(double value) {
    QString text = QString::number(value, 'g', 15);
    text.replace(QLatin1Char('.'), formatSettings().decimalSeparator);
    return text;
}

QString formatAmount(double value) {
    // Written through formatFixed so that amounts round like the money routines.
    QString text = formatFixed(value, 0, 2);
    const bool negative = text.startsWith(QLatin1Char('-'));
    if (negative) {
        text.remove(0, 1);
    }
    qsizetype integerEnd = text.indexOf(formatSettings().decimalSeparator);
    for (qsizetype i = integerEnd - 3; i > 0; i -= 3) {
        text.insert(i, formatSettings().thousandSeparator);
    }
    return negative ? QLatin1Char('-') + text : text;
}

QString formatCurrency(double value) {
    const QString amount = formatAmount(value);
    if (amount.startsWith(QLatin1Char('-'))) {
        return QStringLiteral("-%1 %2").arg(formatSettings().currencyString, amount.mid(1));
    }
    return formatSettings().currencyString + QLatin1Char(' ') + amount;
}

}  // namespace platform
