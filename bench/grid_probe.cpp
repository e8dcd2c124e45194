// The measuring side of the grid benchmark: one measurement of one side (ours or the floor) per
// process, started by bench_grid, which reads the lines it prints:
//   value <name> <number>   a figure
//   note <text>             something the reader of the table must know
// Memory figures are the process's own peak resident size (VmHWM) at the moment named.
//
// Usage: bench_grid_probe --engine sqlite|postgres --database FILE|CONNINFO --rows N
//                         --measure prepare|paint|scroll|loaded|keystroke|gridfilter|block|
//                                   sampleprepare|searchpaint|searchfilter|searchscroll|
//                                   searchblock
//                         [--search customer|invoice] [--side ours|floor] [--runs N]
//                         [--cap SECONDS]
// "ours" is SqlQuery and Grid of platform/; the floor is QSqlQueryModel and QTableView, or the
// engine's own scan for the grid-mode filter, or a plain folding loop for the in-memory filter.
// The search measurements run on the sample company database instead of the table of 10
// columns: ours is the search form as a program prepares it (the customer or the own-invoice
// search), the floor QSqlQueryModel and QTableView over the search's own text, or the engine's
// own scan of the search's focused column.

#include <QAbstractItemModel>
#include <QApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QKeyEvent>
#include <QScrollBar>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlQueryModel>
#include <QSqlRecord>
#include <QTableView>
#include <QTimer>
#include <algorithm>
#include <cstdio>
#include <functional>
#include <iterator>
#include <memory>
#include <vector>

#include "forms/search/CatalogoPesquisas.h"
#include "forms/search/TextosPesquisa.h"
#include "forms/search/utiPesquisaGeral.h"
#include "platform/core/Exception.h"
#include "platform/data/CompanyDatabase.h"
#include "platform/data/DataSet.h"
#include "platform/data/SearchIndexes.h"
#include "platform/data/SqlQuery.h"
#include "platform/ui/CheckBox.h"
#include "platform/ui/Grid.h"
#include "tools/sampledb/SampleDatabase.h"

namespace {

const QString kConnection = QStringLiteral("bench");
const QString kStatement = QStringLiteral("SELECT * FROM t");
// The column filtered, the text no row holds, and the city that about 1 % of the rows hold,
// typed as a user would (no accent, lower case) and as each engine's own LIKE finds it.
const QString kFilterColumn = QStringLiteral("cidade");
const QString kNoMatch = QStringLiteral("xyzw");
const QString kMatchTyped = QStringLiteral("ribeirao preto");
const QString kMatchSqlite = QStringLiteral("ribeirão preto");

struct Options {
    QString engine;
    QString database;
    qint64 rows = 0;
    QString measure;
    QString search;  // customer or invoice: a search on the sample company database
    QString side = QStringLiteral("ours");
    QString searchIndexes;  // yes or no: the PostgreSQL sample gets or loses them on preparing
    int runs = 3;
    double capSeconds = 120;
};

void value(const char* name, double number) {
    std::printf("value %s %.3f\n", name, number);
    std::fflush(stdout);
}

void note(const QString& text) {
    std::printf("note %s\n", qPrintable(text));
    std::fflush(stdout);
}

[[noreturn]] void fail(const QString& text) {
    std::fprintf(stderr, "%s\n", qPrintable(text));
    std::exit(1);
}

// VmHWM or VmRSS of this process in MiB.
double statusMiB(const char* field) {
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly)) {
        return 0;
    }
    for (const QByteArray& line : status.readAll().split('\n')) {
        if (line.startsWith(field)) {
            return line.mid(qsizetype(qstrlen(field)) + 1).trimmed().split(' ').first().toDouble() /
                   1024.0;
        }
    }
    return 0;
}
double peakMiB() {
    return statusMiB("VmHWM");
}
double residentMiB() {
    return statusMiB("VmRSS");
}

double median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    const size_t n = values.size();
    return n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2.0;
}

// Lets the event loop run for about `ms` without spinning: worker threads need the second core.
void pumpEvents(int ms) {
    QEventLoop loop;
    QTimer::singleShot(ms, &loop, &QEventLoop::quit);
    loop.exec();
}

QSqlQuery run(const QString& sql, bool forwardOnly = true) {
    QSqlQuery query(QSqlDatabase::database(kConnection));
    query.setForwardOnly(forwardOnly);
    if (!query.exec(sql)) {
        fail(sql + QStringLiteral(": ") + query.lastError().text());
    }
    return query;
}

bool isPostgres(const Options& options) {
    return options.engine == QLatin1String("postgres");
}

bool onSampleDatabase(const Options& options) {
    return !options.search.isEmpty() || options.measure == QLatin1String("sampleprepare");
}

QString postgresDatabaseName(const Options& options) {
    return (onSampleDatabase(options) ? QStringLiteral("vantrel_sample_%1")
                                      : QStringLiteral("vantrel_grid_%1"))
        .arg(options.rows);
}

// Opens the connection to the benchmark's table, or to the server's own database `dbname`.
void openDatabase(const Options& options, const QString& dbname = QString()) {
    if (!isPostgres(options)) {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), kConnection);
        db.setDatabaseName(options.database);
        if (!db.open()) {
            fail(db.lastError().text());
        }
        return;
    }
    platform::CompanyDatabaseSettings settings = platform::postgresSettings(options.database);
    settings.name = dbname.isEmpty() ? postgresDatabaseName(options) : dbname;
    try {
        platform::openCompanyDatabase(kConnection, settings);
    } catch (const platform::DatabaseError& error) {
        fail(error.message());
    }
}

void closeDatabase() {
    QSqlDatabase::database(kConnection, false).close();
    QSqlDatabase::removeDatabase(kConnection);
}

// ---- The data ----------------------------------------------------------------------------------

const char* const kFirstNames[] = {
    "Ana",      "João",   "Maria",    "José",      "Antônio",  "Francisca", "Carlos",  "Paulo",
    "Lúcia",    "Luís",   "Márcia",   "Sebastião", "Raimunda", "Fábio",     "Cláudia", "Sérgio",
    "Patrícia", "Inês",   "Vinícius", "Letícia",   "Rogério",  "Célia",     "Otávio",  "Mônica",
    "Júlio",    "Débora", "Flávio",   "Tânia",     "Caio",     "Gabriela",  "Heitor",  "Valéria",
    "Renan",    "Simone", "Túlio",    "Bárbara",   "Ígor",     "Joana",     "Álvaro",  "Rita"};
const char* const kSurnames[] = {
    "Silva",       "Santos",   "Oliveira", "Souza",   "Rodrigues", "Ferreira",   "Alves",
    "Pereira",     "Lima",     "Gomes",    "Araújo",  "Ribeiro",   "Conceição",  "Magalhães",
    "Guimarães",   "Brandão",  "Assunção", "Falcão",  "Gonçalves", "Simões",     "Mendonça",
    "Nóbrega",     "Câmara",   "Aragão",   "Peçanha", "Damasceno", "Cordeiro",   "Teixeira",
    "Vasconcelos", "Moraes",   "Leitão",   "Sampaio", "Barros",    "Cavalcanti", "Bezerra",
    "Quintão",     "Monteiro", "Macêdo",   "Batista", "Rocha"};
