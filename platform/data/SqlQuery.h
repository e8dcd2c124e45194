#pragma once

#include <QString>

#include "platform/data/DataSet.h"

namespace platform {

// A query's result as a read-only dataset, run on a named Qt SQL connection that the caller
// opens. Its fields are the result's columns. In grid mode open reads the first page only and
// further rows are read as they are asked for, a bounded number of pages held; otherwise open
// reads every row into memory. The SQL text, the connection and the mode take effect at the next
// open. Open throws DatabaseError when the connection is not open or the database refuses the
// text.
class SqlQuery final : public DataSet {
    Q_OBJECT

public:
    explicit SqlQuery(QObject* parent = nullptr);

    const QString& connectionName() const { return m_connectionName; }
    void setConnectionName(const QString& name) { m_connectionName = name; }
    const QString& sql() const { return m_sql; }
    void setSql(const QString& sql) { m_sql = sql; }
    bool gridMode() const { return m_gridMode; }
    void setGridMode(bool on) { m_gridMode = on; }

protected:
    void openData() override;
    void closeData() override;

private:
    QString m_connectionName;
    QString m_sql;
    bool m_gridMode = false;
};

}  // namespace platform
