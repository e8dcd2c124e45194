#include "platform/data/SqlSelection.h"

#include <QSqlDriver>

namespace platform {

BoundStatement selectionStatement(const QSqlDatabase& db, const QString& sql,
                                  const QVector<StoreColumn>& columns,
                                  const SqlSelection& selection) {
    Q_UNUSED(db);
    Q_UNUSED(columns);
    BoundStatement statement{QStringLiteral("SELECT * FROM (%1) AS selected").arg(sql), {}};
    QStringList conditions;
    for (auto it = selection.filters.cbegin(); it != selection.filters.cend(); ++it) {
        conditions << QStringLiteral("lower(CAST(%1 AS TEXT)) LIKE ?")
                          .arg(db.driver()->escapeIdentifier(columns.at(it.key()).name,
                                                             QSqlDriver::FieldName));
        statement.values << QStringLiteral("%%1%").arg(it.value().toLower());
    }
    if (!conditions.isEmpty()) {
        statement.sql += QStringLiteral(" WHERE ") + conditions.join(QStringLiteral(" AND "));
    }
    if (selection.sortColumn >= 0) {
        statement.sql += QStringLiteral(" ORDER BY %1 %2")
                             .arg(selection.sortColumn + 1)
                             .arg(selection.sortOrder == Qt::AscendingOrder ? "ASC" : "DESC");
    }
    return statement;
}

void prepareConnection(const QSqlDatabase&) {}

}  // namespace platform
