/*
 * Opens and closes the SQL datasets. At open, SqlQuery picks one of three stores: a paged store
 * read in the background in grid mode; an empty store that a loader thread fills later; or the
 * whole result read at once. SqlReadQuery always reads the whole result. The paged store's
 * listener callbacks and the loader's callbacks report back to the dataset. The dataset keeps the
 * selection asked for (m_selection) apart from the one shown (m_shownSelection) and records one
 * read problem. It calls noteReading after each change, and watchers get readingChanged only when
 * selecting, the count or loading has changed since they were last told.
 */
#include "platform/data/SqlQuery.h"

#include <QSqlDatabase>
#include <QSqlDriver>
#include <QSqlError>
#include <QSqlQuery>
#include <QTimer>
#include <limits>

#include "platform/core/Exception.h"
#include "platform/data/ColumnStore.h"
#include "platform/data/SqlDialect.h"
#include "platform/data/SqlLoader.h"
#include "platform/data/SqlPageStore.h"

namespace platform {
namespace {

std::unique_ptr<ColumnStore> readWholeResult(const QString& connectionName,
                                             const BoundStatement& statement) {
    QSqlQuery query = runStatement(connectionName, statement);
    auto rows = std::make_unique<ColumnStore>(resultColumns(query));
    rows->appendRows(query);
    return rows;
}

// Sort order counts only when a column is sorted. With sortColumn below zero, two selections that
// differ only in sortOrder are equal, so select drops the second.
bool operator==(const SqlSelection& a, const SqlSelection& b) {
    return a.filters == b.filters && a.sortColumn == b.sortColumn &&
           (a.sortColumn < 0 || a.sortOrder == b.sortOrder);
}

}  // namespace

SqlQuery::SqlQuery(QObject* parent) : SqlDataSet(parent) {}

void SqlQuery::openData() {
    std::unique_ptr<RowStore> rows;
    if (m_gridMode) {
        SqlPageStore::Options options;
        options.keyColumns = m_keyFields;
        options.readInBackground = true;
        if (m_rowsOnScreen > 0) {
            options.firstRows = m_rowsOnScreen;
        }
        // The constructor reads the first page and may throw DatabaseError, which leaves the
        // fields, the store and m_pages as they were.
        auto pages = std::make_unique<SqlPageStore>(connectionName(), statement(), options);
        pages->setListener({[this](int first, int last) { emit rowsArrived(first, last); },
                            [this] {
                                // rowsKnown: the newly counted rows are handed to the views in
                                // chunks by takeCountedRows.
                                takeCountedRows();
                                noteReading();
                            },
                            [this] { beginReset(); },
                            [this] {
                                // replaced: only once the new first page is in does the shown
                                // selection become the one asked for.
                                m_shownSelection = m_selection;
                                endReset();
                                noteReading();
                            },
                            [this](const QString& message) {
                                // selectFailed: the asked selection falls back to the one still
                                // shown. Asking again for the refused selection then differs from
                                // m_selection, so it is sent to the store again.
                                m_selection = m_shownSelection;
                                setReadProblem(ReadProblem::NotSelected, message);
                                noteReading();
                            },
                            [this](const QString& message) {
                                // Rows not filtered say more than rows missing.
                                if (m_readProblem != ReadProblem::NotSelected) {
                                    setReadProblem(ReadProblem::RowsMissing, message);
                                }
                            },
                            [this] {
                                // readSucceeded clears any problem, so the next failure counts as
                                // a first one again and emits readFailed.
                                setReadProblem(ReadProblem::None);
                                noteReading();
                            }});
        m_pages = pages.get();
        rows = std::move(pages);
    } else if (m_loadInBackground && loaderReadsTheDatabase()) {
        m_pages = nullptr;
        rows = startLoading();
    } else {
        m_pages = nullptr;
        rows = readWholeResult(connectionName(), statement());
    }
    // After any open the selection is empty, matching a store that reads the whole result.
    m_selection = {};
    m_shownSelection = {};
    clearFields();
    for (int i = 0; i < rows->columnCount(); ++i) {
        addField(rows->column(i).name, rows->column(i).type, 0, rows->column(i).scale);
    }
    setStore(std::move(rows));
    setReadProblem(ReadProblem::None);
    noteReading();
}

bool SqlQuery::loaderReadsTheDatabase() const {
    const QSqlDatabase db = QSqlDatabase::database(connectionName(), false);
    // The loader reads through a clone of the connection. A missing driver or a non-SQLite one
    // counts as reaching the same database. SQLite counts only when the dialect names a file: an
    // in-memory database gives an empty file, so it is read at open.
    return !db.driver() || db.driver()->dbmsType() != QSqlDriver::SQLite ||
           !SqlDialect::of(db).file(db).isEmpty();
}

std::unique_ptr<RowStore> SqlQuery::startLoading() {
    // The fields at once, as open gives them, without waiting for the rows.
    const BoundStatement all = statement();
    // Wrapping the statement with LIMIT 0 runs it only for its column types and names, which
    // become the fields before any row is read.
    QSqlQuery probe = runStatement(
        connectionName(),
        {QStringLiteral("SELECT * FROM (%1) AS probed LIMIT 0").arg(all.sql), all.values});
    const QVector<StoreColumn> columns = resultColumns(probe);
    probe.finish();
    m_loader = new SqlLoader(connectionName(), this);
    m_loader->readRows(
        all, columns, std::numeric_limits<int>::max(),
        [this](std::unique_ptr<ColumnStore> rows) {
            // m_loader is cleared before noteReading, so loadingRows already reports false when
            // watchers are told.
            m_loader->deleteLater();
            m_loader = nullptr;
            beginReset();
            setStore(std::move(rows));
            endReset();
            noteReading();
        },
        [this](const QString& message) {
            m_loader->deleteLater();
            m_loader = nullptr;
            setReadProblem(ReadProblem::RowsMissing, message);
            noteReading();
        });
    // The empty store with the probed columns lets open add the fields now; the rows replace it in
    // the callback above.
    return std::make_unique<ColumnStore>(columns);
}

void SqlQuery::closeData() {
    // Its thread stops the statement and ends on its own.
    delete m_loader;
    m_loader = nullptr;
    // m_pages points into the store handed to setStore, so it is cleared before setStore(nullptr)
    // drops that store.
    m_pages = nullptr;
    m_selection = {};
    m_shownSelection = {};
    setStore(nullptr);
    setReadProblem(ReadProblem::None);
    noteReading();
}

void SqlQuery::setReadProblem(ReadProblem problem, const QString& message) {
    if (problem == m_readProblem) {
        return;
    }
    // readFailed is emitted only when leaving None. A change from RowsMissing to NotSelected emits
    // readProblemChanged alone.
    const bool first = m_readProblem == ReadProblem::None;
    m_readProblem = problem;
    if (problem != ReadProblem::None && first) {
        emit readFailed(message);
    }
    emit readProblemChanged();
}

bool SqlQuery::selecting() const {
    return m_pages && m_pages->selecting();
}

int SqlQuery::countedRows() const {
    if (!m_pages) {
        // Out of grid mode the count is the record count when active. In grid mode it is -1 until
        // the store has counted its rows.
        return active() ? recordCount() : 0;
    }
    return m_pages->counted() ? m_pages->rowCount() : -1;
}

void SqlQuery::noteReading() {
    const bool selectingNow = selecting();
    const int countNow = countedRows();
    const bool loadingNow = loadingRows();
    if (selectingNow == m_toldSelecting && countNow == m_toldCount && loadingNow == m_toldLoading) {
        return;
    }
    m_toldSelecting = selectingNow;
    m_toldLoading = loadingNow;
    m_toldCount = countNow;
    emit readingChanged();
}

void SqlQuery::watchReading(QObject* context, std::function<void(const QString&)> failed,
                            std::function<void()> problemChanged,
                            std::function<void()> readingChanged) {
    connect(this, &SqlQuery::readFailed, context, std::move(failed));
    connect(this, &SqlQuery::readProblemChanged, context, std::move(problemChanged));
    connect(this, &SqlQuery::readingChanged, context, std::move(readingChanged));
}

void SqlQuery::stopReading() {
    // When the store dropped a select still running, the asked selection reverts to the one shown,
    // so it can be asked for again.
    if (m_pages && m_pages->stopReading()) {
        m_selection = m_shownSelection;
    }
    noteReading();
}

void SqlQuery::resumeReading() {
    if (m_pages) {
        m_pages->resumeReading();
    }
    noteReading();
}

void SqlQuery::setRowsOnScreen(int rows) {
    m_rowsOnScreen = rows;
    // Zero or less leaves the store's own firstRows. The store applies the value from its next
    // select on.
    if (m_pages && rows > 0) {
        m_pages->setFirstRows(rows);
    }
}

void SqlQuery::retryReading() {
    // Retried only while a problem is recorded.
    if (m_pages && m_readProblem != ReadProblem::None) {
        m_pages->retryFailed();
    }
}

bool SqlQuery::readingInBackground() const {
    return m_loader || (m_pages && m_pages->readingInBackground());
}

void SqlQuery::takeCountedRows() {
    // A view keeps a little for each row it is told of: told of millions at once it would hold
    // the user-interface thread for longer than a keystroke may wait.
    constexpr int kRowsAtOnce = 1 << 18;
    // While takeStoreRows returns true, this call is posted again on a zero timer, so the event
    // loop handles input between chunks of 262,144 rows.
    if (takeStoreRows(kRowsAtOnce)) {
        QTimer::singleShot(0, this, &SqlQuery::takeCountedRows);
    }
}

void SqlQuery::select(const SqlSelection& selection) {
    // Ignored out of grid mode, and for a selection equal to the latest one asked for, even while
    // its first page is still being read.
    if (!m_pages || selection == m_selection) {
        return;
    }
    m_selection = selection;
    m_pages->select(selection);
    noteReading();
}

void SqlReadQuery::openData() {
    // Unlike SqlQuery, there are no pages, no loader and no read problems: any failure surfaces as
    // the exception from open.
    std::unique_ptr<ColumnStore> rows = readWholeResult(connectionName(), statement());
    clearFields();
    for (int i = 0; i < rows->columnCount(); ++i) {
        addField(rows->column(i).name, rows->column(i).type, 0, rows->column(i).scale);
    }
    setStore(std::move(rows));
}

}  // namespace platform
