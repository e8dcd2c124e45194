#include <sys/resource.h>

#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QSet>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QTest>

#include "platform/data/SearchIndexes.h"
#include "support/TestDatabases.h"

namespace {

// The largest peak resident size of the children waited for so far, in bytes.
qint64 childrenPeakBytes() {
    rusage usage{};
    getrusage(RUSAGE_CHILDREN, &usage);
    return qint64(usage.ru_maxrss) * 1024;
}

// Runs make_sample_db to its end; its output goes to the test's when it fails.
bool makeSample(const QString& file, int rows) {
    QProcess program;
    program.setProcessChannelMode(QProcess::MergedChannels);
    program.start(
        qEnvironmentVariable("VANTREL_BIN_DIR") + QStringLiteral("/make_sample_db"),
        {QStringLiteral("--rows"), QString::number(rows), QStringLiteral("--sqlite"), file});
    const bool ended = program.waitForFinished(-1);
    if (!ended || program.exitStatus() != QProcess::NormalExit || program.exitCode() != 0) {
        qWarning("%s\n%s", qPrintable(program.errorString()), program.readAll().constData());
        return false;
    }
    return true;
}

// Runs a tool of the build to its end, giving its exit code (-1 when it did not end normally) and
// what it wrote.
int runTool(const QString& name, const QStringList& arguments, QString& output) {
    QProcess program;
    program.setProcessChannelMode(QProcess::MergedChannels);
    program.start(qEnvironmentVariable("VANTREL_BIN_DIR") + QLatin1Char('/') + name, arguments);
    const bool ended = program.waitForFinished(-1);
    output = QString::fromUtf8(program.readAll());
    return ended && program.exitStatus() == QProcess::NormalExit ? program.exitCode() : -1;
}

// The search indexes the database holds, each with whether it is valid.
QMap<QString, bool> searchIndexesHeld(const QString& connection) {
    QSqlQuery query = testing_support::runSql(
        QStringLiteral("SELECT c.relname, i.indisvalid FROM pg_index i JOIN pg_class c ON c.oid = "
                       "i.indexrelid WHERE c.relname LIKE 'pesquisa\\_%'"),
        connection);
    QMap<QString, bool> held;
    while (query.next()) {
        held.insert(query.value(0).toString(), query.value(1).toBool());
    }
    return held;
}

// The body of the fold function the database holds; empty without one.
QString foldHeld(const QString& connection) {
    QSqlQuery query = testing_support::runSql(
        QStringLiteral("SELECT prosrc FROM pg_proc WHERE proname = '%1'")
            .arg(platform::searchFoldFunction()),
        connection);
    return query.next() ? query.value(0).toString() : QString();
}

}  // namespace

// The sample company database builder, run as a user runs it.
class TestMakeSampleDb : public QObject {
    Q_OBJECT

private slots:
    // Built again over a sample, the builder takes the memory of a fresh build: the old file's
    // pages once went into the journal held in memory, as much again as the file.
    void memoryOverAnExistingFileIsAFreshBuilds() {
#ifdef VANTREL_CHECKED_BUILD
        QSKIP("Under the sanitizers a process's peak memory is mostly theirs.");
#endif
        QTemporaryDir folder;
        const QString file = folder.filePath(QStringLiteral("amostra.db"));
        constexpr int kRows = 30000;
        QVERIFY(makeSample(file, kRows));
        const qint64 fresh = childrenPeakBytes();
        const qint64 oldFile = QFileInfo(file).size();
        QVERIFY(makeSample(file, kRows));
        // The children's peak: the larger of both builds.
        const qint64 growth = childrenPeakBytes() - fresh;
        QVERIFY2(growth < oldFile / 2,
                 qPrintable(QStringLiteral("%1 MB more than a fresh build's %2 MB, over a file of "
                                           "%3 MB")
                                .arg(growth / 1e6, 0, 'f', 1)
                                .arg(fresh / 1e6, 0, 'f', 1)
                                .arg(oldFile / 1e6, 0, 'f', 1)));
    }

