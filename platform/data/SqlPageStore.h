#pragma once

#include <QHash>
#include <QSqlQuery>
#include <QString>
#include <list>
#include <memory>

#include "platform/data/ColumnStore.h"

namespace platform {

// A query's result read page by page on a named Qt SQL connection that the caller opens. Opening
// reads the first page only, without counting the result; further pages are read as rows are
// asked for, and only the last few pages used stay in memory, so memory does not grow with the
// result: a dropped page is read again when it is needed. The rows are counted only when
// countRows is called.
//
// Each page is a statement of its own that returns that page only: Qt's PostgreSQL driver reads
// the whole result of a statement into memory before the first row. A page is read with LIMIT and
// OFFSET over the statement. Given a key column the rows come in the order of that key, and a
// page that follows a held page is read from that page's last key on, which costs the same at the
// end of a large result as at its start.
class SqlPageStore final : public RowStore {
public:
    struct Options {
        int pageSize = 256;
        int maxPages = 8;
        // An integer or text column, unique and not null in the result, named as the result
        // names it.
        QString keyColumn;
        // Field types the driver does not tell, by column name: SQLite keeps dates as text.
        QHash<QString, FieldType> columnTypes;
    };

    // Runs the statement for its first page; throws DatabaseError when the connection is not
    // open or the database refuses the statement.
    SqlPageStore(QString connectionName, QString sql, Options options);
    SqlPageStore(QString connectionName, QString sql)
        : SqlPageStore(std::move(connectionName), std::move(sql), Options{}) {}
    ~SqlPageStore() override;

    int columnCount() const override { return int(m_columns.size()); }
    const StoreColumn& column(int column) const override { return m_columns.at(column); }
    int rowCount() const override { return m_knownRows; }
    bool canFetchMore() const override { return !m_atEnd; }
    // Reads the page after the rows known so far.
    void fetchMore() override;
    QVariant value(int row, int column) const override;

    // The number of rows of the whole result, counted by the database. Every row is known after
    // it, so a view can scroll to the last one.
    int countRows();

    // What the store holds and has read, for those who watch its memory.
    int heldPageCount() const { return int(m_pages.size()); }
    int pagesRead() const { return m_pagesRead; }

private:
    struct Page {
        int index;
        std::unique_ptr<ColumnStore> rows;
    };

    const ColumnStore& page(int index) const;
    QSqlQuery runPageQuery(int index) const;
    std::unique_ptr<ColumnStore> readRows(QSqlQuery& query) const;

    QString m_connectionName;
    QString m_sql;
    Options m_options;
    QVector<StoreColumn> m_columns;
    int m_keyColumn = -1;
    int m_knownRows = 0;
    bool m_atEnd = false;
    // Most recently used first; reading a page is not a change a caller sees.
    mutable std::list<Page> m_pages;
    mutable int m_pagesRead = 0;
};

}  // namespace platform
