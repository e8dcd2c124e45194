// The data layer's datasets and the models a grid shows them through, with no widget.

#include <QAbstractItemModelTester>
#include <QDate>
#include <QSignalSpy>
#include <QTest>
#include <functional>

#include "platform/core/DateTime.h"
#include "platform/core/Exception.h"
#include "platform/data/DataSet.h"
#include "platform/data/FilterModel.h"
#include "platform/data/TableModel.h"
#include "support/NumberedTable.h"

using platform::DataSetState;
using platform::FieldType;
using testing_support::numberedTable;

namespace {

// Walks the dataset from its first row until eof and collects field n as integers. It leaves the
// cursor at eof, which the first test checks. Because it starts with first(), calling it also
// moves the dataset, so a pending edit or an untouched new row is settled before the rows are
// read.
QList<int> numeros(platform::DataSet& table) {
    QList<int> lidos;
    for (table.first(); !table.eof(); table.next()) {
        lidos << table.fieldByName(QStringLiteral("n"))->asInteger();
    }
    return lidos;
}

}  // namespace

// Each slot builds its own tables, so no state passes between slots. Each data-driven slot has a
// _data companion whose rows reach it through QFETCH.
class TestDataSets : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void walkingAndChangingRows() {
        auto table = numberedTable(4);
        QCOMPARE(numeros(*table), (QList<int>{1, 2, 3, 4}));
        QVERIFY(table->eof());

        // Deleting from the end leaves the new last row current.
        table->last();
        table->deleteRecord();
        // After row 4 of 4 is deleted, recNo is 3: positions count from 1, and the new last row
        // becomes current.
        QCOMPARE(table->recNo(), 3);
        table->deleteRecord();
        QCOMPARE(numeros(*table), (QList<int>{1, 2}));

        // Cancel gives the row back as it was; moving away posts a changed row.
        platform::Field* n = table->fieldByName(QStringLiteral("N"));
        table->first();
        table->edit();
        n->setAsInteger(10);
        table->cancel();
        QCOMPARE(n->asInteger(), 1);
        table->edit();
        n->setAsInteger(10);
        // Moving while in Edit posts the pending change instead of discarding it, which is why the
        // state is back to Browse and the list reads 10, 2.
        table->next();
        QCOMPARE(table->state(), DataSetState::Browse);
        QCOMPARE(numeros(*table), (QList<int>{10, 2}));

        // A new row left untouched is dropped when the dataset moves.
        table->append();
        // The appended row is shown to views (viewRowCount 3) but is not counted as a record
        // (recordCount 2) until it is posted.
        QCOMPARE(table->recordCount(), 2);
        QCOMPARE(table->viewRowCount(), 3);
        table->first();
        QCOMPARE(table->recordCount(), 2);