    // The sample built with the search indexes holds every one of them, valid, with the fold of
    // this build; the tool prints without touching, removes them and makes them again, and
    // refuses to build over a fold of another version.
    void searchIndexesAreMadeAndRemoved() {
        if (!testing_support::testPostgresGiven()) {
            QSKIP(testing_support::kNoTestPostgres);
        }
        const QString connection = QStringLiteral("indexes_pg");
        const QString error = testing_support::openTestPostgres(connection);
        QVERIFY2(error.isEmpty(), qPrintable(error));
        QString server = qEnvironmentVariable("VANTREL_TEST_POSTGRES");
        server.replace(QRegularExpression(QStringLiteral("dbname=\\S+")),
                       QStringLiteral("dbname=") +
                           QSqlDatabase::database(connection).databaseName());
        QSet<QString> all;
        for (const platform::SearchIndex& index : platform::searchIndexes()) {
            all.insert(index.name);
        }
        const auto allValid = [&] {
            const QMap<QString, bool> held = searchIndexesHeld(connection);
            const QList<QString> names = held.keys();
            return QSet<QString>(names.cbegin(), names.cend()) == all &&
                   !held.values().contains(false) &&
                   foldHeld(connection) == platform::searchFoldBody();
        };
        QString output;
        QCOMPARE(runTool(QStringLiteral("make_sample_db"),
                         {QStringLiteral("--rows"), QStringLiteral("200"), QStringLiteral("--postgres"),
                          server, QStringLiteral("--indices-de-pesquisa")},
                         output),
                 0);
        QVERIFY2(allValid(), qPrintable(output));

        QCOMPARE(runTool(QStringLiteral("make_search_indexes"),
                         {QStringLiteral("--remover"), QStringLiteral("--postgres"), server}, output),
                 0);
        QCOMPARE(output.count(QStringLiteral("DROP INDEX CONCURRENTLY IF EXISTS")), all.size());
        QVERIFY(allValid());
        QCOMPARE(runTool(QStringLiteral("make_search_indexes"),
                         {QStringLiteral("--remover"), QStringLiteral("--aplicar"),
                          QStringLiteral("--postgres"), server},
                         output),
                 0);
        QVERIFY2(searchIndexesHeld(connection).isEmpty(), qPrintable(output));
        QVERIFY(foldHeld(connection).isEmpty());

        QCOMPARE(runTool(QStringLiteral("make_search_indexes"),
                         {QStringLiteral("--postgres"), server}, output),
                 0);
        QCOMPARE(output.count(QStringLiteral("CREATE INDEX CONCURRENTLY IF NOT EXISTS")), all.size());
        QVERIFY(searchIndexesHeld(connection).isEmpty());
        // Twice: the second finds everything there.
        for (int run = 0; run < 2; ++run) {
            QCOMPARE(runTool(QStringLiteral("make_search_indexes"),
                             {QStringLiteral("--aplicar"), QStringLiteral("--postgres"), server},
                             output),
                     0);
            QVERIFY2(allValid(), qPrintable(output));
        }

        testing_support::runSql(
            QStringLiteral("CREATE OR REPLACE FUNCTION %1(text) RETURNS text LANGUAGE sql "
                           "IMMUTABLE AS 'SELECT lower($1)'")
                .arg(platform::searchFoldFunction()),
            connection);
        QVERIFY(runTool(QStringLiteral("make_search_indexes"),
                        {QStringLiteral("--aplicar"), QStringLiteral("--postgres"), server},
                        output) != 0);
        QVERIFY2(output.contains(QStringLiteral("--remover")), qPrintable(output));
        QCOMPARE(runTool(QStringLiteral("make_search_indexes"),
                         {QStringLiteral("--remover"), QStringLiteral("--aplicar"),
                          QStringLiteral("--postgres"), server},
                         output),
                 0);
        QVERIFY(searchIndexesHeld(connection).isEmpty());
        testing_support::closeConnections({connection});
    }
};

QTEST_GUILESS_MAIN(TestMakeSampleDb)
#include "test_make_sample_db.moc"
