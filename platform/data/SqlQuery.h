#pragma once

#include <QString>
#include <QStringList>

#include "platform/data/DataSet.h"
#include "platform/data/DatabaseRows.h"
#include "platform/data/SqlSelection.h"

namespace platform {

class SqlLoader;
class SqlPageStore;

// A statement's result as a read-only dataset, run on a named Qt SQL connection that the caller
// opens. Its fields are the result's columns. The text, its values and the connection take effect
// at the next open.
class SqlDataSet : public DataSet {
    Q_OBJECT

public:
    using DataSet::DataSet;

    const QString& connectionName() const { return m_connectionName; }
    void setConnectionName(const QString& name) { m_connectionName = name; }
    const QString& sql() const { return m_sql; }
    void setSql(const QString& sql) { m_sql = sql; }
    // The values of the text's positional placeholders ("?"), in order.
    const QVariantList& parameters() const { return m_parameters; }
    void setParameters(const QVariantList& values) { m_parameters = values; }

protected:
    BoundStatement statement() const { return {m_sql, m_parameters}; }

private:
    QString m_connectionName;
    QString m_sql;
    QVariantList m_parameters;
};

// A query's result that a grid shows. In grid mode open reads the first page only and
// further rows are read as they are asked for, a bounded number of pages held; otherwise open
// reads every row into memory. The mode takes effect at the next open. Open throws DatabaseError
// when the connection is not open or the database refuses the text.
//
// In grid mode the pages a view shows, the count of the rows and what select asks for are read
// in the background (SqlPageStore, SqlLoader): the views hear of them as they arrive, on this
// object's thread. The fields always read at once.
//
// Out of grid mode, a query told to load in the background opens with its fields and no rows, and
// reads every row on a thread of its own; the views are reset when they arrive. An in-memory
// SQLite database, which that thread cannot read, is still read at open. Closing the query stops
// the reading.
class SqlQuery final : public SqlDataSet, public DatabaseRows {
    Q_OBJECT

public:
    explicit SqlQuery(QObject* parent = nullptr);

    bool gridMode() const { return m_gridMode; }
    void setGridMode(bool on) override { m_gridMode = on; }
    // Columns together unique and not null in the result, which order the pages of grid mode
    // and let them be read from a neighbour or from the end; none pages by offset.
    const QStringList& keyFields() const { return m_keyFields; }
    void setKeyFields(const QStringList& names) { m_keyFields = names; }
    // For a query only shown, whose rows may come after open; from the next open on.
    bool loadInBackground() const { return m_loadInBackground; }
    void setLoadInBackground(bool on) { m_loadInBackground = on; }

    bool readsInPages() const override { return m_pages != nullptr; }
    // Only in grid mode.
    void select(const SqlSelection& selection) override;
    const SqlSelection& selection() const { return m_selection; }
    void setRowsOnScreen(int rows) override;

    ReadProblem readProblem() const override { return m_readProblem; }
    bool selecting() const override;
    int countedRows() const override;
    bool loadingRows() const override { return m_loader != nullptr; }
    void watchReading(QObject* context, std::function<void(const QString& message)> failed,
                      std::function<void()> problemChanged,
                      std::function<void()> readingChanged) override;
    void stopReading() override;
    void resumeReading() override;
    // A page that failed is otherwise asked for only once something else has been read.
    void retryReading() override;
    // Whether a statement runs or waits in the background, for those who watch it.
    bool readingInBackground() const;

Q_SIGNALS:
    // The first failure in the background since something was last read there, with the
    // message of databaseMessage: a connection that stays broken is reported once, not at each
    // request.
    void readFailed(const QString& message);
    void readProblemChanged();
    // selecting or countedRows changed.
    void readingChanged();

protected:
    void openData() override;
    void closeData() override;

private:
    void takeCountedRows();
    // Whether the loader's clone of the connection reads the same database.
    bool loaderReadsTheDatabase() const;
    std::unique_ptr<RowStore> startLoading();
    void setReadProblem(ReadProblem problem, const QString& message = {});
    // Tells the watchers when what selecting and countedRows say has changed since last told.
    void noteReading();

    bool m_gridMode = false;
    bool m_loadInBackground = false;
    SqlLoader* m_loader = nullptr;  // a child, while every row is read in the background
    QStringList m_keyFields;
    SqlPageStore* m_pages = nullptr;  // the store, in grid mode
    int m_rowsOnScreen = 0;           // none told: the store's own
    SqlSelection m_selection;         // the latest asked for
    SqlSelection m_shownSelection;    // the one whose rows are shown
    ReadProblem m_readProblem = ReadProblem::None;
    bool m_toldSelecting = false;
    bool m_toldLoading = false;
    int m_toldCount = -1;
};

// A query whose whole result is read when it opens, for a provider to copy into an in-memory
// table: it has no grid mode and nothing is read after open. Open throws DatabaseError as
// SqlQuery's does.
class SqlReadQuery final : public SqlDataSet {
    Q_OBJECT

public:
    using SqlDataSet::SqlDataSet;

protected:
    void openData() override;
    void closeData() override { setStore(nullptr); }
};

}  // namespace platform