// A hundred cities, none of whose names holds another's.
const char* const kCities[] = {"São Paulo - SP",
                               "Rio de Janeiro - RJ",
                               "Belo Horizonte - MG",
                               "Salvador - BA",
                               "Fortaleza - CE",
                               "Brasília - DF",
                               "Curitiba - PR",
                               "Recife - PE",
                               "Porto Alegre - RS",
                               "Manaus - AM",
                               "Belém - PA",
                               "Goiânia - GO",
                               "Guarulhos - SP",
                               "Campinas - SP",
                               "São Luís - MA",
                               "São Gonçalo - RJ",
                               "Maceió - AL",
                               "Duque de Caxias - RJ",
                               "Natal - RN",
                               "Teresina - PI",
                               "Campo Grande - MS",
                               "Nova Iguaçu - RJ",
                               "São Bernardo do Campo - SP",
                               "João Pessoa - PB",
                               "Santo André - SP",
                               "Osasco - SP",
                               "Jaboatão dos Guararapes - PE",
                               "Ribeirão Preto - SP",
                               "Uberlândia - MG",
                               "Contagem - MG",
                               "Sorocaba - SP",
                               "Aracaju - SE",
                               "Feira de Santana - BA",
                               "Cuiabá - MT",
                               "Joinville - SC",
                               "Juiz de Fora - MG",
                               "Londrina - PR",
                               "Aparecida de Goiânia - GO",
                               "Niterói - RJ",
                               "Ananindeua - PA",
                               "Porto Velho - RO",
                               "Serra - ES",
                               "Caxias do Sul - RS",
                               "Macapá - AP",
                               "Florianópolis - SC",
                               "Vila Velha - ES",
                               "Mauá - SP",
                               "São João de Meriti - RJ",
                               "São José dos Campos - SP",
                               "Mogi das Cruzes - SP",
                               "Betim - MG",
                               "Santos - SP",
                               "Diadema - SP",
                               "Maringá - PR",
                               "Jundiaí - SP",
                               "Campina Grande - PB",
                               "Montes Claros - MG",
                               "Rio Branco - AC",
                               "Piracicaba - SP",
                               "Carapicuíba - SP",
                               "Boa Vista - RR",
                               "Olinda - PE",
                               "Anápolis - GO",
                               "Cariacica - ES",
                               "Bauru - SP",
                               "Itaquaquecetuba - SP",
                               "São Vicente - SP",
                               "Vitória - ES",
                               "Caucaia - CE",
                               "Franca - SP",
                               "Blumenau - SC",
                               "Petrolina - PE",
                               "Ponta Grossa - PR",
                               "Paulista - PE",
                               "Uberaba - MG",
                               "Cascavel - PR",
                               "Guarujá - SP",
                               "Praia Grande - SP",
                               "Taubaté - SP",
                               "Limeira - SP",
                               "Petrópolis - RJ",
                               "Camaçari - BA",
                               "Santarém - PA",
                               "Mossoró - RN",
                               "Suzano - SP",
                               "Palmas - TO",
                               "Governador Valadares - MG",
                               "Taboão da Serra - SP",
                               "Várzea Grande - MT",
                               "Gravataí - RS",
                               "Volta Redonda - RJ",
                               "Imperatriz - MA",
                               "Indaiatuba - SP",
                               "Foz do Iguaçu - PR",
                               "Chapecó - SC",
                               "Itabuna - BA",
                               "Marabá - PA",
                               "Sete Lagoas - MG",
                               "Dourados - MS",
                               "Araraquara - SP"};
static_assert(std::size(kCities) == 100, "one city in a hundred rows");
const char* const kStreets[] = {"Rua Barão de Itapetininga",
                                "Avenida Paulista",
                                "Rua XV de Novembro",
                                "Travessa São Bento",
                                "Avenida Getúlio Vargas",
                                "Rua Marechal Deodoro",
                                "Alameda Santos",
                                "Rua da Conceição",
                                "Avenida Brasil",
                                "Rua Dom Pedro II",
                                "Praça da Sé",
                                "Rua Voluntários da Pátria",
                                "Avenida Sete de Setembro",
                                "Rua José Bonifácio",
                                "Estrada do Galeão",
                                "Rua Tiradentes",
                                "Avenida João Pessoa",
                                "Rua Álvares Cabral",
                                "Largo do Machado",
                                "Rua Visconde de Mauá"};
const char* const kNouns[] = {"Entrega",     "Coleta",    "Transferência", "Devolução",
                              "Remessa",     "Reposição", "Armazenagem",   "Distribuição",
                              "Conferência", "Inspeção"};
const char* const kGoods[] = {"de peças automotivas",    "de eletrônicos",   "de grãos a granel",
                              "de móveis planejados",    "de medicamentos",  "de bebidas",
                              "de papelão ondulado",     "de fertilizantes", "de calçados",
                              "de tecidos e aviamentos", "de cerâmica",      "de açúcar cristal"};
const char* const kNotes[] = {"",          " urgente",      " com seguro",   " fracionada",
                              " agendada", " sob consulta", " – frete pago", " – frete a cobrar"};

template <size_t N>
void createWords(const QString& table, const char* const (&words)[N]) {
    run(QStringLiteral("CREATE TEMPORARY TABLE %1 (k INTEGER PRIMARY KEY, w VARCHAR(60))")
            .arg(table));
    QSqlQuery insert(QSqlDatabase::database(kConnection));
    insert.prepare(QStringLiteral("INSERT INTO %1 (k, w) VALUES (?, ?)").arg(table));
    for (size_t i = 0; i < N; ++i) {
        insert.addBindValue(int(i));
        insert.addBindValue(QString::fromUtf8(words[i]));
        if (!insert.exec()) {
            fail(insert.lastError().text());
        }
    }
}

