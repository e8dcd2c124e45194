// Builds the sample company database in a SQLite file or on a PostgreSQL server.
//   make_sample_db [--rows N] [--seed S] [--until YYYY-MM-DD] (--sqlite FILE | --postgres "host=…
//                  port=… user=… dbname=… [password=…]")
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
#include "tools/sampledb/SampleDatabase.h"

namespace {

int fail(const QString& message) {
    std::fprintf(stderr, "make_sample_db: %s\n", qPrintable(message));
    return 1;
}

void setConnection(QSqlDatabase& db, const QString& details) {
    for (const QString& setting : details.split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
        const QString name = setting.section(QLatin1Char('='), 0, 0);
        const QString value = setting.section(QLatin1Char('='), 1);
        if (name == QLatin1String("host")) {
            db.setHostName(value);
        } else if (name == QLatin1String("port")) {
            db.setPort(value.toInt());
        } else if (name == QLatin1String("user")) {
            db.setUserName(value);
        } else if (name == QLatin1String("dbname")) {
            db.setDatabaseName(value);
        } else if (name == QLatin1String("password")) {
            db.setPassword(value);
        }
    }
}

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const QString usage = QStringLiteral(
        "usage: make_sample_db [--rows N] [--seed S] [--until YYYY-MM-DD] (--sqlite FILE | "
        "--postgres \"host=… "
        "port=… user=… dbname=… [password=…]\")");
    sampledb::Options options;
    QString sqliteFile;
    QString postgres;
    const QStringList args = app.arguments().mid(1);
    for (qsizetype i = 0; i < args.size(); ++i) {
        const QString& arg = args.at(i);
        if (i + 1 >= args.size()) {
            return fail(usage);
        }
        const QString value = args.at(++i);
        bool ok = true;
        if (arg == QLatin1String("--rows")) {
            options.rows = value.toLongLong(&ok);
            ok = ok && options.rows > 0;
        } else if (arg == QLatin1String("--seed")) {
            options.seed = value.toUInt(&ok);
        } else if (arg == QLatin1String("--until")) {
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
    if (sqliteFile.isEmpty() == postgres.isEmpty()) {
        return fail(usage);
    }

    QSqlDatabase db = QSqlDatabase::addDatabase(sqliteFile.isEmpty() ? QStringLiteral("QPSQL")
                                                                     : QStringLiteral("QSQLITE"));
    if (sqliteFile.isEmpty()) {
        setConnection(db, postgres);
    } else {
        db.setDatabaseName(sqliteFile);
    }
    if (!db.open()) {
        return fail(db.lastError().text());
    }

    QElapsedTimer clock;
    clock.start();
    try {
        sampledb::build(db, options, [](int percent) {
            std::fprintf(stdout, "\rbuilding the sample database: %3d %%", percent);
            std::fflush(stdout);
            return true;
        });
    } catch (const platform::Exception& error) {
        std::fprintf(stdout, "\n");
        return fail(error.message());
    }
    const double seconds = clock.elapsed() / 1000.0;

    qint64 total = 0;
    const QStringList tables = sampledb::tableNames();
    std::fprintf(stdout, "\n");
    for (const QString& table : tables) {
        QSqlQuery count(db);
        if (!count.exec(QStringLiteral("SELECT COUNT(*) FROM ") + table) || !count.next()) {
            return fail(count.lastError().text());
        }
        total += count.value(0).toLongLong();
        std::fprintf(stdout, "  %-26s %12lld\n", qPrintable(table), count.value(0).toLongLong());
    }
    std::fprintf(stdout, "%lld tables, %lld rows, seed %u, in %.1f s", qint64(tables.size()), total,
                 options.seed, seconds);
    if (!sqliteFile.isEmpty()) {
        std::fprintf(stdout, ", %s: %.1f MB", qPrintable(sqliteFile),
                     QFileInfo(sqliteFile).size() / 1e6);
    }
    std::fprintf(stdout, "\n");
    return 0;
}
