#include "platform/data/SqlDialect.h"

#include <QSqlDatabase>

#include "platform/data/SqliteSupport.h"

namespace platform {
namespace {

// The matching and the order run in the program, as a function and a collation it registers on
// each connection (SqliteSupport).
class SqliteDialect final : public SqlDialect {
public:
    Condition matchCondition(const QString& column, FieldType type,
                             const QString& typed) const override {
        return {QStringLiteral("vantrel_match(%1, %2, ?)").arg(column).arg(int(type)), {typed}};
    }
    QString textCollation(const QSqlDatabase&) const override {
        return QStringLiteral(" COLLATE vantrel_text");
    }
    bool namesSubqueryColumns() const override { return false; }
};

}  // namespace

const SqlDialect& sqliteDialect() {
    static const SqliteDialect dialect;
    return dialect;
}

}  // namespace platform
