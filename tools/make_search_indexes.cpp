// Prints, and with --aplicar runs, what creates the search indexes of a PostgreSQL company
// database (platform/data/SearchIndexes.h); --remover does the same for what removes them.
//   make_search_indexes [--aplicar] [--remover] --postgres "host=… port=… user=… dbname=…"
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QSqlDatabase>
#include <QStringList>
#include <cstdio>

#include "platform/core/Exception.h"
#include "platform/data/CompanyDatabase.h"
#include "platform/data/SearchIndexes.h"

namespace {

// Prints the prefixed message on stderr and returns 1, which main returns as its exit status.
int fail(const QString& message) {
    std::fprintf(stderr, "make_search_indexes: %s\n", qPrintable(message));
    return 1;
}

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const QString usage = QStringLiteral(
        "uso: make_search_indexes [--aplicar] [--remover] --postgres \"host=… port=… user=… "
        "dbname=… [password=…]\"");
    QString postgres;
    bool apply = false;
    bool remove = false;
    const QStringList args = app.arguments().mid(1);
    // Accepts only --aplicar, --remover and --postgres followed by a value; anything else,
    // including --postgres as the last argument, prints the usage text.
    for (qsizetype i = 0; i < args.size(); ++i) {
        const QString& arg = args.at(i);
        if (arg == QLatin1String("--aplicar")) {
            apply = true;
        } else if (arg == QLatin1String("--remover")) {
            remove = true;
        } else if (arg == QLatin1String("--postgres") && i + 1 < args.size()) {
            postgres = args.at(++i);
        } else {
            return fail(usage);
        }
    }
    if (postgres.isEmpty()) {
        return fail(usage);
    }

    try {
        // Connects under the name "indices"; a failure surfaces as platform::Exception in the
        // catch below.
        QSqlDatabase db = platform::openCompanyDatabase(QStringLiteral("indices"),
                                                        platform::postgresSettings(postgres));
        const QVector<platform::SearchIndexStatement> statements =
            remove ? platform::searchIndexRemoval() : platform::searchIndexCreation(db);
        // Without --aplicar nothing runs: each statement is printed with its description as a "--"
        // comment and a closing ";", which turns the output into an SQL script.
        if (!apply) {
            for (const platform::SearchIndexStatement& statement : statements) {
                std::fprintf(stdout, "-- %s\n%s;\n", qPrintable(statement.description),
                             qPrintable(statement.sql));
            }
            std::fprintf(stdout, "-- %lld comandos; rode com --aplicar para executá-los.\n",
                         qint64(statements.size()));
            return 0;
        }
        QElapsedTimer total;
        total.start();
        QElapsedTimer clock;
        // Index of the statement whose line is still open, or −1 before the first one, when there
        // is no time to print.
        int running = -1;
        const auto finishLine = [&] {
            if (running >= 0) {
                std::fprintf(stdout, " %.1f s\n", clock.elapsed() / 1000.0);
            }
        };
        platform::runSearchIndexStatements(
            db, statements, [&](int number, const platform::SearchIndexStatement& statement) {
                // The callback closes the previous statement's line with its elapsed time and
                // opens the next one, so each time covers the span until the following callback or
                // the end of the run.
                finishLine();
                running = number;
                clock.start();
                std::fprintf(stdout, "[%d/%lld] %s %s…", number + 1, qint64(statements.size()),
                             remove ? "removendo" : "criando", qPrintable(statement.description));
                std::fflush(stdout);
            });
        // Closes the last statement's line, which no later callback would close.
        finishLine();
        std::fprintf(stdout, "%lld comandos em %.1f s\n", qint64(statements.size()),
                     total.elapsed() / 1000.0);
    } catch (const platform::Exception& error) {
        // Ends any open progress line so the error is printed on a line of its own.
        std::fprintf(stdout, "\n");
        return fail(error.message());
    }
    return 0;
}
