#pragma once

#include <QDate>
#include <QSqlDatabase>
#include <QStringList>
#include <functional>

namespace sampledb {

struct Options {
    quint32 seed = 1;
    qint64 rows = 1000;  // rows of the large tables (customers and own invoices get exactly this)
    // The documents' dates run over the two years up to this day. The same seed, rows and day
    // give the same database.
    QDate lastDay = QDate(2026, 11, 30);
};

// Creates every table of the sample company database on an open connection (QSQLITE or
// QPSQL), dropping those of the same name first, and fills them. `progress` gets 0..100 as
// the work goes on and may return false to stop; build then returns false (what was made so
// far may stay). Throws platform::DatabaseError with the database's message when a statement
// fails.
bool build(QSqlDatabase& db, const Options& options,
           const std::function<bool(int percent)>& progress = {});

// Table names the sample database creates, in creation order.
QStringList tableNames();

}  // namespace sampledb
