#pragma once

#include <QDate>
#include <QString>

namespace platform {

// The platform date-time is a double: days since 30 Dec 1899, the fraction being the time of day.
double toDateTime(const QDate& date);
// The day of a date-time; a value outside the calendar gives the null date.
QDate dateFromDateTime(double value);

// "dd/mm/yyyy"; the empty text for the null date.
QString formatDate(const QDate& date);
// "dd/mm/yyyy", followed by " hh:mm:ss" when there is a time of day.
QString formatDateTime(double value);

// A date as typed: d/m/yyyy, d/m/yy, d/m (this year), ddmmyyyy or ddmmyy. Two-digit years fall
// within 50 years of today. The null date when the text is no date.
QDate parseDate(const QString& text);

}  // namespace platform
