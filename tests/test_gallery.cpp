/*
 * Drives the gallery window end to end against a sample company database. QtTest runs these slots
 * in declaration order, and they share one gallery window, the shared forms and the sample file.
 * initTestCase points settings and data folders into a temporary directory, so the first
 * prepareDatabase builds the sample SQLite file behind a progress bar. Later tests cancel and redo
 * builds, walk the tree of library calls, and open each entry through a watcher that closes its
 * modal form as a user would. They then compare the gallery's result rows with what the form
 * holds, while ProgressWatch, rebuildSample and sampleCustomers watch and drive the database
 * builds.
 */
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QProgressDialog>
#include <QPushButton>
#include <QScopeGuard>
#include <QSettings>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QTreeWidget>
#include <optional>

#include "components/ebotoes2.h"
#include "forms/FormulariosCompartilhados.h"
#include "forms/chart/utiConfGrafico.h"
#include "forms/dialogs/UMessage.h"
#include "forms/dialogs/utiAguardeGeral.h"
#include "forms/dialogs/utiInputBoxQV.h"
#include "forms/installments/utiDivParcelasGeral.h"
#include "forms/search/CatalogoPesquisas.h"
#include "forms/search/utiPesquisaGeral.h"
#include "forms/wiki/sQVwiki.h"
#include "platform/core/DateTime.h"
#include "platform/data/TableModel.h"
#include "platform/ui/Grid.h"
#include "platform/ui/ModalResult.h"
#include "platform/ui/NumericEdits.h"
#include "platform/ui/TextEdit.h"
#include "support/EventLoopWatchdog.h"
#include "support/ModalDriver.h"
#include "support/TestDatabases.h"
#include "support/TestMain.h"
#include "tools/gallery/GalleryDatabase.h"
#include "tools/gallery/GalleryEntries.h"
#include "tools/gallery/GalleryWindow.h"
#include "tools/sampledb/SampleDatabase.h"

using gallery::frmGaleria;
using gallery::Kind;
using Rows = QList<std::pair<QString, QString>>;

namespace {

// Booleans written the way the expected rows need them, so they compare equal with the gallery's
// result rows.
QString yesNo(bool value) {
    return value ? QStringLiteral("true") : QStringLiteral("false");
}

// String values appear in double quotes in the result rows.
QString quoted(const QString& text) {
    return QLatin1Char('"') + text + QLatin1Char('"');
}

// Presses Esc in the window, as a user does.
void pressEsc(QWidget* window) {
    // Keys go to the focused widget when there is one, where a user's key would land; otherwise
    // they go to the window.
    QWidget* target = QApplication::focusWidget() ? QApplication::focusWidget() : window;
    QTest::keyClick(target, Qt::Key_Escape);
}

// The search form's rows once the grid has read its first page.
int searchRows() {
    // Counts the rows the search grid's model holds so far. It goes through the shared
    // frmPesquisaGeral, so it only means something while that form is up.
    return frmPesquisaGeral->gridPesquisa->site()->model()->rowCount();
}

// Watches the progress bar of the sample database while it is being made, and the texts it
// shows; `cancel` presses its Cancel button as soon as it shows.
struct ProgressWatch {
    // Polls every 5 ms. The timer only fires while the code under test runs the event loop, which
    // it must do for the dialog to show. The dialog is found by its object name among the
    // gallery's children.
    explicit ProgressWatch(bool cancel) {
        timer.setInterval(5);
        QObject::connect(&timer, &QTimer::timeout, &timer, [this, cancel] {
            auto* dialog =
                frmGaleria->findChild<QProgressDialog*>(QStringLiteral("progressoBanco"));
            if (dialog && dialog->isVisible()) {
                seen = true;
                // Each label text is kept once, in the order first seen, for the Falta check in
                // rebuildReplacesTheSample.
                if (!texts.contains(dialog->labelText())) {
                    texts << dialog->labelText();
                }
                if (cancel) {
                    // Esc on the dialog stands for its Cancel button and is sent at every tick
                    // while the dialog is still visible.
                    QTest::keyClick(dialog, Qt::Key_Escape);
                }
            }
        });
        timer.start();
    }
    QTimer timer;
    bool seen = false;
    QStringList texts;
};

// Asks the gallery to make the sample again with `rows`, as a user does: the size typed in the
// dialog, Enter, and Yes to the question.
void rebuildSample(const QString& rows) {
    // The answer to the Yes/No question is armed only inside the size dialog's callback, just
    // before Return asks it. It lives out here so it outlasts the callback until rebuildSample
    // returns.
    std::optional<testing_support::ModalWatch> question;
    testing_support::SeenMessage asked;
    auto size = testing_support::onNextModal([&](QWidget* modal) {
        auto* sizes = modal->findChild<QComboBox*>();
        QVERIFY(sizes);
        // Selects the current size, so the typed rows replace it.
        sizes->lineEdit()->selectAll();
        QTest::keyClicks(sizes, rows);
        question.emplace(testing_support::answerNextMessage(asked, QStringLiteral("&Sim")));
        QTest::keyClick(sizes, Qt::Key_Return);
    });
    frmGaleria->rebuildSampleDatabase();
    // Fails if the confirmation question never came up.
    QVERIFY(asked.seen);
}

// The sample's customers as the gallery's connection reads them.
qint64 sampleCustomers() {
    // Uses the gallery's own galeria connection, so it sees the sample the gallery has open. It
    // returns -1 when the query fails, which no expected count equals.
    QSqlQuery count(QSqlDatabase::database(QStringLiteral("galeria")));
    return count.exec(QStringLiteral("SELECT COUNT(*) FROM CLIENTES")) && count.next()
               ? count.value(0).toLongLong()
               : -1;
}

}  // namespace

