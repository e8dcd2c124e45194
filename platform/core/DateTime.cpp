/*
 * Converts between QDate and the platform's day-count date-time, writes dates as day/month/year,
 * and reads typed dates. Days are counted from kEpoch, and parseDate widens two-digit years
 * through fullYear against today's year.
 */
#include "platform/core/DateTime.h"

#include <QRegularExpression>
#include <QTime>
#include <cmath>

namespace platform {
namespace {

const QDate kEpoch(1899, 12, 30);

int fullYear(int year, int digits) {
    if (digits > 2) {
        return year;
    }
    // The century that puts the year nearest to this one, as two-digit years are read.
    const int thisYear = QDate::currentDate().year();
    int full = thisYear / 100 * 100 + year;
    // In 2025, "80" gives 2080, past 2075, so 1980; "75" gives 2075 and stays.
    if (full > thisYear + 50) {
        full -= 100;
    } else if (full <= thisYear - 50) {
        full += 100;
    }
    return full;
}

}  // namespace

double toDateTime(const QDate& date) {
    return date.isValid() ? double(kEpoch.daysTo(date)) : 0.0;
}

QDate dateFromDateTime(double value) {
    // Besides NaN and infinity, more than 3e6 days either way gives the null date.
    if (!std::isfinite(value) || std::fabs(value) > 3e6) {
        return {};
    }
    return kEpoch.addDays(qint64(std::floor(value)));
}

QString formatDate(const QDate& date) {
    return date.isValid() ? date.toString(QStringLiteral("dd/MM/yyyy")) : QString();
}

QString formatDateTime(double value) {
    const QDate date = dateFromDateTime(value);
    // The fraction comes from floor, so -0.25 is the day before the epoch at 18:00:00; a fraction
    // that rounds to a whole day shows the date alone.
    const double fraction = value - std::floor(value);
    const int ms = int(std::lround(fraction * 86400000.0));
    if (!date.isValid() || ms == 0 || ms >= 86400000) {
        return formatDate(date);
    }
    return formatDate(date) + QLatin1Char(' ') +
           QTime::fromMSecsSinceStartOfDay(ms).toString(QStringLiteral("hh:mm:ss"));
}

QDate parseDate(const QString& text) {
    static const QRegularExpression separated(
        QStringLiteral("^\\s*(\\d{1,2})/(\\d{1,2})(?:/(\\d{1,4}))?\\s*$"));
    static const QRegularExpression compact(
        QStringLiteral("^\\s*(\\d{2})(\\d{2})(\\d{2}|\\d{4})\\s*$"));
    // Both patterns capture day, month, year in groups 1–3; only the separated form may omit the
    // year.
    QRegularExpressionMatch match = separated.match(text);
    if (!match.hasMatch()) {
        match = compact.match(text);
    }
    if (!match.hasMatch()) {
        return {};
    }
    const QString yearText = match.captured(3);
    const int year = yearText.isEmpty() ? QDate::currentDate().year()
                                        : fullYear(yearText.toInt(), int(yearText.size()));
    // Fields outside the calendar, such as 31/02, yield an invalid QDate, returned as null.
    const QDate date(year, match.captured(2).toInt(), match.captured(1).toInt());
    return date.isValid() ? date : QDate();
}

}  // namespace platform
