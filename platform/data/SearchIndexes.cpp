#include "platform/data/SearchIndexes.h"

#include <QSet>
#include <QSqlError>
#include <QSqlQuery>
#include <QStringList>
#include <algorithm>

#include "platform/core/Exception.h"
#include "platform/data/DatabaseFailure.h"

namespace platform {

namespace {

// The searches over the tables that grow with the company's work (forms/search's catalogue):
// the column a search starts in, and the other texts of the table it shows that people type
// into. Flags and two-letter states are left out, as no typed text of three letters narrows
// them; so are dates and amounts, which the server shows through to_char, no index expression,
// and the names a search joins from the customers' or suppliers' table, indexed there.
const struct {
    const char* table;
    QStringList columns;
} kColumns[] = {
    {"clientes",
     {"nome_cli", "fant_cli", "cidade_cli", "bairro_cli", "end_cli", "email", "cpf_cli",
      "cgc_cli"}},
    {"forneced",
     {"nome_for", "cidade_for", "bairro_for", "end_for", "email", "cpf_for", "cgc_for"}},
    {"item", {"descricao", "descnum", "cod_ncm"}},
    {"sinf", {"codigo_nf", "placa_nf"}},
    {"sinfent2", {"numero_nf"}},
    {"sinfes", {"no_nfes", "protocolo"}},
    {"sicrtc", {"serie_crt", "nat_carga"}},
    {"cobranca", {"nosso_nume", "num_dup"}},
};

// Values of a folded column the server samples for its statistics: ten times its usual.
constexpr int kFoldStatistics = 1000;

}  // namespace

const QVector<SearchIndex>& searchIndexes() {
    static const QVector<SearchIndex> indexes = [] {
        QVector<SearchIndex> made;
        for (const auto& table : kColumns) {
            for (const QString& column : table.columns) {
                const QString name = QLatin1String(table.table);
                made.push_back({name, column, QStringLiteral("pesquisa_%1_%2").arg(name, column)});
            }
        }
        return made;
    }();
    return indexes;
}

QString searchFoldFunction() {
    return QStringLiteral("vantrel_dobra_pesquisa");
}

QString searchFoldedColumn(const QString& column) {
    return QStringLiteral("%1(%2)").arg(searchFoldFunction(), column);
}

QVector<SearchIndexStatement> searchIndexCreation(const QSqlDatabase& db) {
    QVector<SearchIndexStatement> statements{
        {QStringLiteral("extensão pg_trgm"),
         QStringLiteral("CREATE EXTENSION IF NOT EXISTS pg_trgm")},
        // Its cost tells the planner to test a row read in the key's order against the exact
        // match first, which turns most rows down for less than the fold costs.
        {QStringLiteral("função %1").arg(searchFoldFunction()),
         QStringLiteral("CREATE OR REPLACE FUNCTION %1(text) RETURNS text LANGUAGE plpgsql "
                        "IMMUTABLE PARALLEL SAFE COST 10 AS $vantrel$%2$vantrel$")
             .arg(searchFoldFunction(), searchFoldBody())}};
    // The columns the database holds, when it can be asked.
    QSet<QString> present;
    bool asked = false;
    if (db.isOpen()) {
        QSqlQuery query(db);
        asked = query.exec(QStringLiteral(
            "SELECT lower(table_name) || '.' || lower(column_name) FROM information_schema.columns "
            "WHERE table_schema = current_schema()"));
        while (asked && query.next()) {
            present.insert(query.value(0).toString());
        }
    }
    QStringList indexedTables;
    for (const SearchIndex& index : searchIndexes()) {
        if (asked && !present.contains(index.table + QLatin1Char('.') + index.column)) {
            continue;
        }
        statements.push_back(
            {QStringLiteral("índice %1 (%2.%3)").arg(index.name, index.table, index.column),
             QStringLiteral("CREATE INDEX CONCURRENTLY IF NOT EXISTS %1 ON %2 USING gin "
                            "(%3 gin_trgm_ops)")
                 .arg(index.name, index.table,
                      searchFoldedColumn(index.column + QStringLiteral("::text")))});
        // The planner weighs reading the index against reading the key's order by how many rows
        // it expects a typed text to find. With the server's usual sample every text under about
        // 1 % of the rows counts as rare, and a search for one that a few thousand rows of ten
        // million hold would fetch and sort them all before its first page.
        statements.push_back({QStringLiteral("estatísticas do índice %1").arg(index.name),
                              QStringLiteral("ALTER INDEX %1 ALTER COLUMN 1 SET STATISTICS %2")
                                  .arg(index.name)
                                  .arg(kFoldStatistics)});
        if (!indexedTables.contains(index.table)) {
            indexedTables << index.table;
        }
    }
    for (const QString& table : indexedTables) {
        statements.push_back({QStringLiteral("estatísticas da tabela %1").arg(table),
                              QStringLiteral("ANALYZE %1").arg(table)});
    }
    return statements;
}

QVector<SearchIndexStatement> searchIndexRemoval() {
    QVector<SearchIndexStatement> statements;
    for (const SearchIndex& index : searchIndexes()) {
        statements.push_back(
            {QStringLiteral("índice %1").arg(index.name),
             QStringLiteral("DROP INDEX CONCURRENTLY IF EXISTS %1").arg(index.name)});
    }
    statements.push_back(
        {QStringLiteral("função %1").arg(searchFoldFunction()),
         QStringLiteral("DROP FUNCTION IF EXISTS %1(text)").arg(searchFoldFunction())});
    return statements;
}

void runSearchIndexStatements(
    QSqlDatabase& db, const QVector<SearchIndexStatement>& statements,
    const std::function<void(int, const SearchIndexStatement&)>& progress) {
    const auto failed = [&](const QSqlQuery& query) {
        return DatabaseError(databaseMessage(db, query.lastError()));
    };
    // Replacing the function under indexes made with another body would leave them wrong.
    {
        QSqlQuery query(db);
        query.prepare(QStringLiteral(
            "SELECT prosrc FROM pg_proc WHERE proname = ? AND pg_function_is_visible(oid)"));
        query.addBindValue(searchFoldFunction());
        if (!query.exec()) {
            throw failed(query);
        }
        const bool creates = std::any_of(statements.cbegin(), statements.cend(), [](const auto& s) {
            return s.sql.startsWith(QLatin1String("CREATE OR REPLACE FUNCTION"));
        });
        if (creates && query.next() && query.value(0).toString() != searchFoldBody()) {
            throw DatabaseError(
                QStringLiteral(
                    "O banco tem a função %1 de outra versão do programa: remova os índices de "
                    "pesquisa (--remover) antes de criá-los de novo.")
                    .arg(searchFoldFunction()));
        }
    }
    for (int number = 0; number < statements.size(); ++number) {
        const SearchIndexStatement& statement = statements.at(number);
        if (progress) {
            progress(number, statement);
        }
        QSqlQuery query(db);
        if (query.exec(statement.sql)) {
            continue;
        }
        const DatabaseError error = failed(query);
        // A concurrent build that failed leaves an invalid index, which IF NOT EXISTS would keep.
        for (const SearchIndex& index : searchIndexes()) {
            if (statement.sql.contains(QStringLiteral(" %1 ON ").arg(index.name))) {
                QSqlQuery drop(db);
                drop.exec(QStringLiteral("DROP INDEX CONCURRENTLY IF EXISTS %1").arg(index.name));
            }
        }
        throw error;
    }
}

}  // namespace platform
