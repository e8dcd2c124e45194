#include "platform/data/SqlQuery.h"

#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>

#include "platform/core/Exception.h"
#include "platform/data/ColumnStore.h"
#include "platform/data/SqlPageStore.h"

namespace platform {
namespace {

std::unique_ptr<RowStore> readWholeResult(const QString& connectionName, const QString& sql) {
    const QSqlDatabase db = QSqlDatabase::database(connectionName, false);
    if (!db.isOpen()) {
        throw DatabaseError(QStringLiteral("Connection '%1' is not open").arg(connectionName));
    }
    QSqlQuery query(db);
    query.setForwardOnly(true);
    if (!query.exec(sql)) {
        throw DatabaseError(query.lastError().text());
    }
    auto rows = std::make_unique<ColumnStore>(resultColumns(query));
    rows->appendRows(query);
    return rows;
}

}  // namespace

SqlQuery::SqlQuery(QObject* parent) : DataSet(parent) {}

void SqlQuery::openData() {
    std::unique_ptr<RowStore> rows = m_gridMode
                                         ? std::make_unique<SqlPageStore>(m_connectionName, m_sql)
                                         : readWholeResult(m_connectionName, m_sql);
    clearFields();
    for (int i = 0; i < rows->columnCount(); ++i) {
        addField(rows->column(i).name, rows->column(i).type);
    }
    setStore(std::move(rows));
}

void SqlQuery::closeData() {
    setStore(nullptr);
}

}  // namespace platform
