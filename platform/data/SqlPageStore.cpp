#include "platform/data/SqlPageStore.h"

#include <QRegularExpression>
#include <QSqlDatabase>
#include <QSqlDriver>
#include <QSqlError>
#include <QSqlRecord>
#include <algorithm>
#include <limits>
#include <utility>

#include "platform/core/Exception.h"
#include "platform/data/SqlDialect.h"
#include "platform/data/SqlLoader.h"

namespace platform {
namespace {

// Whether the statement ends in an ORDER BY of its own, outside parentheses and quotes.
bool ordersItsRows(const QString& sql) {
    QString outer;
    int depth = 0;
    QChar quote;
    for (const QChar c : sql) {
        if (!quote.isNull()) {
            quote = c == quote ? QChar() : quote;
        } else if (c == QLatin1Char('\'') || c == QLatin1Char('"')) {
            quote = c;
        } else if (c == QLatin1Char('(')) {
            ++depth;
        } else if (c == QLatin1Char(')')) {
            --depth;
        } else if (depth == 0) {
            outer += c;
        }
    }
    static const QRegularExpression orderBy(QStringLiteral("\\border\\s+by\\b"),
                                            QRegularExpression::CaseInsensitiveOption);
    return outer.contains(orderBy);
}

// The rows `statement` gives from `offset` on, at most `limit`, in the order `order` ends with.
BoundStatement pageStatement(const BoundStatement& statement, const QString& order, qint64 offset,
                             qint64 limit) {
    return {QStringLiteral("SELECT * FROM (%1) AS paged%2 LIMIT %3 OFFSET %4")
                .arg(statement.sql, order, QString::number(limit), QString::number(offset)),
            statement.values};
}

// The rows of a page read backwards, in the order of the result.
std::unique_ptr<ColumnStore> lastFirst(const ColumnStore& rows) {
    QVector<StoreColumn> columns;
    for (int column = 0; column < rows.columnCount(); ++column) {
        columns << rows.column(column);
    }
    auto reversed = std::make_unique<ColumnStore>(std::move(columns));
    QVector<QVariant> values(rows.columnCount());
    for (int row = rows.rowCount() - 1; row >= 0; --row) {
        for (int column = 0; column < rows.columnCount(); ++column) {
            values[column] = rows.value(row, column);
        }
        reversed->appendRow(values);
    }
    return reversed;
}

}  // namespace

SqlPageStore::SqlPageStore(QString connectionName, BoundStatement statement, Options options)
    : m_connectionName(std::move(connectionName)),
      m_query(std::move(statement)),
      m_statement(m_query),
      m_options(std::move(options)) {
    m_options.pageSize = std::max(m_options.pageSize, 1);
    m_options.maxPages = std::max(m_options.maxPages, 1);
    if (m_options.keyColumns.isEmpty() && !ordersItsRows(m_statement.sql)) {
        m_stableOrder = SqlDialect::of(QSqlDatabase::database(m_connectionName, false))
                            .stableOrder(QStringLiteral("paged"));
    }
    if (!m_options.keyColumns.isEmpty()) {
        // The pages name the key as the result does: PostgreSQL gives unquoted names in lower
        // case, and a quoted name must match it exactly.
        QSqlQuery probe =
            run({QStringLiteral("SELECT * FROM (%1) AS probed LIMIT 0").arg(m_statement.sql),
                 m_statement.values});
        const QSqlRecord names = probe.record();
        for (QString& key : m_options.keyColumns) {
            for (int i = 0; i < names.count(); ++i) {
                if (names.fieldName(i).compare(key, Qt::CaseInsensitive) == 0) {
                    key = names.fieldName(i);
                    break;
                }
            }
        }
    }
    // Only the driver's quoting, written once: pages are also written for the loader's thread.
    const QSqlDriver* driver = QSqlDatabase::database(m_connectionName, false).driver();
    QStringList ascending, descending;
    for (const QString& key : m_options.keyColumns) {
        const QString name = driver->escapeIdentifier(key, QSqlDriver::FieldName);
        ascending << name;
        descending << name + QStringLiteral(" DESC");
    }
    m_keyAscending = ascending.join(QStringLiteral(", "));
    m_keyDescending = descending.join(QStringLiteral(", "));
    QSqlQuery query = run(pageQuery(0).statement);
    m_columns = resultColumns(query);
    for (StoreColumn& column : m_columns) {
        for (auto it = m_options.columnTypes.cbegin(); it != m_options.columnTypes.cend(); ++it) {
            if (column.name.compare(it.key(), Qt::CaseInsensitive) == 0) {
                column.type = it.value();
            }
        }
    }
    for (const QString& name : m_options.keyColumns) {
        const auto key = std::find_if(m_columns.cbegin(), m_columns.cend(), [&](const auto& c) {
            return c.name.compare(name, Qt::CaseInsensitive) == 0;
        });
        if (key == m_columns.cend()) {
            throw DatabaseError(QStringLiteral("Field '%1' not found").arg(name));
        }
        m_keyIndexes << int(key - m_columns.cbegin());
    }
    m_tieKey = m_keyIndexes;
    // Reading from a key needs the key as the database compares it; dates and amounts are held
    // converted, so the pages of a key with one of them are read by offset.
    if (std::any_of(m_keyIndexes.cbegin(), m_keyIndexes.cend(), [this](int key) {
            const FieldType type = m_columns.at(key).type;
            return type != FieldType::Integer && type != FieldType::Int64 &&
                   type != FieldType::String;
        })) {
        m_keyIndexes.clear();
    }
    keep(0, readRows(query));
    m_knownRows = m_pages.front().rows->rowCount();
    m_atEnd = m_knownRows < m_options.pageSize;
    m_counted = m_atEnd;
    if (m_options.readInBackground) {
        m_loader = std::make_unique<SqlLoader>(m_connectionName);
        if (!m_atEnd) {
            requestCount();
        }
    }
}

SqlPageStore::~SqlPageStore() = default;

void SqlPageStore::fetchMore() {
    if (m_atEnd) {
        return;
    }
    const int index = m_knownRows / m_options.pageSize;
    if (index == 0 && m_firstPageShort) {
        dropFirstPage();
    }
    const int read = page(index).rowCount();
    m_knownRows = index * m_options.pageSize + read;
    m_atEnd = read < m_options.pageSize;
    m_counted = m_atEnd;
}

void SqlPageStore::requestMore() {
    if (!m_loader) {
        fetchMore();
    } else if (!m_atEnd && m_selecting == 0) {
        requestPage(m_knownRows / m_options.pageSize);
    }
}

QVariant SqlPageStore::value(int row, int column) const {
    const int index = row / m_options.pageSize;
    const int inPage = row % m_options.pageSize;
    if (index == 0 && m_firstPageShort) {
        if (const ColumnStore* first = heldPage(0); first && inPage < first->rowCount()) {
            return first->value(inPage, column);
        }
        dropFirstPage();
    }
    const ColumnStore& rows = page(index);
    // The table may have lost rows since they were counted.
    return inPage < rows.rowCount() ? rows.value(inPage, column) : QVariant();
}

QVariant SqlPageStore::viewValue(int row, int column) const {
    if (!m_loader) {
        return value(row, column);
    }
    const int index = row / m_options.pageSize;
    const ColumnStore* rows = heldPage(index);
    if (!rows) {
        // While another statement's first page is read, these rows are about to go.
        if (m_selecting == 0 && !m_failedPages.contains(index)) {
            requestPage(index);
        }
        return {};
    }
    const int inPage = row % m_options.pageSize;
    if (inPage < rows->rowCount()) {
        return rows->value(inPage, column);
    }
    if (index == 0 && m_firstPageShort && m_selecting == 0 && !m_failedPages.contains(0)) {
        requestPage(0);
    }
    return {};
}

int SqlPageStore::countRows() {
    QSqlQuery query =
        run({QStringLiteral("SELECT count(*) FROM (%1) AS counted").arg(m_statement.sql),
             m_statement.values});
    query.next();
    counted(query.value(0).toLongLong());
    return m_knownRows;
}

void SqlPageStore::select(const SqlSelection& selection) {
    if (!m_loader) {
        return;
    }
    // The statements are written with the loader's connection, on its thread, and come back
    // with the first page: writing one may ask the server what it offers.
    struct Selected {
        BoundStatement statement;
        BoundStatement backwards;  // empty when the statement orders nothing
    };
    auto selected = std::make_shared<Selected>();
    SqlSelection ordered = selection;
    ordered.keyColumns = m_tieKey;
    const bool sorts = selection.sortColumn >= 0;
    // As asked now: a view resized while the select runs must not change what its rows mean.
    const int firstRows = this->firstRows();
    SqlLoader::Writer write = [selected, ordered, query = m_query, columns = m_columns,
                               order = sorts ? QString() : unsortedOrder(),
                               firstRows](const QSqlDatabase& db) {
        if (ordered.isEmpty()) {
            selected->statement = query;
        } else {
            selected->statement = selectionStatement(db, query, columns, ordered);
        }
        if (ordered.sortColumn >= 0) {
            SqlSelection reversed = ordered;
            reversed.backwards = true;
            selected->backwards = selectionStatement(db, query, columns, reversed);
        }
        return pageStatement(selected->statement, order, 0, firstRows);
    };

    m_loader->supersede();
    m_requested.clear();
    m_selecting = m_loader->readRows(
        std::move(write), m_columns, firstRows,
        [this, selected, filtered = !selection.isEmpty(),
         firstRows](std::unique_ptr<ColumnStore> rows) {
            if (filtered) {
                // The rows the store reads at once run the selected statement on this
                // connection.
                const QSqlDatabase db = QSqlDatabase::database(m_connectionName, false);
                SqlDialect::of(db).prepare(db);
            }
            if (m_listener.aboutToReplace) {
                m_listener.aboutToReplace();
            }
            m_selecting = 0;
            m_countRequest = 0;
            m_countFailed = false;
            m_failedPages.clear();
            m_statement = selected->statement;
            m_backwards = selected->backwards;
            m_pages.clear();
            m_knownRows = rows->rowCount();
            m_atEnd = m_knownRows < firstRows;
            m_counted = m_atEnd;
            m_firstPageShort = !m_atEnd && m_knownRows < m_options.pageSize;
            keep(0, std::move(rows));
            if (m_listener.replaced) {
                m_listener.replaced();
            }
            if (m_listener.readSucceeded) {
                m_listener.readSucceeded();
            }
            if (!m_atEnd) {
                requestCount();
            }
        },
        [this](const QString& message) {
            m_selecting = 0;
            if (m_listener.selectFailed) {
                m_listener.selectFailed(message);
            }
        });
}

const ColumnStore* SqlPageStore::heldPage(int index) const {
    const auto held = std::find_if(m_pages.begin(), m_pages.end(),
                                   [index](const Page& page) { return page.index == index; });
    if (held == m_pages.end()) {
        return nullptr;
    }
    m_pages.splice(m_pages.begin(), m_pages, held);
    return m_pages.front().rows.get();
}

const ColumnStore& SqlPageStore::page(int index) const {
    if (const ColumnStore* rows = heldPage(index)) {
        return *rows;
    }
    const PageQuery read = pageQuery(index);
    QSqlQuery query = run(read.statement);
    std::unique_ptr<ColumnStore> rows = readRows(query);
    keep(index, read.backwards ? lastFirst(*rows) : std::move(rows));
    return *m_pages.front().rows;
}

int SqlPageStore::firstRows() const {
    return std::clamp(m_options.firstRows, 1, m_options.pageSize);
}

void SqlPageStore::dropFirstPage() const {
    m_firstPageShort = false;
    std::erase_if(m_pages, [](const Page& page) { return page.index == 0; });
}

void SqlPageStore::keep(int index, std::unique_ptr<ColumnStore> rows) const {
    m_pages.push_front(Page{index, std::move(rows)});
    if (int(m_pages.size()) > m_options.maxPages) {
        m_pages.pop_back();
    }
}

std::unique_ptr<ColumnStore> SqlPageStore::readRows(QSqlQuery& query) const {
    auto rows = std::make_unique<ColumnStore>(m_columns);
    rows->appendRows(query, m_options.pageSize);
    ++m_pagesRead;
    return rows;
}

QSqlQuery SqlPageStore::run(const BoundStatement& statement) const {
    return runStatement(m_connectionName, statement);
}

SqlPageStore::PageQuery SqlPageStore::pageQuery(int index) const {
    const qint64 first = qint64(index) * m_options.pageSize;
    const qint64 end = std::min<qint64>(first + m_options.pageSize, m_knownRows);
    const bool nearerTheEnd = m_counted && m_knownRows - end < first;
    if (sorted() && nearerTheEnd) {
        return {offsetPage(m_backwards, true, m_knownRows - end, end - first), true};
    }
    if (m_options.keyColumns.isEmpty() || sorted()) {
        return {offsetPage(m_statement, sorted(), first, m_options.pageSize)};
    }
    const QString limit = QString::number(m_options.pageSize);
    const auto fullPage = [this](int index) {
        const auto held = std::find_if(m_pages.cbegin(), m_pages.cend(),
                                       [index](const Page& page) { return page.index == index; });
        return held != m_pages.cend() && held->rows->rowCount() == m_options.pageSize
                   ? held->rows.get()
                   : nullptr;
    };
    PageQuery read{{{}, m_statement.values}};
    const auto bindKey = [&](const ColumnStore& rows, int row) {
        for (const int key : m_keyIndexes) {
            read.statement.values << rows.value(row, key);
        }
    };
    // Next to a held page the key says where this one starts or ends.
    if (const ColumnStore* previous = fullPage(index - 1); previous && !m_keyIndexes.isEmpty()) {
        read.statement.sql =
            QStringLiteral("SELECT * FROM (%1) AS paged WHERE %2 > %3 ORDER BY %4 LIMIT %5")
                .arg(m_statement.sql, keyValue(), keyPlaceholders(), keyOrder(false), limit);
        bindKey(*previous, m_options.pageSize - 1);
        return read;
    }
    if (const ColumnStore* next = fullPage(index + 1);
        next && !m_keyIndexes.isEmpty() && m_counted) {
        read.statement.sql =
            QStringLiteral("SELECT * FROM (%1) AS paged WHERE %2 < %3 ORDER BY %4 LIMIT %5")
                .arg(m_statement.sql, keyValue(), keyPlaceholders(), keyOrder(true), limit);
        bindKey(*next, 0);
        read.backwards = true;
        return read;
    }
    if (nearerTheEnd) {
        read.statement.sql =
            QStringLiteral("SELECT * FROM (%1) AS paged ORDER BY %2 LIMIT %3 OFFSET %4")
                .arg(m_statement.sql, keyOrder(true), QString::number(end - first),
                     QString::number(m_knownRows - end));
        read.backwards = true;
        return read;
    }
    return {offsetPage(m_statement, sorted(), first, m_options.pageSize)};
}

QString SqlPageStore::keyOrder(bool descending) const {
    return descending ? m_keyDescending : m_keyAscending;
}

QString SqlPageStore::keyValue() const {
    const QString names = keyOrder(false);
    return m_options.keyColumns.size() == 1 ? names : QLatin1Char('(') + names + QLatin1Char(')');
}

QString SqlPageStore::keyPlaceholders() const {
    QStringList placeholders(m_options.keyColumns.size(), QStringLiteral("?"));
    const QString values = placeholders.join(QStringLiteral(", "));
    return m_options.keyColumns.size() == 1 ? values : QLatin1Char('(') + values + QLatin1Char(')');
}

QString SqlPageStore::unsortedOrder() const {
    if (!m_options.keyColumns.isEmpty()) {
        return QStringLiteral(" ORDER BY ") + keyOrder(false);
    }
    return m_stableOrder.isEmpty() ? QString() : QStringLiteral(" ORDER BY ") + m_stableOrder;
}

BoundStatement SqlPageStore::offsetPage(const BoundStatement& statement, bool sorted, qint64 offset,
                                        qint64 limit) const {
    return pageStatement(statement, sorted ? QString() : unsortedOrder(), offset, limit);
}

void SqlPageStore::requestPage(int index) const {
    if (std::any_of(m_requested.cbegin(), m_requested.cend(),
                    [index](const auto& asked) { return asked.first == index; })) {
        return;
    }
    // Pages asked long ago would be dropped when they came: they are no longer on screen.
    if (int(m_requested.size()) >= m_options.maxPages &&
        m_loader->withdraw(m_requested.front().second)) {
        m_requested.pop_front();
    }
    auto* self = const_cast<SqlPageStore*>(this);
    const PageQuery read = pageQuery(index);
    const int request = m_loader->readRows(
        read.statement, m_columns, m_options.pageSize,
        [self, index, backwards = read.backwards](std::unique_ptr<ColumnStore> rows) {
            self->pageArrived(index, std::move(rows), backwards);
        },
        [self, index](const QString& message) {
            std::erase_if(self->m_requested,
                          [index](const auto& asked) { return asked.first == index; });
            self->m_failedPages.insert(index);
            if (self->m_listener.readFailed) {
                self->m_listener.readFailed(message);
            }
        });
    m_requested.emplace_back(index, request);
}

void SqlPageStore::pageArrived(int index, std::unique_ptr<ColumnStore> rows, bool backwards) {
    std::erase_if(m_requested, [index](const auto& asked) { return asked.first == index; });
    if (backwards) {
        rows = lastFirst(*rows);
    }
    const int first = index * m_options.pageSize;
    const int read = rows->rowCount();
    if (index == 0 && m_firstPageShort) {
        dropFirstPage();
    }
    if (!heldPage(index)) {
        keep(index, std::move(rows));
    }
    // The page where the rows known end tells whether more follow: the one after the last full
    // page, or the whole page of a select's first rows.
    if (index == m_knownRows / m_options.pageSize && !m_atEnd) {
        m_knownRows = std::max(m_knownRows, first + read);
        m_atEnd = read < m_options.pageSize;
        m_counted = m_atEnd;
        if (m_listener.rowsKnown) {
            m_listener.rowsKnown();
        }
    } else if (first < m_knownRows && m_listener.rowsArrived) {
        m_listener.rowsArrived(first, std::min(first + m_options.pageSize, m_knownRows) - 1);
    }
    readSucceeded();
}

void SqlPageStore::readSucceeded() {
    // The connection works again: what failed is asked for again.
    retryFailed();
    if (m_listener.readSucceeded) {
        m_listener.readSucceeded();
    }
}

void SqlPageStore::retryFailed() {
    const QSet<int> failed = std::exchange(m_failedPages, {});
    for (const int index : failed) {
        const int first = index * m_options.pageSize;
        if (first < m_knownRows && m_listener.rowsArrived) {
            m_listener.rowsArrived(first, std::min(first + m_options.pageSize, m_knownRows) - 1);
        }
    }
    if (m_loader && m_countFailed && m_countRequest == 0) {
        requestCount();
    }
}

bool SqlPageStore::stopReading() {
    if (!m_loader) {
        return false;
    }
    m_loader->supersede();
    m_requested.clear();
    const bool selecting = m_selecting != 0;
    m_selecting = 0;
    if (m_countRequest != 0) {
        m_countRequest = 0;
        m_countFailed = true;
    }
    return selecting;
}

void SqlPageStore::resumeReading() {
    if (m_loader && m_countFailed && m_countRequest == 0) {
        requestCount();
    }
}

bool SqlPageStore::readingInBackground() const {
    return m_loader && m_loader->busy();
}

void SqlPageStore::requestCount() {
    m_countFailed = false;
    m_countRequest = m_loader->readNumber(
        {QStringLiteral("SELECT count(*) FROM (%1) AS counted").arg(m_statement.sql),
         m_statement.values},
        [this](qint64 rows) {
            m_countRequest = 0;
            const int before = m_knownRows;
            counted(rows);
            if (m_knownRows != before && m_listener.rowsKnown) {
                m_listener.rowsKnown();
            }
            readSucceeded();
        },
        [this](const QString& message) {
            m_countRequest = 0;
            m_countFailed = true;
            if (m_listener.readFailed) {
                m_listener.readFailed(message);
            }
        });
}

void SqlPageStore::counted(qint64 rows) {
    const int count = int(std::min<qint64>(rows, std::numeric_limits<int>::max()));
    // The table may have lost rows since they were read: the rows known stay.
    m_counted = count >= m_knownRows;
    m_knownRows = std::max(m_knownRows, count);
    m_atEnd = true;
}

}  // namespace platform
