// Builds the sample company database in a SQLite file or on a PostgreSQL server.
//   make_sample_db [--rows N] [--seed S] [--until YYYY-MM-DD] (--sqlite FILE | --postgres "host=…
//                  port=… user=… dbname=… [password=…]" [--indices-de-pesquisa])
#include <QCoreApplication>
#include <QDate>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QStringList>
#include <cstdio>

#include "platform/core/Exception.h"
#include "platform/data/CompanyDatabase.h"
#include "platform/data/SearchIndexes.h"
#include "tools/sampledb/SampleDatabase.h"

namespace {

// Prints the message on stderr with the tool's prefix and returns 1, so main can return the call
// directly as its exit status.
int fail(const QString& message) {
    std::fprintf(stderr, "make_sample_db: %s\n", qPrintable(message));
    return 1;
}

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const QString usage = QStringLiteral(
        "usage: make_sample_db [--rows N] [--seed S] [--until YYYY-MM-DD] (--sqlite FILE | "
        "--postgres \"host=… "
        "port=… user=… dbname=… [password=…]\" [--indices-de-pesquisa])");
    // Holds the defaults of sampledb::Options; only --rows, --seed and --until override them.
    sampledb::Options options;
    QString sqliteFile;
    QString postgres;
    bool searchIndexes = false;
    const QStringList args = app.arguments().mid(1);
    for (qsizetype i = 0; i < args.size(); ++i) {
        const QString& arg = args.at(i);
        // The only flag without a value, so it is handled before the check that a value follows.
        if (arg == QLatin1String("--indices-de-pesquisa")) {
            searchIndexes = true;
            continue;
        }
        // Every other flag consumes the next argument as its value, so a flag at the very end
        // fails with the usage text.
        if (i + 1 >= args.size()) {
            return fail(usage);
        }
        const QString value = args.at(++i);
        bool ok = true;
        if (arg == QLatin1String("--rows")) {
            options.rows = value.toLongLong(&ok);
            // Both "abc" and "0" fail here: the value must parse as a number and be above zero.
            ok = ok && options.rows > 0;
        } else if (arg == QLatin1String("--seed")) {
            options.seed = value.toUInt(&ok);
        } else if (arg == QLatin1String("--until")) {
            // An unparsable or impossible day gives an invalid QDate and so fails.
            options.lastDay = QDate::fromString(value, Qt::ISODate);
            ok = options.lastDay.isValid();
        } else if (arg == QLatin1String("--sqlite")) {
            sqliteFile = value;
        } else if (arg == QLatin1String("--postgres")) {
            postgres = value;
        } else {
            ok = false;
        }
        if (!ok) {
            return fail(usage);
        }
    }
    // Exactly one of --sqlite and --postgres must be given, because equal emptiness means neither
    // or both. Search indexes are accepted only with --postgres.
    if (sqliteFile.isEmpty() == postgres.isEmpty() || (searchIndexes && postgres.isEmpty())) {
        return fail(usage);
    }

    QElapsedTimer clock;
    clock.start();
    // The "\r" returns to the start of the line, so each percentage overwrites the previous one on
    // a single console line.
    const auto report = [](int percent) {
        std::fprintf(stdout, "\rbuilding the sample database: %3d %%", percent);
        std::fflush(stdout);
        return true;
    };
    QSqlDatabase db;
    try {
        if (sqliteFile.isEmpty()) {
            // Opens the server connection under the name "sample" and builds into it; search
            // indexes follow only when asked for.
            db = platform::openCompanyDatabase(QStringLiteral("sample"),
                                               platform::postgresSettings(postgres));
            sampledb::build(db, options, report);
            if (searchIndexes) {
                // Time for the tables alone, taken before the indexes, so the final line can
                // subtract it and report the index time separately.
                const double built = clock.elapsed() / 1000.0;
                std::fprintf(stdout, "\n");
                const QVector<platform::SearchIndexStatement> statements =
                    platform::searchIndexCreation(db);
                platform::runSearchIndexStatements(
                    db, statements, [&](int number, const platform::SearchIndexStatement& made) {
                        // The callback numbers from zero, so 1 is added for display. The %-60s
                        // padding blanks the tail of a longer earlier description that would
                        // otherwise stay visible on the reused line.
                        std::fprintf(stdout, "\rsearch indexes: %d/%lld %-60s", number + 1,
                                     qint64(statements.size()), qPrintable(made.description));
                        std::fflush(stdout);
                    });
                std::fprintf(stdout, "\ntables in %.1f s, search indexes in %.1f s",
                             built, clock.elapsed() / 1000.0 - built);
            }
        } else {
            // This branch builds the file without a connection here, so one is opened afterwards
            // to count the rows.
            sampledb::buildSqliteFile(sqliteFile, options, report);
        }
    } catch (const platform::Exception& error) {
        // Ends the open progress line so the error goes onto a line of its own.
        std::fprintf(stdout, "\n");
        return fail(error.message());
    }
    // Taken before the counting queries, so the reported time covers only building.
    const double seconds = clock.elapsed() / 1000.0;
    if (!sqliteFile.isEmpty()) {
        // Reuses the connection name "sample"; in the server branch db is already open from the
        // build.
        db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("sample"));
        db.setDatabaseName(sqliteFile);
        if (!db.open()) {
            return fail(db.lastError().text());
        }
    }

    qint64 total = 0;
    const QStringList tables = sampledb::tableNames();
    std::fprintf(stdout, "\n");
    // Counts every table named by sampledb::tableNames(), prints one padded row per table and
    // keeps a running total.
    for (const QString& table : tables) {
        QSqlQuery count(db);
        // A failed query and a result with no row both end the run with the driver's error text.
        if (!count.exec(QStringLiteral("SELECT COUNT(*) FROM ") + table) || !count.next()) {
            return fail(count.lastError().text());
        }
        total += count.value(0).toLongLong();
        std::fprintf(stdout, "  %-26s %12lld\n", qPrintable(table), count.value(0).toLongLong());
    }
    std::fprintf(stdout, "%lld tables, %lld rows, seed %u, in %.1f s", qint64(tables.size()), total,
                 options.seed, seconds);
    if (!sqliteFile.isEmpty()) {
        // File size in megabytes of 10^6 bytes, read after the build has finished.
        std::fprintf(stdout, ", %s: %.1f MB", qPrintable(sqliteFile),
                     QFileInfo(sqliteFile).size() / 1e6);
    }
    std::fprintf(stdout, "\n");
    return 0;
}