// Generated in SQL on the engine itself: deterministic arithmetic over the row number picks
// words from small tables, so both engines hold the same rows.
void generate(const Options& options) {
    createWords(QStringLiteral("first_names"), kFirstNames);
    createWords(QStringLiteral("surnames"), kSurnames);
    createWords(QStringLiteral("cities"), kCities);
    createWords(QStringLiteral("streets"), kStreets);
    createWords(QStringLiteral("nouns"), kNouns);
    createWords(QStringLiteral("goods"), kGoods);
    createWords(QStringLiteral("notes"), kNotes);
    const bool postgres = isPostgres(options);
    run(QStringLiteral("CREATE TABLE t (id INTEGER PRIMARY KEY, codigo INTEGER, quantidade "
                       "INTEGER, filial INTEGER, emissao DATE, valor %1, nome VARCHAR(60), "
                       "cidade VARCHAR(60), endereco VARCHAR(60), descricao VARCHAR(60))")
            .arg(postgres ? "NUMERIC(15,2)" : "DECIMAL(15,2)"));
    const QString rows = QString::number(options.rows);
    const QString series = postgres
                               ? QStringLiteral("generate_series(1, %1) AS s(i)").arg(rows)
                               : QStringLiteral(
                                     "(WITH RECURSIVE r(i) AS (SELECT 1 UNION ALL SELECT i + 1 "
                                     "FROM r WHERE i < %1) SELECT i FROM r) AS s")
                                     .arg(rows);
    const QString date = postgres ? QStringLiteral("DATE '2015-01-01' + (s.i * 37) % 3650")
                                  : QStringLiteral(
                                        "date('2015-01-01', '+' || ((s.i * 37) % "
                                        "3650) || ' days')");
    const QString amount = postgres ? QStringLiteral("((s.i::bigint * 7919) % 10000000) / 100.0")
                                    : QStringLiteral("((s.i * 7919) % 10000000) / 100.0");
    // CROSS JOIN keeps SQLite from putting a word table outside the row series.
    run(QStringLiteral(
            "INSERT INTO t SELECT s.i, (s.i * 7) %% 100000, (s.i * 13) %% 1000, s.i %% 50, %2, "
            "%3, f.w || ' ' || a.w || ' ' || b.w, c.w, st.w || ', ' || ((s.i * 31) %% 5000 + 1), "
            "n.w || ' ' || g.w || nt.w "
            "FROM %1 CROSS JOIN first_names f CROSS JOIN surnames a CROSS JOIN surnames b "
            "CROSS JOIN cities c CROSS JOIN streets st CROSS JOIN nouns n CROSS JOIN goods g "
            "CROSS JOIN notes nt "
            "WHERE f.k = s.i %% 40 AND a.k = (s.i / 40) %% 40 AND b.k = (s.i / 7) %% 40 "
            "AND c.k = s.i %% 100 AND st.k = (s.i / 3) %% 20 AND n.k = (s.i / 11) %% 10 "
            "AND g.k = (s.i / 5) %% 12 AND nt.k = (s.i / 17) %% 8")
            .arg(series, date, amount)
            .replace(QStringLiteral("%%"), QStringLiteral("%")));
}

qint64 tableRows(const QString& table) {
    QSqlQuery query(QSqlDatabase::database(kConnection));
    if (!query.exec(QStringLiteral("SELECT count(*) FROM ") + table) || !query.next()) {
        return -1;
    }
    return query.value(0).toLongLong();
}

// Whether the open database holds a finished build: a build stopped half-way holds fewer rows.
bool dataComplete(const Options& options) {
    if (!onSampleDatabase(options)) {
        return tableRows(QStringLiteral("t")) == options.rows;
    }
    return tableRows(QStringLiteral("CLIENTES")) == options.rows &&
           tableRows(QStringLiteral("SINF")) == options.rows;
}

// Fills the open, empty database.
void fillDatabase(const Options& options) {
    if (!onSampleDatabase(options)) {
        const bool sqlite = !isPostgres(options);
        if (sqlite) {
            run(QStringLiteral("BEGIN"));
        }
        generate(options);
        if (sqlite) {
            run(QStringLiteral("COMMIT"));
        }
        return;
    }
    sampledb::Options sample;
    sample.seed = 1;
    sample.rows = options.rows;
    QSqlDatabase db = QSqlDatabase::database(kConnection);
    sampledb::build(db, sample);
}

void prepareSqlite(const Options& options) {
    if (QFile::exists(options.database)) {
        openDatabase(options);
        const bool complete = dataComplete(options);
        closeDatabase();
        if (complete) {
            note(QStringLiteral("reused %1").arg(options.database));
            return;
        }
        QFile::remove(options.database);
    }
    // Built under another name and renamed when complete, so an interrupted run is not reused.
    const QString partial = options.database + QStringLiteral(".partial");
    QFile::remove(partial);
    Options building = options;
    building.database = partial;
    QElapsedTimer timer;
    timer.start();
    openDatabase(building);
    run(QStringLiteral("PRAGMA journal_mode = OFF"));
    run(QStringLiteral("PRAGMA synchronous = OFF"));
    fillDatabase(building);
    closeDatabase();
    if (!QFile::rename(partial, options.database)) {
        fail(QStringLiteral("cannot rename %1").arg(partial));
    }
    value("generation_s", double(timer.elapsed()) / 1000.0);
    value("file_mib", double(QFile(options.database).size()) / (1024.0 * 1024.0));
}

void preparePostgres(const Options& options) {
    const QString name = postgresDatabaseName(options);
    openDatabase(options, QStringLiteral("postgres"));
    const bool present =
        run(QStringLiteral("SELECT 1 FROM pg_database WHERE datname = '%1'").arg(name)).next();
    closeDatabase();
    if (present) {
        openDatabase(options);
        const bool complete = dataComplete(options);
        closeDatabase();
        if (complete) {
            note(QStringLiteral("reused database %1").arg(name));
            return;
        }
        openDatabase(options, QStringLiteral("postgres"));
        run(QStringLiteral("DROP DATABASE %1").arg(name));
        closeDatabase();
    }
    QElapsedTimer timer;
    timer.start();
    openDatabase(options, QStringLiteral("postgres"));
    run(QStringLiteral("CREATE DATABASE %1").arg(name));
    closeDatabase();
    openDatabase(options);
    if (!onSampleDatabase(options) &&
        !QSqlQuery(QSqlDatabase::database(kConnection))
             .exec(QStringLiteral("CREATE EXTENSION IF NOT EXISTS unaccent"))) {
        note(QStringLiteral("no unaccent extension: the floor is lower(x) LIKE"));
    }
    fillDatabase(options);
    // Hint bits and statistics set now, so that the first measured scan is not also the one
    // that writes the table.
    run(onSampleDatabase(options) ? QStringLiteral("VACUUM ANALYZE")
                                  : QStringLiteral("VACUUM ANALYZE t"));
    value("generation_s", double(timer.elapsed()) / 1000.0);
    {
        QSqlQuery size = run(onSampleDatabase(options)
                                 ? QStringLiteral("SELECT pg_database_size(current_database())")
                                 : QStringLiteral("SELECT pg_total_relation_size('t')"));
        size.next();
        value("file_mib", size.value(0).toDouble() / (1024.0 * 1024.0));
    }
    closeDatabase();
}

