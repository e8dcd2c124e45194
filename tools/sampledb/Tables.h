#pragma once

#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <functional>

#include "tools/sampledb/Random.h"

namespace sampledb {

struct Column {
    QString name;
    QString type;
};

struct Index {
    QStringList columns;
    bool unique = false;
    QString where;  // a partial index's condition
};

// The values of the rows one call of Table::fill makes, one after the other.
using RowValues = QVariantList;

struct Table {
    Table(QString tableName, QList<Column> tableColumns, QStringList key)
        : name(std::move(tableName)),
          columns(std::move(tableColumns)),
          primaryKey(std::move(key)) {}

    QString name;
    QList<Column> columns;
    QStringList primaryKey;
    QList<Index> indexes;
    // How many times fill is called; each call adds one row, or a document's several lines.
    qint64 units = 0;
    // Gets the unit's number (from 1) and a generator seeded by the table and that number
    // alone, so a row does not depend on the rows before it.
    std::function<void(qint64 number, Random& random, RowValues& values)> fill;
};

// The generator a table's unit starts from: the seed, the table and the unit's number alone.
Random unitRandom(quint32 seed, const QString& table, qint64 number);

// Every table of the sample, in creation order, for `rows` rows in the large tables, with dates
// over the two years up to `lastDay`.
QList<Table> sampleTables(quint32 seed, qint64 rows, QDate lastDay);

}  // namespace sampledb
