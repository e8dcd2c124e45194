#pragma once

#include <QHash>
#include <QSet>
#include <QSqlQuery>
#include <QString>
#include <QStringList>
#include <deque>
#include <functional>
#include <list>
#include <memory>

#include "platform/data/ColumnStore.h"
#include "platform/data/SqlSelection.h"

namespace platform {

class SqlLoader;

// A query's result read page by page on a named Qt SQL connection that the caller opens. Opening
// reads the first page only, without counting the result; further pages are read as rows are
// asked for, and only the last few pages used stay in memory, so memory does not grow with the
// result: a dropped page is read again when it is needed. The rows are counted only when
// countRows is called.
//
// Each page is a statement of its own that returns that page only: Qt's PostgreSQL driver reads
// the whole result of a statement into memory before the first row. A page is read with LIMIT and
// OFFSET over the statement. Given key columns the rows come in the order of that key, and a
// page that follows a held page is read from that page's last key on (a row-value comparison
// when the key has several columns), which costs the same at the end of a large result as at its
// start; once the rows are counted, a page nearer the end than the start is read from the end
// backwards. Without a key the rows of a statement that orders none are ordered as its dialect
// says (SqlDialect::stableOrder): PostgreSQL may give them in another order each time, and a row
// would show on two pages or on none.
//
// Read in the background, the pages a view asks for are read on a thread of their own
// (SqlLoader): a row whose page is not held shows as no value until its page arrives, and the
// rows are counted there once the first page is in. The dataset's own reads (value, fetchMore,
// countRows) stay immediate, on the caller's connection.
class SqlPageStore final : public RowStore {
public:
    struct Options {
        int pageSize = 256;
        int maxPages = 8;
        // Integer or text columns, together unique and not null in the result, named as the
        // result names them in any letter case.
        QStringList keyColumns;
        // Field types the driver does not tell, by column name: SQLite keeps dates as text.
        QHash<QString, FieldType> columnTypes;
        bool readInBackground = false;
        // Rows the first statement of a select reads: a screenful, so that the rows a typed
        // filter finds show before the rest of their page, which a condition few rows meet makes
        // slow to fill.
        int firstRows = 64;
    };

    // What a store read in the background tells its dataset, on the thread that made the store.
    struct Listener {
        // Rows known before, now held: views may show their values.
        std::function<void(int first, int last)> rowsArrived;
        // The store knows more rows (rowCount).
        std::function<void()> rowsKnown;
        // Around the change to the rows of another statement (select).
        std::function<void()> aboutToReplace;
        std::function<void()> replaced;
        // The database refused the statement of a select: the rows stay those shown before.
        std::function<void(const QString& message)> selectFailed;
        // A page or the count could not be read: the rows shown are not all there are.
        std::function<void(const QString& message)> readFailed;
        // Something was read since: a page, the count or a select's first page.
        std::function<void()> readSucceeded;
    };

    // Runs the statement for its first page; throws DatabaseError when the connection is not
    // open or the database refuses the statement.
    SqlPageStore(QString connectionName, BoundStatement statement, Options options);
    SqlPageStore(QString connectionName, QString sql, Options options)
        : SqlPageStore(std::move(connectionName), BoundStatement{std::move(sql), {}},
                       std::move(options)) {}
    SqlPageStore(QString connectionName, QString sql)
        : SqlPageStore(std::move(connectionName), std::move(sql), Options{}) {}
    ~SqlPageStore() override;

    int columnCount() const override { return int(m_columns.size()); }
    const StoreColumn& column(int column) const override { return m_columns.at(column); }
    int rowCount() const override { return m_knownRows; }
    bool canFetchMore() const override { return !m_atEnd; }
    // Reads the page after the rows known so far.
    void fetchMore() override;
    void requestMore() override;
    QVariant value(int row, int column) const override;
    QVariant viewValue(int row, int column) const override;

    void setListener(Listener listener) { m_listener = std::move(listener); }
    // Read in the background: the rows of the store's statement that `selection` lets through,
    // in its order, from now on, once their first page is in; a select before that supersedes
    // it. The empty selection is the whole result again.
    void select(const SqlSelection& selection);
    // Options::firstRows, from the next select on.
    void setFirstRows(int rows) { m_options.firstRows = rows; }