// Creates or removes the search indexes of the PostgreSQL sample, as make_search_indexes does,
// reporting the time it took and their size.
void prepareSearchIndexes(const Options& options) {
    openDatabase(options);
    QSqlDatabase db = QSqlDatabase::database(kConnection);
    const bool create = options.searchIndexes == QLatin1String("yes");
    QElapsedTimer timer;
    timer.start();
    platform::runSearchIndexStatements(
        db, create ? platform::searchIndexCreation(db) : platform::searchIndexRemoval());
    run(QStringLiteral("ANALYZE"));
    QSqlQuery size = run(QStringLiteral(
        "SELECT count(*), coalesce(sum(pg_relation_size(c.oid)), 0) FROM pg_class c "
        "WHERE c.relkind = 'i' AND c.relname LIKE 'pesquisa\\_%'"));
    size.next();
    note(QStringLiteral("search indexes %1 in %2 s: %3 of them, %4 MiB")
             .arg(create ? QStringLiteral("made") : QStringLiteral("removed"))
             .arg(timer.elapsed() / 1000.0, 0, 'f', 1)
             .arg(size.value(0).toInt())
             .arg(size.value(1).toDouble() / (1024.0 * 1024.0), 0, 'f', 0));
    closeDatabase();
}

int runPrepare(const Options& options) {
    isPostgres(options) ? preparePostgres(options) : prepareSqlite(options);
    if (isPostgres(options) && onSampleDatabase(options) && !options.searchIndexes.isEmpty()) {
        prepareSearchIndexes(options);
    }
    return 0;
}

// ---- Ours and the floor on screen ---------------------------------------------------------------

// Times when a view's viewport finished painting, and changes of the rows it shows.
class PaintWatch final : public QObject {
public:
    PaintWatch(QAbstractItemView* view, QAbstractItemModel* rows) {
        view->viewport()->installEventFilter(this);
        const auto changed = [this] {
            m_changedAt = m_clock.nsecsElapsed();
            m_paintedAt = -1;
            ++m_changes;
        };
        connect(rows, &QAbstractItemModel::modelReset, this, [this, changed] {
            changed();
            if (m_resets++ == 0) {
                m_firstResetAt = m_clock.nsecsElapsed();
            }
        });
        connect(rows, &QAbstractItemModel::rowsInserted, this, changed);
        connect(rows, &QAbstractItemModel::layoutChanged, this, changed);
        m_clock.start();
    }

    void restart() {
        m_resets = 0;
        m_changes = 0;
        m_paintedAt = -1;
        m_changedAt = 0;
        m_clock.restart();
    }

    // Processes events until the rows changed at least once, the view painted them, `settled`
    // holds, and no change came for `quietMs`, so that rows that arrive later through the event
    // loop are waited for too. Returns the ms from restart() to the paint after the last change,
    // or -1 when `capSeconds` passed first.
    double waitForRows(const std::function<bool()>& settled, int quietMs, double capSeconds) {
        QElapsedTimer cap;
        cap.start();
        while (cap.elapsed() < capSeconds * 1000) {
            pumpEvents(1);
            const bool quiet = (m_clock.nsecsElapsed() - m_changedAt) / 1000000 >= quietMs;
            if (m_changes > 0 && m_paintedAt >= 0 && quiet && settled()) {
                return double(m_paintedAt) / 1e6;
            }
        }
        return -1;
    }

    // The first paint after the rows were reset at which `shown` holds: what a user who typed a
    // filter sees first, before the rest of the result is counted or read.
    double waitForResetShown(const std::function<bool()>& shown, double capSeconds) {
        QElapsedTimer cap;
        cap.start();
        while (cap.elapsed() < capSeconds * 1000) {
            pumpEvents(1);
            if (m_resets > 0 && m_paintedAt >= 0 && shown()) {
                return double(m_paintedAt) / 1e6;
            }
        }
        return -1;
    }

    // When the model first took the new rows, before they were painted.
    double firstResetMs() const { return m_resets > 0 ? double(m_firstResetAt) / 1e6 : -1; }

    // Processes events until the rows did not change for `quietMs`.
    void waitForQuiet(int quietMs, double capSeconds) {
        QElapsedTimer cap;
        cap.start();
        while (cap.elapsed() < capSeconds * 1000 &&
               (m_clock.nsecsElapsed() - m_changedAt) / 1000000 < quietMs) {
            pumpEvents(1);
        }
    }

    // The first paint from restart() on, whatever changed.
    double waitForPaint(const std::function<bool()>& settled, double capSeconds) {
        QElapsedTimer cap;
        cap.start();
        while (cap.elapsed() < capSeconds * 1000) {
            pumpEvents(1);
            if (m_paintedAt >= 0 && settled()) {
                return double(m_paintedAt) / 1e6;
            }
            m_paintedAt = -1;
        }
        return -1;
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() != QEvent::Paint || m_painting) {
            return QObject::eventFilter(watched, event);
        }
        // Painted means the view's own handler has returned: deliver the event now, then note.
        m_painting = true;
        QCoreApplication::sendEvent(watched, event);
        m_painting = false;
        if (m_paintedAt < 0) {
            m_paintedAt = m_clock.nsecsElapsed();
        }
        return true;
    }

private:
    QElapsedTimer m_clock;
    bool m_painting = false;
    qint64 m_changedAt = 0;
    qint64 m_paintedAt = -1;
    int m_changes = 0;
    int m_resets = 0;
    qint64 m_firstResetAt = -1;
};

// The largest gap between the ticks of a 1 ms timer on the user-interface thread: how long the
// thread could not answer the user.
class BlockMeter final : public QObject {
public:
    BlockMeter() {
        m_timer.setTimerType(Qt::PreciseTimer);
        m_timer.setInterval(1);
        connect(&m_timer, &QTimer::timeout, this, [this] { tick(); });
    }
    void start() {
        m_longestNs = 0;
        m_clock.start();
        m_last = 0;
        m_timer.start();
        pumpEvents(20);
    }
    double stopMs() {
        tick();
        m_timer.stop();
        return double(m_longestNs) / 1e6;
    }

private:
    void tick() {
        const qint64 now = m_clock.nsecsElapsed();
        m_longestNs = std::max(m_longestNs, now - m_last);
        m_last = now;
    }
    QTimer m_timer;
    QElapsedTimer m_clock;
    qint64 m_last = 0;
    qint64 m_longestNs = 0;
};

// Ours: the query dataset in a grid inside a window, as a form holds it.
struct OurGrid {
    platform::SqlQuery query;
    platform::DataSource source;
    QWidget window;
    platform::Grid* grid = nullptr;
    int filterColumn = -1;

    explicit OurGrid(bool gridMode) {
        window.resize(1000, 600);
        grid = new platform::Grid(&window);
        grid->setGeometry(0, 0, 1000, 600);
        query.setConnectionName(kConnection);
        query.setSql(kStatement);
        query.setGridMode(gridMode);
        // As a search knows its table's key: pages are read by key, the last ones from the end.
        query.setKeyFields({QStringLiteral("id")});
        source.setDataSet(&query);
        grid->view()->setDataSource(&source);
        grid->site();  // made now, so its viewport can be watched before the first paint
    }

    // Opens the query and shows its rows in a column per field, as a user opens a search.
    void openAndShow() {
        query.open();
        addColumns();
        window.show();
    }

