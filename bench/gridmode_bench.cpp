// Grid-mode benchmark: how long is the user-interface thread held while a grid over a large SQLite
// table in grid mode opens, counts, jumps to the last row, filters and sorts, and how much memory
// does the program hold? The goal is at most 50 ms held at a time, and memory that does not grow
// with the table.
//
// Usage: bench_gridmode [--rows N] [--file PATH]
// Builds the table in PATH (default gridmode-N.db in the working folder) when it is not there
// yet, with N rows (default 1 000 000): id, a name and a city. The longest hold is the longest
// gap between ticks of a 1 ms timer on the user-interface thread during each step; resident
// memory is the process's after each step.

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QHeaderView>
#include <QKeyEvent>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QTableView>
#include <QTimer>
#include <cstdio>
#include <functional>

#include "platform/data/DataSet.h"
#include "platform/data/SqlQuery.h"
#include "platform/ui/Grid.h"

namespace {

const QString kConnection = QStringLiteral("bench");

double residentMiB() {
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly)) {
        return 0;
    }
    for (const QByteArray& line : status.readAll().split('\n')) {
        if (line.startsWith("VmRSS:")) {
            return line.mid(6).trimmed().split(' ').value(0).toDouble() / 1024;
        }
    }
    return 0;
}

bool buildTable(const QString& file, qint64 rows) {
    QSqlQuery query(QSqlDatabase::database(kConnection));
    const QStringList statements{
        QStringLiteral("PRAGMA journal_mode = OFF"),
        QStringLiteral("CREATE TABLE IF NOT EXISTS empresa (id INTEGER PRIMARY KEY, nome TEXT, "
                       "cidade TEXT)"),
        QStringLiteral("INSERT INTO empresa WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + "
                       "1 FROM n WHERE i < %1) SELECT i, 'Empresa ' || i, 'Cidade ' || (i % "
                       "5000) FROM n")
            .arg(rows)};
    std::printf("building %s with %lld rows...\n", qPrintable(file), rows);
    for (const QString& sql : statements) {
        if (!query.exec(sql)) {
            std::printf("%s\n", qPrintable(query.lastError().text()));
            return false;
        }
    }
    return true;
}

// The longest the event loop was held while `step` ran and until `done` holds.
class HoldMeter {
public:
    HoldMeter() {
        m_ticks.setInterval(1);
        QObject::connect(&m_ticks, &QTimer::timeout,
                         [this] { m_longest = std::max(m_longest, m_sinceTick.restart()); });
    }

    void measure(const char* name, const std::function<void()>& step,
                 const std::function<bool()>& done) {
        QElapsedTimer total;
        total.start();
        m_longest = 0;
        m_sinceTick.start();
        m_ticks.start();
        QElapsedTimer call;
        call.start();
        step();
        m_longest = std::max(m_longest, call.elapsed());
        while (!done() && total.elapsed() < 600000) {
            QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        }
        m_ticks.stop();
        std::printf("%-34s held at most %5lld ms, done after %7lld ms, resident %7.1f MiB\n", name,
                    m_longest, total.elapsed(), residentMiB());
    }

private:
    QTimer m_ticks;
    QElapsedTimer m_sinceTick;
    qint64 m_longest = 0;
};

}  // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    QApplication app(argc, argv);
    qint64 rows = 1000000;
    QString file;
    const QStringList arguments = app.arguments();
    for (int i = 1; i + 1 < arguments.size(); i += 2) {
        if (arguments[i] == QLatin1String("--rows")) {
            rows = arguments[i + 1].toLongLong();
        } else if (arguments[i] == QLatin1String("--file")) {
            file = arguments[i + 1];
        }
    }
    if (file.isEmpty()) {
        file = QStringLiteral("gridmode-%1.db").arg(rows);
    }
    const bool exists = QFile::exists(file);
    QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), kConnection);
    db.setDatabaseName(file);
    if (!db.open() || (!exists && !buildTable(file, rows))) {
        return 1;
    }
    std::printf("%lld rows, resident at start %.1f MiB\n", rows, residentMiB());

    platform::SqlQuery query;
    query.setConnectionName(kConnection);
    query.setSql(QStringLiteral("SELECT id, nome, cidade FROM empresa"));
    query.setKeyField(QStringLiteral("id"));
    query.setGridMode(true);
    platform::DataSource source;
    source.setDataSet(&query);
    platform::Grid grid;
    grid.view()->setDataSource(&source);
    grid.view()->addColumn({QStringLiteral("Nº"), QStringLiteral("id")});
    grid.view()->addColumn({QStringLiteral("Nome"), QStringLiteral("nome"), Qt::AlignLeft, 150});
    grid.view()->addColumn({QStringLiteral("Cidade"), QStringLiteral("cidade")});
    grid.resize(500, 400);
    grid.show();
    QTableView* site = grid.site();
    QAbstractItemModel* shown = site->model();
    const auto press = [site](Qt::Key key, Qt::KeyboardModifiers modifiers) {
        QKeyEvent event(QEvent::KeyPress, key, modifiers);
        QApplication::sendEvent(site, &event);
    };
    const auto lastRowShown = [shown] {
        const int last = shown->rowCount() - 1;
        return last >= 0 && !shown->index(last, 1).data().isNull();
    };
    int resets = 0;
    QObject::connect(shown, &QAbstractItemModel::modelReset, [&resets] { ++resets; });

    HoldMeter meter;
    meter.measure(
        "open, first page", [&] { query.open(); }, [] { return true; });
    meter.measure(
        "count for the scroll bar", [] {}, [&] { return shown->rowCount() >= rows; });
    meter.measure(
        "Ctrl+End, last row shown", [&] { press(Qt::Key_End, Qt::ControlModifier); }, lastRowShown);
    meter.measure(
        "Ctrl+Home", [&] { press(Qt::Key_Home, Qt::ControlModifier); },
        [&] { return !shown->index(0, 1).data().isNull(); });
    int wanted = resets + 1;
    meter.measure(
        "filter typed 7, 77, 777 (superseded)",
        [&] {
            for (const char* typed : {"7", "77", "777"}) {
                grid.view()->filter()->setColumnFilter(1, QString::fromLatin1(typed));
                QCoreApplication::processEvents();
            }
        },
        [&] { return resets >= wanted; });
    meter.measure(
        "filtered count", [] {}, [&] { return !query.canFetchMore(); });
    meter.measure(
        "filtered Ctrl+End, last row shown", [&] { press(Qt::Key_End, Qt::ControlModifier); },
        lastRowShown);
    wanted = resets + 1;
    meter.measure(
        "filter removed, sort by city",
        [&] {
            grid.view()->filter()->clearFilters();
            grid.view()->filter()->sort(2, Qt::DescendingOrder);
        },
        [&] { return resets >= wanted; });
    meter.measure(
        "sorted count", [] {}, [&] { return shown->rowCount() >= rows; });
    meter.measure(
        "sorted Ctrl+End, last row shown", [&] { press(Qt::Key_End, Qt::ControlModifier); },
        lastRowShown);
    query.close();
    return 0;
}