    // The number of rows of the whole result, counted by the database. Every row is known after
    // it, so a view can scroll to the last one.
    int countRows();

    // Stops what is read in the background, a select still running included, for a view no
    // longer shown; true when a select was dropped. resumeReading counts the rows again when
    // their count was dropped.
    bool stopReading();
    void resumeReading();
    // Asks again for the pages and the count that failed, for a user who asks for rows again.
    void retryFailed();
    // Whether a statement runs or waits in the background.
    bool readingInBackground() const;
    // Whether a select waits for its first page: the rows shown are still the previous ones.
    bool selecting() const { return m_selecting != 0; }
    // Whether rowCount is every row of the result, counted or read to the end.
    bool counted() const { return m_counted; }

    // What the store holds and has read, for those who watch its memory.
    int heldPageCount() const { return int(m_pages.size()); }
    int pagesRead() const { return m_pagesRead; }

private:
    struct Page {
        int index;
        std::unique_ptr<ColumnStore> rows;
    };

    bool sorted() const { return !m_backwards.sql.isEmpty(); }
    const ColumnStore* heldPage(int index) const;
    const ColumnStore& page(int index) const;
    void keep(int index, std::unique_ptr<ColumnStore> rows) const;
    int firstRows() const;
    void dropFirstPage() const;
    // A page's statement; read backwards, its rows come last first.
    struct PageQuery {
        BoundStatement statement;
        bool backwards = false;
    };
    PageQuery pageQuery(int index) const;
    // What ends a page's statement when the selection orders nothing.
    QString unsortedOrder() const;
    // The key's columns for ORDER BY; as one value to compare with (a row value when it has
    // several columns), and as placeholders for such a value.
    QString keyOrder(bool descending) const;
    QString keyValue() const;
    QString keyPlaceholders() const;
    BoundStatement offsetPage(const BoundStatement& statement, bool sorted, qint64 offset,
                              qint64 limit) const;
    QSqlQuery run(const BoundStatement& statement) const;
    std::unique_ptr<ColumnStore> readRows(QSqlQuery& query) const;

    void requestPage(int index) const;
    void pageArrived(int index, std::unique_ptr<ColumnStore> rows, bool backwards);
    void requestCount();
    void counted(qint64 rows);
    void readSucceeded();

    QString m_connectionName;
    const BoundStatement m_query;  // the statement the store was made for
    BoundStatement m_statement;    // the one read now
    BoundStatement m_backwards;    // empty when m_statement orders nothing
    Options m_options;
    QVector<StoreColumn> m_columns;
    QString m_keyAscending;   // the key's columns for ORDER BY
    QString m_keyDescending;  // the same, in the opposite order
    // The key's columns in the result; empty where pages are read by offset.
    QVector<int> m_keyIndexes;
    // The key's columns in the result, which order rows of equal values in a sorted selection.
    QVector<int> m_tieKey;
    // What orders the pages of a statement that orders none, where the database needs it.
    QString m_stableOrder;
    int m_knownRows = 0;
    bool m_atEnd = false;
    bool m_counted = false;  // m_knownRows is the database's count
    // Page 0 holds only a select's first rows; the rest of it is read when asked for.
    mutable bool m_firstPageShort = false;
    // Most recently used first; reading a page is not a change a caller sees.
    mutable std::list<Page> m_pages;
    mutable int m_pagesRead = 0;

    std::unique_ptr<SqlLoader> m_loader;
    Listener m_listener;
    // Pages asked of the loader, oldest first; past maxPages the oldest is taken back.
    mutable std::deque<std::pair<int, int>> m_requested;  // page, request
    int m_selecting = 0;                                  // the request for a selected first page
    int m_countRequest = 0;
    bool m_countFailed = false;
    // Pages that failed; a view asks for them again only once something has been read since, so
    // that a broken connection is not asked again at each paint.
    mutable QSet<int> m_failedPages;
};

}  // namespace platform