        // Text is cut to the field's capacity.
        table->edit();
        // In the numbered table, nome holds five characters, so "abcdefgh" is stored as "abcde".
        table->fieldByName(QStringLiteral("nome"))->setAsString(QStringLiteral("abcdefgh"));
        table->post();
        QCOMPARE(table->fieldByName(QStringLiteral("nome"))->asString(), QStringLiteral("abcde"));
    }

    void afterInsertSeesTheRowsAlreadyHeld() {
        auto table = numberedTable(0);
        // The hook runs once the new row is in place but before it is posted. recordCount counts
        // only posted rows, so the first append sees 0 and writes 1, the second sees 1 and writes
        // 2.
        table->setAfterInsert([](platform::DataSet& data) {
            data.fieldByName(QStringLiteral("n"))->setAsInteger(data.recordCount() + 1);
        });
        for (int i = 0; i < 3; ++i) {
            table->append();
            table->post();
        }
        QCOMPARE(numeros(*table), (QList<int>{1, 2, 3}));
        // Editing an empty table appends.
        table->emptyDataSet();
        // On an empty table, edit switches to Insert and the afterInsert hook still runs;
        // recordCount is 0 after emptyDataSet, so n becomes 1.
        table->edit();
        QCOMPARE(table->state(), DataSetState::Insert);
        QCOMPARE(table->fieldByName(QStringLiteral("n"))->asInteger(), 1);
    }

    // Each row pairs an action, run on a fresh empty numbered table, with the exact message of the
    // DatabaseError it must throw.
    void misuseIsADatabaseError_data() {
        QTest::addColumn<std::function<void(platform::MemTable&)>>("action");
        QTest::addColumn<QString>("message");
        using Action = std::function<void(platform::MemTable&)>;
        QTest::newRow("write while browsing") << Action([](platform::MemTable& t) {
            t.fieldByName(QStringLiteral("n"))->setAsInteger(1);
        }) << "Dataset not in edit or insert mode";
        QTest::newRow("post while browsing") << Action([](platform::MemTable& t) { t.post(); })
                                             << "Dataset not in edit or insert mode";
        QTest::newRow("delete from an empty table")
            << Action([](platform::MemTable& t) { t.deleteRecord(); })
            << "Cannot perform this operation on an empty dataset";
        QTest::newRow("move a closed table") << Action([](platform::MemTable& t) {
            t.close();
            t.next();
        }) << "Cannot perform this operation on a closed dataset";
        // The message starts with the table's name, tabela, before the field name.
        QTest::newRow("unknown field")
            << Action([](platform::MemTable& t) { t.fieldByName(QStringLiteral("x")); })
            << "tabela: Field 'x' not found";
    }

    void misuseIsADatabaseError() {
        QFETCH(std::function<void(platform::MemTable&)>, action);
        QFETCH(QString, message);
        auto table = numberedTable(0);
        // QFAIL is reached only if the action returns normally. A matching error is caught and
        // only its message is compared.
        try {
            action(*table);
            QFAIL("no error");
        } catch (const platform::DatabaseError& error) {
            QCOMPARE(error.message(), message);
        }
    }

    void closingKeepsRowsUnlessAProviderFillsThem() {
        auto table = numberedTable(2);
        // With no provider, closing hides the rows: recordCount is 0 while closed, and open brings
        // back the same two rows.
        table->close();
        QCOMPARE(table->recordCount(), 0);
        table->open();
        QCOMPARE(numeros(*table), (QList<int>{1, 2}));
        // Rows that come from a provider's source are dropped on closing and read again.
        auto source = numberedTable(3);
        // The provider wraps a source of three rows, and the table is tied to it through
        // setProvider and the provider name. Closing now drops the table's own two rows, and open
        // reads the source's three.
        platform::DataSetProvider provider;
        provider.setDataSet(source.get());
        table->setProvider(&provider);
        table->setProviderName(QStringLiteral("dspTabela"));
        table->close();
        QCOMPARE(table->recordCount(), 0);
        table->open();
        QCOMPARE(numeros(*table), (QList<int>{1, 2, 3}));
    }

    // Forms keep the fields of their tables: creating a table again with equal definitions
    // keeps them, and new definitions of as many fields give new fields.
    void creatingATableAgain() {
        auto table = numberedTable(2);
        platform::Field* n = table->fieldByName(QStringLiteral("n"));
        // Recreating with unchanged definitions keeps the very same Field object (the pointers are
        // compared) but empties the rows.
        table->createDataSet();
        QCOMPARE(table->fieldByName(QStringLiteral("n")), n);
        QCOMPARE(table->recordCount(), 0);

        // New definitions replace the old ones: two fields result and n is no longer found.
        table->clearFieldDefs();
        table->addFieldDef(QStringLiteral("codigo"), FieldType::Int64);
        table->addFieldDef(QStringLiteral("nome"), FieldType::String, 20);
        table->createDataSet();
        QCOMPARE(table->fieldCount(), 2);
        QVERIFY(!table->findField(QStringLiteral("n")));
        table->append();
        // 9000000000 is past the 32-bit limit of 2147483647, so the asInteger call below throws.
        // nome now holds 20 characters, so the 13-character text is kept whole.
        table->fieldByName(QStringLiteral("codigo"))->setAsLargeInt(Q_INT64_C(9000000000));
        table->fieldByName(QStringLiteral("nome"))->setAsString(QStringLiteral("mais de cinco"));
        table->post();
        QCOMPARE(table->fieldByName(QStringLiteral("codigo"))->asLargeInt(), Q_INT64_C(9000000000));
        QCOMPARE(table->fieldByName(QStringLiteral("nome"))->asString(),
                 QStringLiteral("mais de cinco"));
        // Read as a 32-bit integer, a wide value is refused rather than cut or rounded.
        QVERIFY_THROWS_EXCEPTION(platform::ConvertError,
                                 table->fieldByName(QStringLiteral("codigo"))->asInteger());
        table->edit();
        // 2147483647 is the largest 32-bit integer, so asInteger reads it back without error.
        table->fieldByName(QStringLiteral("codigo"))->setAsLargeInt(Q_INT64_C(2147483647));
        table->post();
        QCOMPARE(table->fieldByName(QStringLiteral("codigo"))->asInteger(), 2147483647);
    }

    // A value written to a field is converted as a driver's value is, and reads back the same
    // after post: dates given as dates or text are dates, and what the type cannot hold is no
    // value rather than a wrong one.
    void writtenValuesAreConvertedToTheFieldType_data() {
        QTest::addColumn<FieldType>("type");
        QTest::addColumn<QVariant>("written");
        QTest::addColumn<QVariant>("read");
        // Both date rows expect whatever toDateTime yields for the day, whether the value was
        // written as a QDate or as ISO text.
        const QVariant day = platform::toDateTime(QDate(2024, 3, 15));
        QTest::newRow("date from a date") << FieldType::Date << QVariant(QDate(2024, 3, 15)) << day;
        QTest::newRow("date from ISO text")
            << FieldType::Date << QVariant(QStringLiteral("2024-03-15")) << day;
        // 4294967303 is 2^32 + 7. An Int64 field parses it from text without loss, and the same
        // number written to an Integer field reads back as no value.
        QTest::newRow("64-bit key from text")
            << FieldType::Int64 << QVariant(QStringLiteral("4294967303"))
            << QVariant(Q_INT64_C(4294967303));
        QTest::newRow("integer from a text that is no number")
            << FieldType::Integer << QVariant(QStringLiteral("abc")) << QVariant();
        QTest::newRow("integer past 32 bits")
            << FieldType::Integer << QVariant(Q_INT64_C(4294967303)) << QVariant();
        // Currency rounds to four decimals: 1.23456 becomes 1.2346.
        QTest::newRow("money keeps four decimals")
            << FieldType::Currency << QVariant(1.23456) << QVariant(1.2346);
    }

    void writtenValuesAreConvertedToTheFieldType() {
        QFETCH(FieldType, type);
        QFETCH(QVariant, written);
        QFETCH(QVariant, read);
        // Each row gets a fresh one-field table. The value is compared before and after post, so
        // the conversion already happens in setValue.
        platform::MemTable table;
        table.addFieldDef(QStringLiteral("campo"), type);
        table.createDataSet();
        platform::Field* field = table.field(0);
        table.append();
        field->setValue(written);
        QCOMPARE(field->value(), read);
        table.post();
        QCOMPARE(field->value(), read);
    }

    // The table model stands apart from any view: Qt's model checker watches it through every
    // change a dataset makes, and a column added to a filled table is one inserted column, not
    // a reset of the rows.
    void tableModelFollowsTheDataset() {
        platform::MemTable table;
        table.addFieldDef(QStringLiteral("chave"), FieldType::Int64);
        table.addFieldDef(QStringLiteral("valor"), FieldType::Currency);
        table.addFieldDef(QStringLiteral("nome"), FieldType::String, 10);
        table.createDataSet();
        platform::TableModel model;
        // The checker is attached before setDataSet, so it also watches the model take up the
        // dataset. QtTest mode fails the test on any broken model rule.
        QAbstractItemModelTester checker(&model,
                                         QAbstractItemModelTester::FailureReportingMode::QtTest);
        model.setDataSet(&table);
        // The key is 4294967303, past 32 bits, which shows that the model keeps the full 64-bit
        // value in RawValueRole.
        const qint64 chave = Q_INT64_C(4294967296) + 7;
        for (int i = 0; i < 3; ++i) {
            table.append();
            table.fieldByName(QStringLiteral("chave"))->setValue(chave + i);
            table.fieldByName(QStringLiteral("valor"))->setAsFloat(1234.5 * (i + 1));
            table.fieldByName(QStringLiteral("nome"))
                ->setAsString(QStringLiteral("linha %1").arg(i));
            table.post();
        }

        // The spies start after the rows exist. Each addColumn must emit columnsInserted and no
        // modelReset, so four columns give four inserts and no reset.
        QSignalSpy resets(&model, &QAbstractItemModel::modelReset);
        QSignalSpy inserted(&model, &QAbstractItemModel::columnsInserted);
        model.addColumn({QStringLiteral("Chave"), QStringLiteral("chave")});
        // "VALOR" in upper case still binds to the field valor. Currency display formats the cell
        // text but not its raw value.
        model.addColumn({QStringLiteral("Valor"), QStringLiteral("VALOR"), Qt::AlignRight,
                         platform::ColumnDisplay::Currency});
        model.addColumn({QStringLiteral("Nome"), QStringLiteral("nome")});
        // A column bound to a missing field is accepted, and its cells return an invalid QVariant
        // (checked below).
        model.addColumn({QStringLiteral("Sem campo"), QStringLiteral("inexistente")});
        QCOMPARE(resets.count(), 0);
        QCOMPARE(inserted.count(), 4);
        QCOMPARE(model.rowCount(), 3);
        QCOMPARE(model.headerData(1, Qt::Horizontal).toString(), QStringLiteral("Valor"));

        // What a cell shows, and the value it sorts by.
        QCOMPARE(model.index(0, 0).data().toString(), QStringLiteral("4294967303"));
        QCOMPARE(model.index(0, 0).data(platform::TableModel::RawValueRole).toLongLong(), chave);
        // Row 1's valor is 1234.5 × 2 = 2469.0. The display shows it as "R$ 2.469,00", with a dot
        // for thousands and a comma for decimals, while RawValueRole keeps the double.
        QCOMPARE(model.index(1, 1).data().toString(), QStringLiteral("R$ 2.469,00"));
        QCOMPARE(model.index(1, 1).data(platform::TableModel::RawValueRole).toDouble(), 2469.0);
        QCOMPARE(model.index(2, 2).data().toString(), QStringLiteral("linha 2"));
        QVERIFY(!model.index(0, 3).data().isValid());

        table.first();
        table.edit();
        table.fieldByName(QStringLiteral("nome"))->setAsString(QStringLiteral("mudado"));
        table.post();
        QCOMPARE(model.index(0, 2).data().toString(), QStringLiteral("mudado"));
        // An appended row counts as a model row before it is posted (4), and cancel removes it
        // again.
        table.append();
        QCOMPARE(model.rowCount(), 4);
        table.cancel();
        table.last();
        // After the cancel there are three rows, so deleting the last leaves 2. Close empties the
        // model, and open restores both rows because no provider is set.
        table.deleteRecord();
        QCOMPARE(model.rowCount(), 2);
        table.close();
        QCOMPARE(model.rowCount(), 0);
        table.open();
        QCOMPARE(model.rowCount(), 2);
    }

    // The filter row's matching: letter case and accents ignored, "%" and "_" wildcards, every
    // other character literal.
    void textFilterMatches_data() {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("matches");
        QTest::newRow("accents and case ignored") << "joao"
                                                  << "JOÃO DA SILVA" << true;
        QTest::newRow("typed accents ignored too") << "AÇÃO"
                                                   << "transação" << true;
        QTest::newRow("anywhere in the text") << "silva"
                                              << "JOÃO DA SILVA" << true;
        QTest::newRow("not there") << "souza"
                                   << "JOÃO DA SILVA" << false;
        QTest::newRow("percent is any run") << "jo%silva"
                                            << "JOÃO DA SILVA" << true;
        // "j_ao" against "JOÃO": J matches j, _ takes O, then "ao" matches ÃO once accents are
        // folded. In the next row, "j_o" needs o where Ã stands, so it fails.
        QTest::newRow("underscore is one character") << "j_ao"
                                                     << "JOÃO" << true;
        QTest::newRow("underscore is exactly one") << "j_o"
                                                   << "JOÃO" << false;
        QTest::newRow("quote is literal") << "d'agua"
                                          << "OLHO D'ÁGUA" << true;
        QTest::newRow("SQL text is literal") << "' OR 1=1 --"
                                             << "Rua ' OR 1=1 --" << true;
        QTest::newRow("SQL text matches nothing else") << "' OR 1=1 --"
                                                       << "Rua das Flores" << false;
        // A regular-expression dot would match the 2 in "125"; here the dot must appear literally.
        QTest::newRow("dot is literal") << "1.5"
                                        << "125" << false;
        QTest::newRow("brackets are literal") << "(11)"
                                              << "Fone (11) 5555" << true;
        QTest::newRow("empty matches all") << ""
                                           << "qualquer" << true;
        // "%" stands for any run, including an empty one, so it matches an empty cell.
        QTest::newRow("percent alone matches an empty cell") << "%"
                                                             << "" << true;
    }

    void textFilterMatches() {
        QFETCH(QString, typed);
        QFETCH(QString, text);
        QFETCH(bool, matches);
        QCOMPARE(platform::TextPattern(typed).matches(text), matches);
    }

    // Filters and order rebuild the rows apart from any view; the table's own changes reach
    // them, and with neither the rows pass through as they are.
    void filterModelSelectsAndOrders() {
        // Five rows; for code 40 setAsString is skipped, so its nome has no value.
        platform::MemTable table;
        table.addFieldDef(QStringLiteral("codigo"), FieldType::Int64);
        table.addFieldDef(QStringLiteral("nome"), FieldType::String, 30);
        table.createDataSet();
        const QList<std::pair<qint64, QString>> linhas{{30, QStringLiteral("JOÃO DA SILVA")},
                                                       {10, QStringLiteral("Maria Souza")},
                                                       {20, QStringLiteral("João Pereira")},
                                                       {40, QString()},
                                                       {5, QStringLiteral("Olho D'Água Ltda")}};
        for (const auto& [codigo, nome] : linhas) {
            table.append();
            table.fieldByName(QStringLiteral("codigo"))->setValue(codigo);
            if (!nome.isNull()) {
                table.fieldByName(QStringLiteral("nome"))->setAsString(nome);
            }
            table.post();
        }
        platform::TableModel model;
        model.setDataSet(&table);
        model.addColumn({QStringLiteral("Código"), QStringLiteral("codigo")});
        model.addColumn({QStringLiteral("Nome"), QStringLiteral("nome")});
        platform::FilterModel filter;
        QAbstractItemModelTester checker(&filter,
                                         QAbstractItemModelTester::FailureReportingMode::QtTest);
        filter.setSourceModel(&model);
        // Reads column 0's display text for each row in the filter's current order.
        const auto codes = [&filter] {
            QStringList shown;
            for (int row = 0; row < filter.rowCount(); ++row) {
                shown << filter.index(row, 0).data().toString();
            }
            return shown;
        };
        // With no filter and no sort, rows pass through in source order.
        QCOMPARE(codes(), (QStringList{"30", "10", "20", "40", "5"}));

        // "joao" matches JOÃO DA SILVA (30) and João Pereira (20) after accent and case folding.
        filter.setColumnFilter(1, QStringLiteral("joao"));
        QCOMPARE(codes(), (QStringList{"30", "20"}));
        filter.sort(0);
        QCOMPARE(codes(), (QStringList{"20", "30"}));
        filter.setColumnFilter(1, QString());
        // "5" comes before "10", so codigo sorts by its numeric value, not by its shown text.
        QCOMPARE(codes(), (QStringList{"5", "10", "20", "30", "40"}));
        // Descending by nome gives Olho, Maria, João Pereira, then JOÃO DA SILVA, because
        // lower-case "o" follows "O" in stored text. The row with no value comes last, which
        // happens to match the code order.
        filter.sort(1, Qt::DescendingOrder);
        QCOMPARE(codes(), (QStringList{"5", "10", "20", "30", "40"}));
        filter.sort(1, Qt::AscendingOrder);
        // No value first; then by the text as stored.
        QCOMPARE(codes().first(), QStringLiteral("40"));

        // A new row that matches joins the selection; one changed away leaves it.
        filter.sort(-1);
        filter.setColumnFilter(1, QStringLiteral("jo%o"));
        QCOMPARE(codes(), (QStringList{"30", "20"}));
        table.append();
        table.fieldByName(QStringLiteral("codigo"))->setValue(qint64(50));
        table.fieldByName(QStringLiteral("nome"))->setAsString(QStringLiteral("Joaquim Lopes"));
        // "Joaquim Lopes" has "jo", then any run, then the "o" of Lopes, so row 50 joins the
        // selection at the end, in source order.
        table.post();
        QCOMPARE(codes(), (QStringList{"30", "20", "50"}));
        table.first();
        table.edit();
        table.fieldByName(QStringLiteral("nome"))->setAsString(QStringLiteral("Ana"));
        table.post();
        // The first row (30) is renamed Ana, no longer matches "jo%o", and leaves the selection.
        QCOMPARE(codes(), (QStringList{"20", "50"}));
        filter.clearFilters();
        QCOMPARE(filter.rowCount(), 6);
    }
};

// Runs the tests with a core application only, no GUI. The moc include is needed because the
// Q_OBJECT class is declared in this .cpp.
QTEST_GUILESS_MAIN(TestDataSets)
#include "test_datasets.moc"