    // The columns come from the dataset's fields, so they are added once it is open.
    void addColumns() {
        for (int i = 0; i < query.fieldCount(); ++i) {
            const QString name = query.field(i)->fieldName();
            platform::GridColumn column{name, name};
            column.width = 90;
            if (name == QLatin1String("valor")) {
                column.display = platform::ColumnDisplay::Currency;
            }
            if (name == kFilterColumn) {
                filterColumn = i;
            }
            grid->view()->addColumn(column);
        }
    }

    QTableView* view() const { return grid->site(); }

    // Back to the state just after opening: no filter, the first rows read.
    void reopen() {
        grid->view()->filter()->clearFilters();
        grid->view()->filter()->sort(-1);
        query.close();
        query.open();
        pumpEvents(50);
    }
};

// The floor: the stock SQL model in the stock table view.
struct FloorGrid {
    QSqlQueryModel model;
    QTableView view;
    QString statement;

    explicit FloorGrid(QString sql = kStatement) : statement(std::move(sql)) {
        view.resize(1000, 600);
        view.setModel(&model);
    }
    void open() {
        model.setQuery(statement, QSqlDatabase::database(kConnection));
        if (model.lastError().isValid()) {
            fail(model.lastError().text());
        }
    }
};

int runPaint(const Options& options) {
    openDatabase(options);
    const auto hasRows = [](QAbstractItemModel* model) {
        return [model] { return model->rowCount() > 0; };
    };
    double ms = -1;
    if (options.side == QLatin1String("ours")) {
        OurGrid ours(true);
        PaintWatch watch(ours.view(), ours.view()->model());
        watch.restart();
        ours.openAndShow();
        ms = watch.waitForPaint(hasRows(ours.view()->model()), options.capSeconds);
    } else {
        FloorGrid floor;
        PaintWatch watch(&floor.view, &floor.model);
        watch.restart();
        floor.open();
        floor.view.show();
        ms = watch.waitForPaint(hasRows(&floor.model), options.capSeconds);
    }
    if (ms < 0) {
        fail(QStringLiteral("no rows painted within the cap"));
    }
    value("paint_ms", ms);
    value("hwm_mib", peakMiB());
    return 0;
}

// Scrolls as a user dragging the scroll bar to the bottom does: the view asks its model for more
// rows each time it reaches the last known one, until the target row is known; then the view
// moves to it. Returns false when the cap passed first.
bool scrollTo(QTableView* view, qint64 target, double capSeconds, double& seconds) {
    QAbstractItemModel* model = view->model();
    QElapsedTimer timer;
    timer.start();
    while (model->rowCount() <= target && model->canFetchMore({})) {
        if (timer.elapsed() > capSeconds * 1000) {
            return false;
        }
        model->fetchMore({});
        // Rows read in the background, and the count, arrive through the event loop.
        QCoreApplication::processEvents();
    }
    const int row = int(std::min<qint64>(target, model->rowCount() - 1));
    view->scrollTo(model->index(row, 0), QAbstractItemView::PositionAtTop);
    pumpEvents(50);
    seconds = double(timer.elapsed()) / 1000.0;
    return true;
}

int runScroll(const Options& options) {
    openDatabase(options);
    std::unique_ptr<OurGrid> ours;
    std::unique_ptr<FloorGrid> floor;
    QTableView* view = nullptr;
    if (options.side == QLatin1String("ours")) {
        ours = std::make_unique<OurGrid>(true);
        ours->openAndShow();
        view = ours->view();
    } else {
        floor = std::make_unique<FloorGrid>();
        floor->open();
        floor->view.show();
        view = &floor->view;
    }
    pumpEvents(50);
    const struct {
        const char* memory;
        const char* time;
        qint64 row;
    } stops[] = {{"scroll10_hwm_mib", "scroll10_s", options.rows / 10},
                 {"scroll50_hwm_mib", "scroll50_s", options.rows / 2},
                 {"scrolllast_hwm_mib", "scrolllast_s", options.rows - 1}};
    QElapsedTimer total;
    total.start();
    for (const auto& stop : stops) {
        double seconds = 0;
        const double left = options.capSeconds - double(total.elapsed()) / 1000.0;
        if (!scrollTo(view, stop.row, left, seconds)) {
            note(QStringLiteral("scrolling stopped at the cap (%1 s) with %2 of %3 rows known")
                     .arg(options.capSeconds)
                     .arg(view->model()->rowCount())
                     .arg(options.rows));
            break;
        }
        value(stop.memory, peakMiB());
        value(stop.time, seconds);
    }
    return 0;
}

int runLoaded(const Options& options) {
    openDatabase(options);
    const double before = residentMiB();
    QElapsedTimer timer;
    timer.start();
    std::unique_ptr<platform::SqlQuery> ours;
    std::unique_ptr<QSqlQueryModel> floor;
    if (options.side == QLatin1String("ours")) {
        ours = std::make_unique<platform::SqlQuery>();
        ours->setConnectionName(kConnection);
        ours->setSql(kStatement);
        ours->open();
    } else {
        floor = std::make_unique<QSqlQueryModel>();
        floor->setQuery(kStatement, QSqlDatabase::database(kConnection));
        while (floor->canFetchMore()) {
            floor->fetchMore();
        }
    }
    value("load_s", double(timer.elapsed()) / 1000.0);
    const double after = residentMiB();
    value("loaded_rss_mib", after);
    value("loaded_hwm_mib", peakMiB());
    value("bytes_per_row", (after - before) * 1024.0 * 1024.0 / double(options.rows));
    return 0;
}

// Lower case without accents, one character at a time: the least a folding filter must do.
QString folded(const QString& text) {
    QString plain(text.size(), Qt::Uninitialized);
    QChar* out = plain.data();
    for (QChar c : text) {
        if (c.unicode() >= 0x80) {
            const QString parts = c.decomposition();
            if (!parts.isEmpty()) {
                c = parts.front();
            }
        }
        *out++ = c.toCaseFolded();
    }
    return plain;
}

// Reports the median of the runs that settled within the cap, and how many did not.
void settledValue(const char* name, const std::vector<double>& runs) {
    std::vector<double> settled;
    std::copy_if(runs.begin(), runs.end(), std::back_inserter(settled),
                 [](double ms) { return ms >= 0; });
    if (!settled.empty()) {
        value(name, median(settled));
    }
    if (settled.size() < runs.size()) {
        note(QStringLiteral("%1: %2 of %3 runs did not settle within the cap")
                 .arg(QLatin1String(name))
                 .arg(runs.size() - settled.size())
                 .arg(runs.size()));
    }
}

