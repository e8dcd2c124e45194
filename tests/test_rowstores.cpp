#include <QDate>
#include <QDateTime>
#include <QTest>

#include "platform/data/FieldValue.h"
#include "support/TestMain.h"

using platform::FieldType;

namespace {

QVariant nullOf(QMetaType::Type type) {
    return QVariant(QMetaType(type));
}

}  // namespace

class TestRowStores : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void driverValueShownAsText_data() {
        QTest::addColumn<QVariant>("driverValue");
        QTest::addColumn<FieldType>("type");
        QTest::addColumn<QString>("shown");

        QTest::newRow("key above 2^31")
            << QVariant(qlonglong(3000000001)) << FieldType::Int64 << QStringLiteral("3000000001");
        QTest::newRow("key above 2^31 as numeric text")
            << QVariant(QStringLiteral("3000000001")) << FieldType::Int64
            << QStringLiteral("3000000001");
        QTest::newRow("key above 2^31 in a 32-bit field is no value")
            << QVariant(qlonglong(3000000001)) << FieldType::Integer << QString();
        QTest::newRow("integer from text with blanks")
            << QVariant(QStringLiteral(" 42 ")) << FieldType::Integer << QStringLiteral("42");
        QTest::newRow("text that is no number")
            << QVariant(QStringLiteral("abc")) << FieldType::Integer << QString();
        QTest::newRow("SQLite text date") << QVariant(QStringLiteral("2024-03-15"))
                                          << FieldType::Date << QStringLiteral("15/03/2024");
        QTest::newRow("SQLite text date-time")
            << QVariant(QStringLiteral("2024-03-15 10:20:30")) << FieldType::DateTime
            << QStringLiteral("15/03/2024 10:20:30");
        QTest::newRow("SQLite text date-time in a date field")
            << QVariant(QStringLiteral("2024-03-15 10:20:30")) << FieldType::Date
            << QStringLiteral("15/03/2024");
        QTest::newRow("text that is no date")
            << QVariant(QStringLiteral("15 de março")) << FieldType::Date << QString();
        QTest::newRow("PostgreSQL date")
            << QVariant(QDate(2024, 3, 15)) << FieldType::Date << QStringLiteral("15/03/2024");
        QTest::newRow("PostgreSQL timestamp")
            << QVariant(QDateTime(QDate(2024, 3, 15), QTime(8, 5))) << FieldType::DateTime
            << QStringLiteral("15/03/2024 08:05:00");
        QTest::newRow("null date") << nullOf(QMetaType::QDate) << FieldType::Date << QString();
        QTest::newRow("null integer")
            << nullOf(QMetaType::LongLong) << FieldType::Int64 << QString();
        QTest::newRow("null text") << nullOf(QMetaType::QString) << FieldType::String << QString();
        QTest::newRow("empty text is not null")
            << QVariant(QStringLiteral("")) << FieldType::String << QString();
        QTest::newRow("currency") << QVariant(1234567.5) << FieldType::Currency
                                  << QStringLiteral("1.234.567,50");
        QTest::newRow("currency as PostgreSQL numeric text")
            << QVariant(QStringLiteral("-98765.4321")) << FieldType::Currency
            << QStringLiteral("-98.765,43");
        QTest::newRow("float") << QVariant(2.5) << FieldType::Float << QStringLiteral("2,5");
        QTest::newRow("text") << QVariant(QStringLiteral("Ação")) << FieldType::String
                              << QStringLiteral("Ação");
    }

    void driverValueShownAsText() {
        QFETCH(QVariant, driverValue);
        QFETCH(FieldType, type);
        QFETCH(QString, shown);
        QCOMPARE(platform::cellText(platform::toFieldValue(driverValue, type), type), shown);
    }

    void nullsAndEmptyTextsStayApart() {
        QVERIFY(platform::toFieldValue(nullOf(QMetaType::QString), FieldType::String).isNull());
        QVERIFY(!platform::toFieldValue(QStringLiteral(""), FieldType::String).isNull());
    }
};

VANTREL_TEST_MAIN(TestRowStores)
#include "test_rowstores.moc"
