#include "platform/data/SqlPageStore.h"

#include <QSqlDatabase>
#include <QSqlDriver>
#include <QSqlError>
#include <algorithm>
#include <limits>

#include "platform/core/Exception.h"

namespace platform {
namespace {

QSqlDatabase openConnection(const QString& name) {
    QSqlDatabase db = QSqlDatabase::database(name, false);
    if (!db.isOpen()) {
        throw DatabaseError(QStringLiteral("Connection '%1' is not open").arg(name));
    }
    return db;
}

void exec(QSqlQuery& query) {
    if (!query.exec()) {
        throw DatabaseError(query.lastError().text());
    }
}

}  // namespace

SqlPageStore::SqlPageStore(QString connectionName, QString sql, Options options)
    : m_connectionName(std::move(connectionName)),
      m_sql(std::move(sql)),
      m_options(std::move(options)) {
    m_options.pageSize = std::max(m_options.pageSize, 1);
    m_options.maxPages = std::max(m_options.maxPages, 1);
    QSqlQuery query = runPageQuery(0);
    m_columns = resultColumns(query);
    for (StoreColumn& column : m_columns) {
        for (auto it = m_options.columnTypes.cbegin(); it != m_options.columnTypes.cend(); ++it) {
            if (column.name.compare(it.key(), Qt::CaseInsensitive) == 0) {
                column.type = it.value();
            }
        }
    }
    if (!m_options.keyColumn.isEmpty()) {
        const auto key = std::find_if(m_columns.cbegin(), m_columns.cend(), [&](const auto& c) {
            return c.name.compare(m_options.keyColumn, Qt::CaseInsensitive) == 0;
        });
        if (key == m_columns.cend()) {
            throw DatabaseError(QStringLiteral("Field '%1' not found").arg(m_options.keyColumn));
        }
        // Reading from a key needs the key as the database compares it; dates and amounts are
        // held converted, so their pages are read by offset.
        if (key->type == FieldType::Integer || key->type == FieldType::Int64 ||
            key->type == FieldType::String) {
            m_keyColumn = int(key - m_columns.cbegin());
        }
    }
    m_pages.push_front(Page{0, readRows(query)});
    m_knownRows = m_pages.front().rows->rowCount();
    m_atEnd = m_knownRows < m_options.pageSize;
}

SqlPageStore::~SqlPageStore() = default;

void SqlPageStore::fetchMore() {
    if (m_atEnd) {
        return;
    }
    const int read = page(m_knownRows / m_options.pageSize).rowCount();
    m_knownRows += read;
    m_atEnd = read < m_options.pageSize;
}

QVariant SqlPageStore::value(int row, int column) const {
    const ColumnStore& rows = page(row / m_options.pageSize);
    const int inPage = row % m_options.pageSize;
    // The table may have lost rows since they were counted.
    return inPage < rows.rowCount() ? rows.value(inPage, column) : QVariant();
}

int SqlPageStore::countRows() {
    QSqlQuery query(openConnection(m_connectionName));
    query.setForwardOnly(true);
    query.prepare(QStringLiteral("SELECT count(*) FROM (%1) AS counted").arg(m_sql));
    exec(query);
    query.next();
    m_knownRows =
        int(std::min<qint64>(query.value(0).toLongLong(), std::numeric_limits<int>::max()));
    m_atEnd = true;
    return m_knownRows;
}

const ColumnStore& SqlPageStore::page(int index) const {
    const auto held = std::find_if(m_pages.begin(), m_pages.end(),
                                   [index](const Page& page) { return page.index == index; });
    if (held != m_pages.end()) {
        m_pages.splice(m_pages.begin(), m_pages, held);
        return *m_pages.front().rows;
    }
    QSqlQuery query = runPageQuery(index);
    m_pages.push_front(Page{index, readRows(query)});
    if (int(m_pages.size()) > m_options.maxPages) {
        m_pages.pop_back();
    }
    return *m_pages.front().rows;
}

std::unique_ptr<ColumnStore> SqlPageStore::readRows(QSqlQuery& query) const {
    auto rows = std::make_unique<ColumnStore>(m_columns);
    rows->appendRows(query, m_options.pageSize);
    ++m_pagesRead;
    return rows;
}

QSqlQuery SqlPageStore::runPageQuery(int index) const {
    const QSqlDatabase db = openConnection(m_connectionName);
    QSqlQuery query(db);
    query.setForwardOnly(true);
    const QString limit = QString::number(m_options.pageSize);
    if (m_options.keyColumn.isEmpty()) {
        query.prepare(QStringLiteral("SELECT * FROM (%1) AS paged LIMIT %2 OFFSET %3")
                          .arg(m_sql, limit, QString::number(qint64(index) * m_options.pageSize)));
        exec(query);
        return query;
    }
    const QString key = db.driver()->escapeIdentifier(m_options.keyColumn, QSqlDriver::FieldName);
    const auto previous = std::find_if(m_pages.cbegin(), m_pages.cend(), [index](const Page& page) {
        return page.index == index - 1;
    });
    if (m_keyColumn >= 0 && previous != m_pages.cend() &&
        previous->rows->rowCount() == m_options.pageSize) {
        query.prepare(
            QStringLiteral("SELECT * FROM (%1) AS paged WHERE %2 > ? ORDER BY %2 LIMIT %3")
                .arg(m_sql, key, limit));
        query.addBindValue(previous->rows->value(m_options.pageSize - 1, m_keyColumn));
    } else {
        query.prepare(
            QStringLiteral("SELECT * FROM (%1) AS paged ORDER BY %2 LIMIT %3 OFFSET %4")
                .arg(m_sql, key, limit, QString::number(qint64(index) * m_options.pageSize)));
    }
    exec(query);
    return query;
}

}  // namespace platform