// Slots run in declaration order and share state: each test relies on the sample and the gallery
// left by the ones before it.
class TestGallery : public QObject {
    Q_OBJECT

    QTemporaryDir home;
    // Where the sample lands once XDG_DATA_HOME points into home; set in initTestCase.
    QString sampleFile;

private slots:
    // A fresh machine: no settings, no data folder. The gallery makes the sample on first use,
    // with a progress bar.
    void initTestCase() {
        QVERIFY(home.isValid());
        // Both settings scopes and the data folder are moved into the temporary directory. The run
        // therefore starts with no settings and no sample, and home is removed when the test
        // object goes.
        QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, home.filePath("config"));
        QSettings::setPath(QSettings::NativeFormat, QSettings::SystemScope,
                           home.filePath("config"));
        qputenv("XDG_DATA_HOME", home.filePath("data").toUtf8());
        sampleFile = home.filePath("data/test_gallery/empresa.sqlite");

        auto* app = platform::Application::instance();
        // Creates the gallery and the shared forms it opens, which later tests reach through their
        // globals.
        app->createForm(frmGaleria);
        CriaFormulariosCompartilhados(*app);
        frmGaleria->show();
        QVERIFY(QTest::qWaitForWindowExposed(frmGaleria));

        // There is no sample yet, so prepareDatabase must build it and the progress bar must show.
        // Afterwards the file exists and the label names it.
        QVERIFY(!QFileInfo::exists(sampleFile));
        ProgressWatch progress(false);
        QVERIFY(frmGaleria->prepareDatabase());
        QVERIFY(progress.seen);
        QVERIFY(QFileInfo::exists(sampleFile));
        QVERIFY(frmGaleria->lblBanco->text().contains(QFileInfo(sampleFile).fileName()));
    }

    // Stopped while it is being made, the sample leaves no file behind: the next first use
    // starts again instead of opening half a database.
    void stoppedSampleLeavesNothing() {
        // A second SQLite file, so cancelling its build cannot touch the sample the other tests
        // use.
        const QString other = home.filePath("data/outro.sqlite");
        platform::CompanyDatabaseSettings settings;
        settings.driver = QStringLiteral("QSQLITE");
        settings.name = other;
        frmGaleria->useDatabase(settings);
        {
            ProgressWatch progress(true);
            // Cancelled at the first sight of the progress bar, prepareDatabase reports failure
            // and must leave no file at that path.
            QVERIFY(!frmGaleria->prepareDatabase());
            QVERIFY(progress.seen);
        }
        QVERIFY(!QFileInfo::exists(other));
        settings.name = sampleFile;
        frmGaleria->useDatabase(settings);
        ProgressWatch progress(false);
        // Back on the sample, prepareDatabase succeeds without a progress bar, because the file
        // already holds the sample.
        QVERIFY(frmGaleria->prepareDatabase());
        QVERIFY2(!progress.seen, "the sample made before is used again");
    }

    // Column 1 of every call item holds the call. The tree must hold exactly the catalogue's
    // search presets plus the fixed list of other entries, each as often as listed, in any order.
    void treeHoldsTheWholeLibrary() {
        QStringList calls;
        const QTreeWidget* tree = frmGaleria->arvore;
        for (int g = 0; g < tree->topLevelItemCount(); ++g) {
            for (int c = 0; c < tree->topLevelItem(g)->childCount(); ++c) {
                calls << tree->topLevelItem(g)->child(c)->text(1);
            }
        }
        QStringList expected = PresetsDoCatalogo();
        expected << "Mensagem(texto, tipo)"
                 << "Mensagem(titulo, texto, tipo)"
                 << "Mensagem(titulo, texto, tipo, foco)"
                 << "frmInputBoxQV"
                 << "frmAguarde"
                 << "frmUtiDivideParcelas"
                 << "frmNewConfGrafico"
                 << "AbrirQVwiki"
                 << "PreparaPesquisaCST_ICMS"
                 << "PreparaPesquisaCST_PIS"
                 << "PreparaPesquisaIndicadorNatReceita"
                 << "PreparaPesquisaNaturezaBaseCredito"
                 << "PreparaPesquisaEFD_PIS_COF_Tabela_4_3_7"
                 << "PreparaPesquisaCodigoDetalhamentoBlocoM"
                 << "PreparaPesquisaCodigoReceita"
                 << "PreparaPesquisaAjusteICMS";
        calls.sort();
        expected.sort();
        QCOMPARE(calls, expected);
    }

    // Each part of the library is one branch of the tree, whatever the order its entries are
    // declared in; a code list kept in the database is among the other code lists.
    void eachGroupIsOneBranch() {
        // Branch names must be unique, and the code-list branch must differ from the
        // database-search branch. Each catalogue preset must sit in the code-list branch exactly
        // when its listaDeCodigos is not empty.
        const QTreeWidget* tree = frmGaleria->arvore;
        QStringList groups;
        QHash<QString, QString> groupOfCall;
        for (int g = 0; g < tree->topLevelItemCount(); ++g) {
            const QTreeWidgetItem* group = tree->topLevelItem(g);
            groups << group->text(0);
            for (int c = 0; c < group->childCount(); ++c) {
                groupOfCall.insert(group->child(c)->text(1), group->text(0));
            }
        }
        // A set of the names as large as the list means that no name repeats.
        QCOMPARE(QSet<QString>(groups.cbegin(), groups.cend()).size(), groups.size());
        // Two known presets pick out the two branches: one code list and one ordinary search.
        const QString codeLists = groupOfCall.value(QStringLiteral("PreparaPesquisaCST_PIS"));
        const QString searches = groupOfCall.value(QStringLiteral("PreparaPesquisaCliente"));
        QVERIFY(!codeLists.isEmpty() && codeLists != searches);
        int keptInTheDatabase = 0;
        for (const QString& preset : PresetsDoCatalogo()) {
            const bool codeList = !PesquisaDoCatalogo(preset).listaDeCodigos.isEmpty();
            keptInTheDatabase += codeList;
            QCOMPARE(groupOfCall.value(preset), codeList ? codeLists : searches);
        }
        // At least one preset must be a code list, or the loop above would never test the
        // code-list branch.
        QVERIFY(keptInTheDatabase > 0);
    }

    // Every entry opens as its caller opens it, is closed as a user closes it, and the gallery
    // then shows what that caller reads from the form.
    void everyEntry_data() {
        // One row per gallery entry, named by its call; everyEntry looks the entry up again by
        // that name.
        QTest::addColumn<QString>("call");
        for (const gallery::Entry& entry : gallery::entries()) {
            QTest::newRow(qPrintable(entry.call)) << entry.call;
        }
    }

    void everyEntry() {
        QFETCH(QString, call);
        const gallery::Entry* entry = gallery::entryByCall(call);
        QVERIFY(entry);
        if (entry->kind == Kind::Wiki && QGuiApplication::platformName() == "xcb") {
            // On a display the browser engine loads the system's GL driver, which leaves memory
            // behind at exit that the leak checker cannot place; test_sQVwiki_x11 shows the
            // wiki form on a display.
            QSKIP("The wiki form's run on a display is test_sQVwiki_x11's");
        }
        // The caller's value must reach the form; the input box's edit is later checked to still
        // hold it after Esc.
        QVERIFY(frmGaleria->selectEntry(call));
        frmGaleria->edtValorInicial->setText(QStringLiteral("valor do chamador"));
        // The wiki form stays on this machine.
        frmGaleria->edtEndereco->setText(QStringLiteral("about:blank"));

        if (entry->kind == Kind::Wait) {
            // Not modal: the caller polls the flag while the form is up; Cancel is how a user
            // ends it.
            QTimer cancel;
            cancel.setInterval(5);
            connect(&cancel, &QTimer::timeout, &cancel, [&cancel] {
                if (frmAguarde->isVisible()) {
                    cancel.stop();
                    QTest::mouseClick(frmAguarde->btnCancelar, Qt::LeftButton);
                }
            });
            cancel.start();
            // An hour, so the wait form cannot end on its own before the timer clicks Cancel.
            frmGaleria->spinSegundos->setValue(3600);
            // Once this returns, the wait form must be hidden and CancelaProcesso set, and the
            // gallery's first row must report it.
            frmGaleria->openCurrentEntry();
            QVERIFY(!frmAguarde->isVisible());
            QVERIFY(frmAguarde->CancelaProcesso);
            QCOMPARE(frmGaleria->results().value(0),
                     std::make_pair(QStringLiteral("CancelaProcesso"), QStringLiteral("true")));
            return;
        }

        QString opened;
        int messageResult = platform::mr::None;
        // onNextModal runs this callback when the entry's modal form comes up. Each kind is closed
        // the way the switch below sets out, and what the form held is then compared with the
        // gallery's rows.
        auto watch = testing_support::onNextModal([&](QWidget* modal) {
            // A failed check must not leave the test waiting on the form.
            const auto closeLeftOpen = qScopeGuard([modal] { modal->close(); });
            // A user acts once the window has come up in front.
            QTRY_COMPARE(QApplication::activeWindow(), modal);
            opened = modal->windowTitle();
            switch (entry->kind) {
                case Kind::Message:
                    // No Esc here: the close box.
                    QVERIFY(qobject_cast<TfrmMensagemQV*>(modal));
                    modal->close();
                    // Read after closing by the close box, so the expected row depends on whatever
                    // result that close leaves.
                    messageResult = static_cast<platform::Form*>(modal)->modalResult();
                    break;
                case Kind::Installments:
                    QCOMPARE(modal, frmUtiDivideParcelas);
                    modal->close();
                    break;
                case Kind::Wiki:
                    QVERIFY(qobject_cast<TfrmQVwiki*>(modal));
                    pressEsc(modal);
                    break;
                case Kind::InputBox:
                case Kind::Chart:
                    pressEsc(modal);
                    break;
                case Kind::DatabaseSearch:
                    QCOMPARE(modal, frmPesquisaGeral);
                    // Waits for the grid to read its first page from the sample before Esc.
                    QTRY_VERIFY2(searchRows() > 0, "the sample has rows for every search");
                    pressEsc(modal);
                    break;
                case Kind::CodeList:
                    QCOMPARE(modal, frmPesquisaGeral);
                    // PreparaPesquisaCodigoDetalhamentoBlocoM is the one code list allowed to have
                    // no rows.
                    QVERIFY(searchRows() > 0 ||
                            call == QLatin1String("PreparaPesquisaCodigoDetalhamentoBlocoM"));
                    // The click must leave Confirma false, as checked after the form returns.
                    QTest::mouseClick(frmPesquisaGeral->eBitBtn21, Qt::LeftButton);
                    break;
                case Kind::Wait:
                    break;
            }
        });
        frmGaleria->openCurrentEntry();
        QVERIFY2(!opened.isEmpty(), "a modal form opened");

        // The rows the gallery must show are rebuilt here from the form's own fields and from the
        // globals its caller reads. They must match exactly, order included.
        Rows expected;
        switch (entry->kind) {
            case Kind::Message:
                // true only for a Yes or Ok result.
                expected = {{call, yesNo(messageResult == platform::mr::Yes ||
                                         messageResult == platform::mr::Ok)}};
                break;
            case Kind::InputBox:
                // The Esc-closed input box must report 8, and the row carries that same number as
                // text.
                QCOMPARE(frmInputBoxQV->modalResult(), 8);
                expected = {{"ModalResult", "8"},
                            {"edtValor.Text", quoted(frmInputBoxQV->edtValor->text())}};
                QCOMPARE(frmInputBoxQV->edtValor->text(), QStringLiteral("valor do chamador"));
                break;
            case Kind::Installments:
                expected = {{"confirma", yesNo(frmUtiDivideParcelas->confirma)}};
                // Twelve instalments are read from index 1 to 12. A due date of 0 is shown as 0;
                // any other is shown as a day/month/year date.
                for (int i = 1; i <= 12; ++i) {
                    const double due = frmUtiDivideParcelas->VetVencimento[i];
                    expected.append({QStringLiteral("VetVencimento[%1]").arg(i),
                                     due == 0 ? QStringLiteral("0")
                                              : platform::dateFromDateTime(due).toString(
                                                    QStringLiteral("dd/MM/yyyy"))});
                    // Values use Brazilian Portuguese formatting with two decimals, so 12.5 shows
                    // as 12,50.
                    expected.append({QStringLiteral("VetValor[%1]").arg(i),
                                     QLocale(QLocale::Portuguese, QLocale::Brazil)
                                         .toString(frmUtiDivideParcelas->VetValor[i], 'f', 2)});
                }
                break;
            case Kind::Chart:
                expected = {{"ConfirmaGraf", yesNo(ConfirmaGraf)},
                            {"EstiloGraf1 (linhas)", yesNo(EstiloGraf1)},
                            {"EstiloGraf2 (área)", yesNo(EstiloGraf2)},
                            {"EstiloGraf3 (pontos)", yesNo(EstiloGraf3)},
                            {"EstiloGraf4 (barras verticais)", yesNo(EstiloGraf4)},
                            {"EstiloGraf5 (barras horizontais)", yesNo(EstiloGraf5)},
                            {"EstiloGraf6 (pizza)", yesNo(EstiloGraf6)},
                            {"SomenteGraf", yesNo(SomenteGraf)},
                            {"mConfirma", QString::number(frmNewConfGrafico->mConfirma)}};
                break;
            case Kind::Wiki:
                // The Wiki rows are taken from the gallery itself, so only their shape is checked:
                // one row named AbrirQVwiki.
                expected = frmGaleria->results();
                QCOMPARE(expected.size(), 1);
                QCOMPARE(expected.front().first, QStringLiteral("AbrirQVwiki"));
                break;
            case Kind::DatabaseSearch:
                // A database search's window title is its catalogue title; it then shares the
                // code-list checks.
                QCOMPARE(opened, PesquisaDoCatalogo(call).titulo);
                [[fallthrough]];
            case Kind::CodeList:
                // Neither Esc nor that button confirms a row, so Confirma is false.
                QVERIFY(!frmPesquisaGeral->Confirma);
                expected = {
                    {"Confirma", yesNo(frmPesquisaGeral->Confirma)},
                    {"RetornaChavePesquisa()", quoted(frmPesquisaGeral->RetornaChavePesquisa())}};
                break;
            case Kind::Wait:
                break;
        }
        QCOMPARE(frmGaleria->results(), expected);
    }

    // What a user does: types part of a search's name, Enter goes to the tree and Enter there
    // opens it; the typing lands in the search's filter row, Down and Enter confirm a row; the
    // gallery shows the key.
    void keyboardWalk() {
        // The gallery must be the active window for typed keys to reach it.
        frmGaleria->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(frmGaleria));
        frmGaleria->edtBusca->setFocus();
        QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("pesquisa de clientes"));
        // Collects only the call items the typing left unhidden; the client search must be the
        // only one.
        QStringList shown;
        const QTreeWidget* tree = frmGaleria->arvore;
        for (int g = 0; g < tree->topLevelItemCount(); ++g) {
            for (int c = 0; c < tree->topLevelItem(g)->childCount(); ++c) {
                if (!tree->topLevelItem(g)->child(c)->isHidden()) {
                    shown << tree->topLevelItem(g)->child(c)->text(1);
                }
            }
        }
        QCOMPARE(shown, QStringList{"PreparaPesquisaCliente"});

        // Return in the search box must move focus to the tree; the next Return there opens the
        // selected search.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        QCOMPARE(QApplication::focusWidget(), frmGaleria->arvore);
        const PesquisaBanco& search = PesquisaDoCatalogo(QStringLiteral("PreparaPesquisaCliente"));
        auto watch = testing_support::onNextModal([&search](QWidget* modal) {
            // A failed check must not leave the test waiting on the form.
            const auto closeLeftOpen = qScopeGuard([modal] { modal->close(); });
            QTRY_COMPARE(QApplication::activeWindow(), modal);
            // Text of the first row in the search's focused column, read from the live grid model.
            const auto firstName = [&search] {
                const QAbstractItemModel* rows = frmPesquisaGeral->gridPesquisa->site()->model();
                return rows->index(0, search.colunaFocada).data().toString();
            };
            QTRY_VERIFY(searchRows() > 0);
            // The first row must not match before typing, so the later match shows that the filter
            // acted.
            QVERIFY(!firstName().contains(QStringLiteral("silva"), Qt::CaseInsensitive));
            QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("silva"));
            QTRY_VERIFY(firstName().contains(QStringLiteral("silva"), Qt::CaseInsensitive));
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Down);
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        });
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);

        // Read after the modal form has closed; the shared form keeps the confirmed key.
        const QString key = frmPesquisaGeral->RetornaChavePesquisa();
        QVERIFY(!key.isEmpty());
        QCOMPARE(frmGaleria->results(),
                 (Rows{{"Confirma", "true"}, {"RetornaChavePesquisa()", quoted(key)}}));
        QSqlQuery name(QSqlDatabase::database(QStringLiteral("galeria")));
        // Looks the confirmed key up in the sample's table and checks that the row's focused
        // column matches the filter, so the confirmed row is one the filter kept.
        QVERIFY(name.exec(QStringLiteral("SELECT %1 FROM %2 WHERE %3 = %4")
                              .arg(search.colunas.at(search.colunaFocada).campo, search.tabela,
                                   search.chave, key)));
        QVERIFY(name.next());
        QVERIFY2(name.value(0).toString().contains(QStringLiteral("silva"), Qt::CaseInsensitive),
                 qPrintable(name.value(0).toString()));
    }

    // Made again over the sample in use, while the window goes on answering: the progress bar
    // tells the time left, and the searches then read the new sample. Stopped, the sample
    // before stays, and nothing is left beside it.
    void rebuildReplacesTheSample() {
        // Starts from the sample built on first use, which holds kFirstUseRows customers.
        QVERIFY(frmGaleria->prepareDatabase());
        QCOMPARE(sampleCustomers(), gallery::GalleryDatabase::kFirstUseRows);
        const QStringList onlyTheSample{QFileInfo(sampleFile).fileName()};
        {
            // The watchdog measures the longest time the event loop was blocked during the
            // rebuild. That time must stay under kLongestStallMs, so the window keeps answering.
            testing_support::EventLoopWatchdog watchdog;
            ProgressWatch progress(false);
            rebuildSample(QStringLiteral("5000"));
            QVERIFY(progress.seen);
            // At least one progress text must contain Falta; all texts seen are printed on
            // failure.
            QVERIFY2(!progress.texts.filter(QStringLiteral("Falta")).isEmpty(),
                     qPrintable(progress.texts.join(u'|')));
            // The result text shows 5000 customers with a dot as the thousands separator.
            QCOMPARE(frmGaleria->results().value(0).second,
                     QStringLiteral("criado com 5.000 clientes"));
            QVERIFY2(watchdog.longestStallMs() < testing_support::kLongestStallMs,
                     qPrintable(QString::number(watchdog.longestStallMs())));
        }
        // Prepared again so the count below is read from the rebuilt file.
        QVERIFY(frmGaleria->prepareDatabase());
        QCOMPARE(sampleCustomers(), 5000);

        {
            // This time the build is cancelled as soon as the bar shows, and the 3000-row build
            // must leave the 5000-row sample in place.
            ProgressWatch progress(true);
            rebuildSample(QStringLiteral("3000"));
            QVERIFY(progress.seen);
            QCOMPARE(frmGaleria->results().value(0).second,
                     QStringLiteral("interrompido: as tabelas anteriores ficaram"));
        }
        QVERIFY(frmGaleria->prepareDatabase());
        QCOMPARE(sampleCustomers(), 5000);
        // The sample's folder must hold only the sample file, so the cancelled build left nothing
        // beside it.
        QCOMPARE(QFileInfo(sampleFile).dir().entryList(QDir::Files), onlyTheSample);
    }

    // The connection settings switch the gallery to a PostgreSQL server; an empty database
    // there gets the sample on first use, and the searches read it.
    void postgresFromTheSettings() {
        // Runs only when a test PostgreSQL server is configured.
        if (!testing_support::testPostgresGiven()) {
            QSKIP(testing_support::kNoTestPostgres);
        }
        const QString error = testing_support::openTestPostgres(QStringLiteral("pg"));
        QVERIFY2(error.isEmpty(), qPrintable(error));
        const QSqlDatabase server = QSqlDatabase::database(QStringLiteral("pg"));
        // Drops every sample table, so the server database is empty and prepareDatabase must build
        // the sample there.
        for (const QString& table : sampledb::tableNames()) {
            testing_support::runSql(QStringLiteral("DROP TABLE IF EXISTS %1 CASCADE").arg(table),
                                    QStringLiteral("pg"));
        }
        {
            // Written in their own scope, so the QSettings object is destroyed and its values are
            // synced before the gallery reads them.
            QSettings settings(QStringLiteral("Vantrel"), QStringLiteral("Vantrel"));
            settings.setValue("database/driver", "QPSQL");
            settings.setValue("database/name", server.databaseName());
            settings.setValue("database/host", server.hostName());
            settings.setValue("database/port", server.port());
            settings.setValue("database/user", server.userName());
        }
        // Whatever the outcome, the database settings are removed and the gallery switches to the
        // settings that then remain, so later tests are back on the local sample.
        const auto backToSqlite = qScopeGuard([] {
            QSettings(QStringLiteral("Vantrel"), QStringLiteral("Vantrel")).remove("database");
            frmGaleria->useDatabase(platform::companyDatabaseSettings());
        });
        // The test's own connection is closed before the gallery opens its own to the same server.
        testing_support::closeConnections({QStringLiteral("pg")});

        frmGaleria->useDatabase(platform::companyDatabaseSettings());
        // The label must name PostgreSQL, showing that the settings were read.
        QVERIFY(frmGaleria->lblBanco->text().contains(QStringLiteral("PostgreSQL")));
        ProgressWatch progress(false);
        QVERIFY(frmGaleria->prepareDatabase());
        QVERIFY(progress.seen);

        // The first row of this search is confirmed by its button once the grid has rows.
        QVERIFY(frmGaleria->selectEntry(QStringLiteral("PreparaPesquisaSINF")));
        auto watch = testing_support::onNextModal([](QWidget* modal) {
            const auto closeLeftOpen = qScopeGuard([modal] { modal->close(); });
            QTRY_VERIFY(searchRows() > 0);
            // The first row, as a user confirms it.
            QTest::mouseClick(frmPesquisaGeral->btn1, Qt::LeftButton);
        });
        frmGaleria->openCurrentEntry();
        // Read from the shared search form after it has closed; the gallery must show the same
        // key.
        const QString key = frmPesquisaGeral->RetornaChavePesquisa();
        QVERIFY(key.contains(QLatin1Char('-')));  // number and series
        QCOMPARE(frmGaleria->results(),
                 (Rows{{"Confirma", "true"}, {"RetornaChavePesquisa()", quoted(key)}}));
    }
};

VANTREL_TEST_MAIN(TestGallery)
#include "test_gallery.moc"