// One filter keystroke over rows all in memory: ours the grid's filter model, the floor a loop
// that folds each text of the column and looks for the typed one.
int runKeystroke(const Options& options) {
    openDatabase(options);
    std::vector<double> noMatch;
    std::vector<double> match;
    qint64 matched = 0;
    if (options.side == QLatin1String("ours")) {
        OurGrid ours(false);
        ours.openAndShow();
        platform::FilterModel* filter = ours.grid->view()->filter();
        PaintWatch watch(ours.view(), ours.view()->model());
        pumpEvents(50);
        const auto type = [&](const QString& text, const std::function<bool()>& settled) {
            watch.restart();
            filter->setColumnFilter(ours.filterColumn, text);
            return watch.waitForRows(settled, 50, options.capSeconds);
        };
        for (int run = 0; run < options.runs; ++run) {
            noMatch.push_back(type(kNoMatch, [&] { return filter->rowCount() == 0; }));
            type(QString(), [&] { return filter->rowCount() > 0; });
            match.push_back(type(kMatchTyped, [&] { return filter->rowCount() > 0; }));
            matched = filter->rowCount();
            type(QString(), [&] { return filter->rowCount() > 0; });
        }
    } else {
        QStringList texts;
        texts.reserve(qsizetype(options.rows));
        QSqlQuery query = run(QStringLiteral("SELECT %1 FROM t").arg(kFilterColumn));
        while (query.next()) {
            texts << query.value(0).toString();
        }
        const auto scan = [&](const QString& typed) {
            const QString needle = folded(typed);
            QElapsedTimer timer;
            timer.start();
            qint64 count = 0;
            for (const QString& text : texts) {
                count += folded(text).contains(needle) ? 1 : 0;
            }
            matched = count;
            return double(timer.nsecsElapsed()) / 1e6;
        };
        for (int run = 0; run < options.runs; ++run) {
            noMatch.push_back(scan(kNoMatch));
            match.push_back(scan(kMatchTyped));
        }
    }
    settledValue("keystroke_nomatch_ms", noMatch);
    settledValue("keystroke_match_ms", match);
    value("keystroke_matched_rows", double(matched));
    return 0;
}

bool hasUnaccent() {
    QSqlQuery query(QSqlDatabase::database(kConnection));
    return query.exec(QStringLiteral("SELECT 1 FROM pg_extension WHERE extname = 'unaccent'")) &&
           query.next();
}

// The engine's own scan of the column: a count over every row for the text nobody holds, and
// the first 256 rows for the one a few hold.
int runEngineFilter(const Options& options) {
    openDatabase(options);
    QString condition = QStringLiteral("%1 LIKE '%%2%'");
    QString matchText = kMatchSqlite;
    if (isPostgres(options)) {
        matchText = kMatchTyped;
        if (hasUnaccent()) {
            condition = QStringLiteral("unaccent(lower(%1)) LIKE '%%2%'");
        } else {
            condition = QStringLiteral("lower(%1) LIKE '%%2%'");
            matchText = kMatchSqlite;
            note(QStringLiteral("no unaccent extension: the floor is lower(x) LIKE"));
        }
    }
    const auto timed = [](const QString& sql) {
        QElapsedTimer timer;
        timer.start();
        QSqlQuery query = run(sql);
        while (query.next()) {
        }
        return double(timer.nsecsElapsed()) / 1e6;
    };
    std::vector<double> noMatch;
    std::vector<double> match;
    for (int run = 0; run < options.runs; ++run) {
        noMatch.push_back(timed(QStringLiteral("SELECT count(*) FROM t WHERE ") +
                                condition.arg(kFilterColumn, kNoMatch)));
        match.push_back(timed(QStringLiteral("SELECT * FROM t WHERE ") +
                              condition.arg(kFilterColumn, matchText) +
                              QStringLiteral(" LIMIT 256")));
    }
    value("gridfilter_nomatch_ms", median(noMatch));
    value("gridfilter_match_ms", median(match));
    return 0;
}

// One filter keystroke in grid mode, until the filtered rows (or the empty result) are shown.
// The rows may come later through the event loop, so the wait goes on until nothing has changed
// for a while: long enough for the engine's own scan several times over.
int runGridFilter(const Options& options) {
    if (options.side != QLatin1String("ours")) {
        return runEngineFilter(options);
    }
    openDatabase(options);
    OurGrid ours(true);
    ours.openAndShow();
    platform::FilterModel* filter = ours.grid->view()->filter();
    PaintWatch watch(ours.view(), ours.view()->model());
    pumpEvents(50);
    // Timed from the keystroke to the first paint of the new rows; the rows are counted after.
    const auto type = [&](const QString& text, const std::function<bool()>& shown) {
        watch.waitForQuiet(500, options.capSeconds);
        watch.restart();
        filter->setColumnFilter(ours.filterColumn, text);
        return watch.waitForResetShown(shown, options.capSeconds);
    };
    // Each keystroke on a freshly opened dataset, as the user who opens the grid and types.
    std::vector<double> noMatch;
    std::vector<double> match;
    std::vector<double> matchInModel;
    int matched = 0;
    for (int run = 0; run < options.runs; ++run) {
        ours.reopen();
        noMatch.push_back(type(kNoMatch, [&] { return filter->rowCount() == 0; }));
        ours.reopen();
        match.push_back(type(kMatchTyped, [&] { return filter->rowCount() > 0; }));
        matchInModel.push_back(watch.firstResetMs());
        watch.waitForQuiet(500, options.capSeconds);
        matched = filter->rowCount();
        // A run that reached the cap would only reach it again.
        if (noMatch.back() < 0 || match.back() < 0) {
            break;
        }
    }
    settledValue("gridfilter_nomatch_ms", noMatch);
    settledValue("gridfilter_match_ms", match);
    settledValue("gridfilter_match_model_ms", matchInModel);
    value("gridfilter_match_rows", matched);
    return 0;
}

// How long the user-interface thread is held while a grid-mode filter runs and while the view
// jumps to the last row.
int runBlock(const Options& options) {
    openDatabase(options);
    OurGrid ours(true);
    ours.openAndShow();
    ours.view()->setFocus();
    platform::FilterModel* filter = ours.grid->view()->filter();
    PaintWatch watch(ours.view(), ours.view()->model());
    pumpEvents(50);
    BlockMeter meter;

    meter.start();
    watch.restart();
    filter->setColumnFilter(ours.filterColumn, kNoMatch);
    watch.waitForRows([&] { return filter->rowCount() == 0; }, 1000 + int(options.rows / 5000),
                      options.capSeconds);
    value("block_filter_ms", meter.stopMs());

    ours.reopen();
    watch.waitForQuiet(500, options.capSeconds);
    // A click on a column's header: the database sorts, the window goes on.
    meter.start();
    watch.restart();
    ours.view()->sortByColumn(ours.filterColumn, Qt::DescendingOrder);
    watch.waitForResetShown([&] { return filter->rowCount() > 0; }, options.capSeconds);
    watch.waitForQuiet(500, options.capSeconds);
    value("block_sort_ms", meter.stopMs());

    ours.reopen();
    watch.waitForQuiet(500, options.capSeconds);

    // Ctrl+End as the user presses it, again each time it lands on a row that is not yet the
    // table's last (a view knows only the rows read so far).
    meter.start();
    QElapsedTimer timer;
    timer.start();
    const qint64 last = options.rows - 1;
    while (ours.view()->currentIndex().row() < last &&
           timer.elapsed() < options.capSeconds * 1000) {
        QCoreApplication::postEvent(
            ours.view(), new QKeyEvent(QEvent::KeyPress, Qt::Key_End, Qt::ControlModifier));
        // As fast as a held key repeats.
        pumpEvents(33);
    }
    value("block_end_ms", meter.stopMs());
    value("end_s", double(timer.elapsed()) / 1000.0);
    if (ours.view()->currentIndex().row() < last) {
        note(QStringLiteral("Ctrl+End reached row %1 of %2 within the cap (%3 s)")
                 .arg(ours.view()->currentIndex().row() + 1)
                 .arg(options.rows)
                 .arg(options.capSeconds));
    }
    return 0;
}

// ---- The searches on the sample company database ---------------------------------------------

// A search of the catalogue and what its focused column is filtered for: a text no row holds,
// and one about 1 % of the rows hold, typed as a user would and found by the engine's own LIKE
// as it is (it holds no accent).
struct SampleSearch {
    QString preset;
    void (TfrmPesquisaGeral::*prepare)(bool, platform::DataSet*, const QString&);
    QString noMatch;
    QString match;

    const PesquisaBanco& catalogued() const { return PesquisaDoCatalogo(preset); }
    // The search's own text, as the form writes it without a caller's condition.
    QString sql() const {
        const QString table = catalogued().tabela.toUpper();
        return TextoPesquisa(table) + FechoPesquisa(table);
    }
    QString focusedField() const {
        return catalogued().colunas.at(catalogued().colunaFocada).campo;
    }
};

const SampleSearch& sampleSearch(const Options& options) {
    static const SampleSearch customer{QStringLiteral("PreparaPesquisaCliente"),
                                       &TfrmPesquisaGeral::PreparaPesquisaCliente,
                                       QStringLiteral("xyzw"), QStringLiteral("vale verde")};
    // Invoice codes run from 1 up: those holding "123" are about 0.5 %, the nearest typed digits
    // come to 1 % at a million rows and at ten.
    static const SampleSearch invoice{QStringLiteral("PreparaPesquisaSINF"),
                                      &TfrmPesquisaGeral::PreparaPesquisaSINF,
                                      QStringLiteral("xyzw"), QStringLiteral("123")};
    if (options.search == QLatin1String("customer")) {
        return customer;
    }
    if (options.search == QLatin1String("invoice")) {
        return invoice;
    }
    fail(QStringLiteral("unknown search ") + options.search);
}

// The search as a calling program prepares it, shown without waiting on it so that its grid can
// be watched.
struct OurSearch {
    const SampleSearch& search;
    platform::SqlQuery query;
    TfrmPesquisaGeral form;

    explicit OurSearch(const SampleSearch& which) : search(which) {
        query.setConnectionName(kConnection);
        view();  // made now, so its viewport can be watched before the first paint
    }

    void prepareAndShow() {
        (form.*search.prepare)(false, &query, QString());
        form.show();
    }

    QTableView* view() const { return form.gridPesquisa->site(); }
    platform::FilterModel* filter() const { return form.gridPesquisaDBTableView1->filter(); }
    int focusedColumn() const { return form.gridPesquisaDBTableView1->focusedColumn(); }
};

int runSearchPaint(const Options& options) {
    openDatabase(options);
    const SampleSearch& search = sampleSearch(options);
    const auto hasRows = [](QAbstractItemModel* model) {
        return [model] { return model->rowCount() > 0; };
    };
    double ms = -1;
    if (options.side == QLatin1String("ours")) {
        OurSearch ours(search);
        PaintWatch watch(ours.view(), ours.view()->model());
        watch.restart();
        ours.prepareAndShow();
        ms = watch.waitForPaint(hasRows(ours.view()->model()), options.capSeconds);
    } else {
        FloorGrid floor(search.sql());
        PaintWatch watch(&floor.view, &floor.model);
        watch.restart();
        floor.open();
        floor.view.show();
        ms = watch.waitForPaint(hasRows(&floor.model), options.capSeconds);
    }
    if (ms < 0) {
        fail(QStringLiteral("no rows painted within the cap"));
    }
    value("searchpaint_ms", ms);
    value("searchpaint_hwm_mib", peakMiB());
    return 0;
}

// The engine's own scan of the search's focused column over the search's own text: a count for
// the text nobody holds, the first 256 rows for the one a few hold.
int runSearchEngineFilter(const Options& options) {
    openDatabase(options);
    const SampleSearch& search = sampleSearch(options);
    const QString condition = isPostgres(options) ? QStringLiteral("CAST(s.%1 AS text) ILIKE ?")
                                                  : QStringLiteral("s.%1 LIKE ?");
    const QString where = QStringLiteral(" FROM (%1) AS s WHERE ").arg(search.sql()) +
                          condition.arg(search.focusedField());
    const auto timed = [](const QString& sql, const QString& typed) {
        QElapsedTimer timer;
        timer.start();
        QSqlQuery query(QSqlDatabase::database(kConnection));
        query.setForwardOnly(true);
        query.prepare(sql);
        query.addBindValue(QStringLiteral("%%1%").arg(typed));
        if (!query.exec()) {
            fail(sql + QStringLiteral(": ") + query.lastError().text());
        }
        while (query.next()) {
        }
        return double(timer.nsecsElapsed()) / 1e6;
    };
    std::vector<double> noMatch;
    std::vector<double> match;
    for (int run = 0; run < options.runs; ++run) {
        noMatch.push_back(timed(QStringLiteral("SELECT count(*)") + where, search.noMatch));
        match.push_back(
            timed(QStringLiteral("SELECT *") + where + QStringLiteral(" LIMIT 256"), search.match));
    }
    value("searchfilter_nomatch_ms", median(noMatch));
    value("searchfilter_match_ms", median(match));
    return 0;
}

// A keystroke in the search's filter row, in its focused column, timed as runGridFilter times
// ours.
int runSearchFilter(const Options& options) {
    if (options.side != QLatin1String("ours")) {
        return runSearchEngineFilter(options);
    }
    openDatabase(options);
    OurSearch ours(sampleSearch(options));
    platform::FilterModel* filter = ours.filter();
    PaintWatch watch(ours.view(), ours.view()->model());
    const auto type = [&](const QString& text, const std::function<bool()>& shown) {
        watch.waitForQuiet(500, options.capSeconds);
        watch.restart();
        filter->setColumnFilter(ours.focusedColumn(), text);
        return watch.waitForResetShown(shown, options.capSeconds);
    };
    // Each keystroke on a search prepared afresh, as the user who opens it and types.
    std::vector<double> noMatch;
    std::vector<double> match;
    std::vector<double> paste;
    // A paste that no row holds: it must cost no more than a short text's scan.
    const QString pasted =
        ours.search.noMatch.repeated(10000 / ours.search.noMatch.size() + 1).left(10000);
    int matched = 0;
    for (int run = 0; run < options.runs; ++run) {
        ours.prepareAndShow();
        noMatch.push_back(type(ours.search.noMatch, [&] { return filter->rowCount() == 0; }));
        ours.prepareAndShow();
        paste.push_back(type(pasted, [&] { return filter->rowCount() == 0; }));
        ours.prepareAndShow();
        match.push_back(type(ours.search.match, [&] { return filter->rowCount() > 0; }));
        watch.waitForQuiet(500, options.capSeconds);
        matched = filter->rowCount();
        if (noMatch.back() < 0 || match.back() < 0) {
            break;
        }
    }
    settledValue("searchfilter_nomatch_ms", noMatch);
    settledValue("searchfilter_paste_ms", paste);
    settledValue("searchfilter_match_ms", match);
    value("searchfilter_match_rows", matched);
    return 0;
}

// How long the user-interface thread is held when the search's filters are enabled (every row
// read into memory), then by a header click that sorts those rows and by a filter keystroke
// over them.
int runSearchBlock(const Options& options) {
    openDatabase(options);
    OurSearch ours(sampleSearch(options));
    platform::FilterModel* filter = ours.filter();
    PaintWatch watch(ours.view(), ours.view()->model());
    ours.prepareAndShow();
    watch.waitForQuiet(500, options.capSeconds);
    BlockMeter meter;

    meter.start();
    ours.form.chkRecursoAvancado->setChecked(true);
    QElapsedTimer loaded;
    loaded.start();
    while (ours.query.loadingRows() && loaded.elapsed() < options.capSeconds * 1000) {
        pumpEvents(1);
    }
    value("searchblock_load_s", double(loaded.elapsed()) / 1000.0);
    watch.waitForQuiet(500, options.capSeconds);
    value("searchblock_load_ms", meter.stopMs());
    value("searchblock_rows", filter->rowCount());

    meter.start();
    ours.view()->sortByColumn(ours.focusedColumn(), Qt::DescendingOrder);
    QElapsedTimer sorted;
    sorted.start();
    while (filter->sorting() && sorted.elapsed() < options.capSeconds * 1000) {
        pumpEvents(1);
    }
    value("searchblock_sort_s", double(sorted.elapsed()) / 1000.0);
    watch.waitForQuiet(500, options.capSeconds);
    value("searchblock_sort_ms", meter.stopMs());

    meter.start();
    filter->setColumnFilter(ours.focusedColumn(), ours.search.match);
    QElapsedTimer filtered;
    filtered.start();
    while (filter->working() && filtered.elapsed() < options.capSeconds * 1000) {
        pumpEvents(1);
    }
    value("searchblock_filter_s", double(filtered.elapsed()) / 1000.0);
    watch.waitForQuiet(500, options.capSeconds);
    value("searchblock_filter_ms", meter.stopMs());
    return 0;
}

// Peak memory once the view stands on the last row, and the time to get there.
int runSearchScroll(const Options& options) {
    openDatabase(options);
    const SampleSearch& search = sampleSearch(options);
    std::unique_ptr<OurSearch> ours;
    std::unique_ptr<FloorGrid> floor;
    QTableView* view = nullptr;
    if (options.side == QLatin1String("ours")) {
        ours = std::make_unique<OurSearch>(search);
        ours->prepareAndShow();
        view = ours->view();
    } else {
        floor = std::make_unique<FloorGrid>(search.sql());
        floor->open();
        floor->view.show();
        view = &floor->view;
    }
    pumpEvents(50);
    double seconds = 0;
    if (!scrollTo(view, options.rows - 1, options.capSeconds, seconds)) {
        note(QStringLiteral("scrolling stopped at the cap (%1 s) with %2 of %3 rows known")
                 .arg(options.capSeconds)
                 .arg(view->model()->rowCount())
                 .arg(options.rows));
        return 0;
    }
    value("searchlast_hwm_mib", peakMiB());
    value("searchlast_s", seconds);
    return 0;
}

bool parseArguments(const QStringList& arguments, Options& options) {
    for (int i = 1; i < arguments.size(); ++i) {
        const QString& arg = arguments.at(i);
        const bool hasValue = i + 1 < arguments.size();
        if (!hasValue) {
            return false;
        }
        const QString next = arguments.at(++i);
        if (arg == QLatin1String("--engine")) {
            options.engine = next;
        } else if (arg == QLatin1String("--database")) {
            options.database = next;
        } else if (arg == QLatin1String("--rows")) {
            options.rows = next.toLongLong();
        } else if (arg == QLatin1String("--measure")) {
            options.measure = next;
        } else if (arg == QLatin1String("--search")) {
            options.search = next;
        } else if (arg == QLatin1String("--side")) {
            options.side = next;
        } else if (arg == QLatin1String("--search-indexes")) {
            options.searchIndexes = next;
        } else if (arg == QLatin1String("--runs")) {
            options.runs = next.toInt();
        } else if (arg == QLatin1String("--cap")) {
            options.capSeconds = next.toDouble();
        } else {
            return false;
        }
    }
    return (options.engine == QLatin1String("sqlite") || isPostgres(options)) &&
           !options.database.isEmpty() && options.rows > 0 && options.runs > 0;
}

}  // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    Options options;
    if (!parseArguments(app.arguments(), options)) {
        fail(
            QStringLiteral("usage: bench_grid_probe --engine sqlite|postgres --database "
                           "FILE|CONNINFO --rows N --measure WHAT [--search customer|invoice] "
                           "[--side ours|floor] [--runs N] [--cap SECONDS]"));
    }
    const std::vector<std::pair<QString, std::function<int(const Options&)>>> measures = {
        {QStringLiteral("prepare"), runPrepare},
        {QStringLiteral("paint"), runPaint},
        {QStringLiteral("scroll"), runScroll},
        {QStringLiteral("loaded"), runLoaded},
        {QStringLiteral("keystroke"), runKeystroke},
        {QStringLiteral("gridfilter"), runGridFilter},
        {QStringLiteral("block"), runBlock},
        {QStringLiteral("sampleprepare"), runPrepare},
        {QStringLiteral("searchpaint"), runSearchPaint},
        {QStringLiteral("searchfilter"), runSearchFilter},
        {QStringLiteral("searchscroll"), runSearchScroll},
        {QStringLiteral("searchblock"), runSearchBlock},
    };
    for (const auto& [name, measure] : measures) {
        if (name == options.measure) {
            try {
                return measure(options);
            } catch (const std::exception& error) {
                fail(QString::fromUtf8(error.what()));
            }
        }
    }
    fail(QStringLiteral("unknown measurement ") + options.measure);
}
