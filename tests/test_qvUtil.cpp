/*
 * Tests the util routines in this file: the wiki opener that a program registers, reading a file's
 * version (from a Windows version resource or from a marker block inside any file), and the two
 * rounding routines. The pe helpers build a small executable byte by byte. The version tests write
 * it, or copies with one field patched, cut short or with one byte inverted, into a temporary
 * folder through write(), then compare the text VersaoArquivo returns. The rounding tests compare
 * each result with the float platform::strToFloat reads from a comma-decimal text. The failure
 * test changes the shared format settings and restores them through a scope guard.
 */
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QTest>
#include <QtEndian>

#include <chrono>
#include <cmath>
#include <functional>
#include <future>
#include <limits>
#include <thread>

#include "platform/core/Exception.h"
#include "platform/core/NumberFormat.h"
#include "support/TestMain.h"
#include "util/qvUtil.h"

namespace {

// A minimal Windows executable: headers, one ".rsrc" section and a version resource (type 16,
// name 1, language 0x409) holding only the fixed file information.
namespace pe {

// The PE header starts at 0x40, right after a DOS header whose field at 0x3C points to it. The
// COFF header follows the four-byte "PE\0\0" signature and is 20 bytes long, so the optional
// header starts at 0x58.
constexpr int kPeHeader = 0x40;
constexpr int kCoff = kPeHeader + 4;
constexpr int kOptional = kCoff + 20;
// File offset of the section's raw data and the address the section is loaded at, so a loaded
// address A in the section sits at file offset A - 0x1000 + 0x200.
constexpr int kSectionData = 0x200;
constexpr quint32 kResourceRva = 0x1000;
// Offsets inside the resource section.
constexpr int kTypeDirectory = 0x18;
// Each directory is a 16-byte header plus one 8-byte entry, so the type, name and language levels
// sit 24 bytes apart at 0x00, 0x18 and 0x30. The 16-byte data entry follows at 0x48 and the
// version block at 0x58.
constexpr int kNameDirectory = 0x30;
constexpr int kDataEntry = 0x48;
constexpr int kVersionInfo = 0x58;
// The version block's header is 6 bytes plus the UTF-16 key "VS_VERSION_INFO" with its terminating
// zero (32 bytes), 38 in all, padded to 40. The fixed file information is 52 bytes, so the table
// holds 0x58 + 40 + 52 = 180 bytes.
constexpr int kFixedInfo = kVersionInfo + 40;
constexpr int kResourceLength = kFixedInfo + 52;

// Optional header size for PE32 (224) or PE32+ (240); the section table starts right after it, at
// 0x58 + 224 = 312 in the 32-bit image.
int optionalSize(bool wide) {
    return wide ? 240 : 224;
}
int sectionHeader(bool wide) {
    return kOptional + optionalSize(wide);
}
// Data directories begin 96 (PE32) or 112 (PE32+) bytes into the optional header, 8 bytes each.
// The resource table is directory 2, at file offset 0x58 + 96 + 16 = 200 in the 32-bit image.
int resourceDirectoryEntry(bool wide) {
    return kOptional + (wide ? 112 : 96) + 2 * 8;
}

// Both writers store little-endian, as the format requires, and check no bounds, so every offset
// must lie inside bytes.
void put16(QByteArray& bytes, int offset, quint16 value) {
    qToLittleEndian(value, bytes.data() + offset);
}
void put32(QByteArray& bytes, int offset, quint32 value) {
    qToLittleEndian(value, bytes.data() + offset);
}

// Builds the image in a zero-filled buffer exactly 0x200 + 180 bytes long, so the fixed file
// information ends at the last byte. wide selects a PE32+ image for x64 instead of a PE32 one for
// i386. most and least each hold two 16-bit version parts.
QByteArray image(quint32 most, quint32 least, bool wide = false) {
    QByteArray bytes(kSectionData + kResourceLength, '\0');
    bytes[0] = 'M';
    bytes[1] = 'Z';
    put32(bytes, 0x3C, kPeHeader);
    bytes.replace(kPeHeader, 4, QByteArray("PE\0\0", 4));
    // Machine type, one section, the optional header size, and characteristics marking an
    // executable image for a 32-bit word machine.
    put16(bytes, kCoff, wide ? 0x8664 : 0x14C);
    put16(bytes, kCoff + 2, 1);
    put16(bytes, kCoff + 16, quint16(optionalSize(wide)));
    put16(bytes, kCoff + 18, 0x0102);
    // PE32 or PE32+ magic, then a count of 16 data directories, which covers the resource entry at
    // index 2.
    put16(bytes, kOptional, wide ? 0x20B : 0x10B);
    put32(bytes, kOptional + (wide ? 108 : 92), 16);
    put32(bytes, resourceDirectoryEntry(wide), kResourceRva);
    put32(bytes, resourceDirectoryEntry(wide) + 4, kResourceLength);

    const int section = sectionHeader(wide);
    // The single section covers exactly the resource table: virtual and raw size 180, loaded at
    // 0x1000, read from file offset 0x200, flagged as initialized readable data.
    bytes.replace(section, 8, QByteArray(".rsrc\0\0\0", 8));
    put32(bytes, section + 8, kResourceLength);
    put32(bytes, section + 12, kResourceRva);
    put32(bytes, section + 16, kResourceLength);
    put32(bytes, section + 20, kSectionData);
    put32(bytes, section + 36, 0x40000040);

    const int r = kSectionData;
    put16(bytes, r + 14, 1);  // root: one numbered entry, the version type
    put32(bytes, r + 16, 16);
    // The high bit marks the entry's offset as a subdirectory; the low bits are the offset from
    // the start of the resource table.
    put32(bytes, r + 20, 0x80000000u | kTypeDirectory);
    put16(bytes, r + kTypeDirectory + 14, 1);
    put32(bytes, r + kTypeDirectory + 16, 1);
    put32(bytes, r + kTypeDirectory + 20, 0x80000000u | kNameDirectory);
    // The language level names 0x409 and points, without the high bit, at a data entry. That entry
    // holds a loaded address (0x1058) rather than a table offset, and the version block's length,
    // 92, as its size.
    put16(bytes, r + kNameDirectory + 14, 1);
    put32(bytes, r + kNameDirectory + 16, 0x409);
    put32(bytes, r + kNameDirectory + 20, kDataEntry);
    put32(bytes, r + kDataEntry, kResourceRva + kVersionInfo);
    put32(bytes, r + kDataEntry + 4, 92);

    const int v = r + kVersionInfo;
    // Block length 92 (40 header bytes plus 52), value length 52, then the UTF-16 key from offset
    // 6; the type word at offset 4 stays zero.
    put16(bytes, v, 92);
    put16(bytes, v + 2, 52);
    const QString key = QStringLiteral("VS_VERSION_INFO");
    for (int i = 0; i < key.size(); ++i) {
        put16(bytes, v + 6 + 2 * i, key[i].unicode());
    }
    const int f = r + kFixedInfo;
    // Signature, structure version, then the file version and the product version, both set to the
    // same two words.
    put32(bytes, f, 0xFEEF04BDu);
    put32(bytes, f + 4, 0x00010000u);
    put32(bytes, f + 8, most);
    put32(bytes, f + 12, least);
    put32(bytes, f + 16, most);
    put32(bytes, f + 20, least);
    return bytes;
}

QByteArray sample() {
    return image((2u << 16) | 5u, (13u << 16) | 407u);
}

// Copies of sample() with one little-endian field overwritten, used to spoil a single header or
// resource field per test row.
QByteArray patched32(int offset, quint32 value) {
    QByteArray bytes = sample();
    put32(bytes, offset, value);
    return bytes;
}

QByteArray patched16(int offset, quint16 value) {
    QByteArray bytes = sample();
    put16(bytes, offset, value);
    return bytes;
}

}  // namespace pe

// Our own build's block: the marker, then the fixed file information.
QByteArray embeddedBlock(quint32 signature, quint32 most, quint32 least) {
    // The literal is split so the hex escape ends after 7f instead of taking in the letters after
    // it. The marker is appended with its terminating zero, 16 bytes.
    QByteArray bytes = QByteArray(
                           "\x7f"
                           "ELF some code before it ") +
                       QByteArray("VS_VERSION_INFO", 16);
    // Only the signature and the file version words at offsets 8 and 12 are set; the rest of the
    // 52 bytes stays zero. Text follows so the block is not at the end of the file.
    QByteArray info(52, '\0');
    pe::put32(info, 0, signature);
    pe::put32(info, 8, most);
    pe::put32(info, 12, least);
    return bytes + info + QByteArray("and after it");
}

}  // namespace

class TestQvUtil : public QObject {
    Q_OBJECT

private:
    // Every file of the run lives here; the folder and its contents go when the test object is
    // destroyed.
    QTemporaryDir temp;
    // Counter giving each written file its own name (f1.exe, f2.exe and so on), so rows never
    // reuse a path.
    int files = 0;

    // Returns the empty path when the file cannot be created or is written short.
    QString write(const QByteArray& bytes) {
        const QString path = temp.filePath(QStringLiteral("f%1.exe").arg(++files));
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size()) {
            return {};
        }
        return path;
    }

private Q_SLOTS:
    // util/ knows no form: the wiki is opened through what the program registered, and a
    // program that registered nothing says so instead of failing silently.
    void wikiOpensThroughTheRegisteredOpener() {
        // With no opener registered, AbrirQVwiki throws; this check relies on none having been
        // registered earlier in the run.
        QString message;
        try {
            AbrirQVwiki(QStringLiteral("https://wiki.example.com/qvwiki/index.php"));
        } catch (const platform::Exception& error) {
            message = error.message();
        }
        QCOMPARE(message, QStringLiteral("A ajuda (QVwiki) não está disponível neste programa."));

        QStringList opened;
        RegistraAbridorQVwiki([&opened](const QString& endereco) { opened << endereco; });
        // Registering an empty function on exit leaves no opener behind for later tests, even when
        // QCOMPARE fails and returns early.
        const auto unregister = qScopeGuard([] { RegistraAbridorQVwiki({}); });
        AbrirQVwiki(QStringLiteral("https://wiki.example.com/qvwiki/index.php?title=Grid"));
        QCOMPARE(opened, QStringList{"https://wiki.example.com/qvwiki/index.php?title=Grid"});
    }

    void versionOfAFile_data() {
        using namespace pe;
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("version");
        // Only the first three rows yield a version. Every later row must give the empty text,
        // each spoiling one field of sample() or breaking the marker block.
        QTest::newRow("32-bit executable") << sample() << "2.5.13.407";
        // 0xFFFF0000 gives 65535.0 and 0x00010002 gives 1.2: each part is a full unsigned 16-bit
        // half.
        QTest::newRow("64-bit executable, parts up to 65535")
            << image(0xFFFF0000u, 0x00010002u, true) << "65535.0.1.2";
        // A marker block with no executable headers around it; its signature word alone decides,
        // as the wrong-signature row shows.
        QTest::newRow("our own block")
            << embeddedBlock(0xFEEF04BDu, 0x00030004u, 0x00050006u) << "3.4.5.6";

        QTest::newRow("empty file") << QByteArray() << "";
        QTest::newRow("text without version information") << QByteArray("plain text\n") << "";
        QTest::newRow("marker with a wrong signature")
            << embeddedBlock(0x12345678u, 0x00030004u, 0x00050006u) << "";
        // The marker with no fixed information after it: its 16 bytes end the file.
        QTest::newRow("marker at the very end")
            << QByteArray("code").append(QByteArray("VS_VERSION_INFO", 16)) << "";
        // A resource directory address of zero means the image has no resources.
        QTest::newRow("executable without resources")
            << patched32(resourceDirectoryEntry(false), 0) << "";
        // 0x3C holds the PE header pointer and kOptional the magic. kCoff + 16 is the optional
        // header size: 100 is less than the 96 + 24 bytes needed to reach the resource entry.
        // kOptional + 92 is the directory count, and 2 stops before index 2. kCoff + 2 is the
        // section count.
        QTest::newRow("header offset past the end") << patched32(0x3C, 0xFFFFFFF0u) << "";
        QTest::newRow("unknown optional header") << patched16(kOptional, 0x107) << "";
        QTest::newRow("optional header too small for the resource entry")
            << patched16(kCoff + 16, 100) << "";
        QTest::newRow("too few data directories") << patched32(kOptional + 92, 2) << "";
        QTest::newRow("65535 sections") << patched16(kCoff + 2, 0xFFFF) << "";
        // Section header fields 20 and 16 are the raw data offset and size; either value pushes
        // the section past the file's end.
        QTest::newRow("section data past the end")
            << patched32(sectionHeader(false) + 20, 0xFFFFFF00u) << "";
        QTest::newRow("section data longer than the file")
            << patched32(sectionHeader(false) + 16, 0xFFFFFFFFu) << "";
        // 0x90000000 lies outside the only section, which spans 0x1000 up to 0x10B4.
        QTest::newRow("resource table outside every section")
            << patched32(resourceDirectoryEntry(false), 0x90000000u) << "";
        QTest::newRow("65535 entries in the root directory")
            << patched16(kSectionData + 14, 0xFFFF) << "";
        // Root entry offset: all ones points past the 180-byte table, and the bare high bit makes
        // the root its own subdirectory, which a reader must not follow endlessly.
        QTest::newRow("type directory past the table")
            << patched32(kSectionData + 20, 0xFFFFFFFFu) << "";
        QTest::newRow("type entry pointing back at the root")
            << patched32(kSectionData + 20, 0x80000000u) << "";
        // The language entry is marked as a directory and points back at the name directory, where
        // a data entry is expected.
        QTest::newRow("language entry that is a directory")
            << patched32(kSectionData + kNameDirectory + 20, 0x80000000u | kNameDirectory) << "";
        QTest::newRow("version data past the end")
            << patched32(kSectionData + kDataEntry, 0xFFFFFFF0u) << "";
        QTest::newRow("version data longer than the file")
            << patched32(kSectionData + kDataEntry + 4, 0xFFFFFFFFu) << "";
        // Offset 0 of the block is its length, and 0xFFFF exceeds the 92 bytes of data. Offset 2
        // is the value length, where zero means no fixed information. Offset 6 is the key's first
        // character.
        QTest::newRow("block longer than its data")
            << patched16(kSectionData + kVersionInfo, 0xFFFF) << "";
        QTest::newRow("no fixed file information")
            << patched16(kSectionData + kVersionInfo + 2, 0) << "";
        QTest::newRow("another key") << patched16(kSectionData + kVersionInfo + 6, 'X') << "";
        QTest::newRow("wrong signature") << patched32(kSectionData + kFixedInfo, 0) << "";
    }

    void versionOfAFile() {
        QFETCH(QByteArray, bytes);
        QFETCH(QString, version);
        // Checked first so that a failed write is not mistaken for a file with no version.
        const QString path = write(bytes);
        QVERIFY(!path.isEmpty());
        QCOMPARE(VersaoArquivo(path), version);
    }

    // Every cut of a good executable loses part of the version resource.
    void truncatedExecutablesGiveTheEmptyText() {
        // The whole image must give the version, so that an empty text on every cut below comes
        // from the cut and not from a broken sample.
        const QByteArray whole = pe::sample();
        QCOMPARE(VersaoArquivo(write(whole)), QStringLiteral("2.5.13.407"));
        const QString path = temp.filePath(QStringLiteral("cut.exe"));
        // Lengths from 0 to one short of the whole; the fixed information ends at the last byte,
        // so each prefix lacks part of it.
        for (qsizetype length = 0; length < whole.size(); ++length) {
            QFile file(path);
            QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
            file.write(whole.left(length));
            file.close();
            if (!VersaoArquivo(path).isEmpty()) {
                // QFAIL returns from the test, so the first length that yields a version is the
                // one reported.
                QFAIL(qPrintable(QStringLiteral("a version from the first %1 bytes").arg(length)));
            }
        }
    }

    // Whatever single byte is spoilt, the reader answers with some version or none.
    void everySpoiltByteIsSurvived() {
        const QByteArray whole = pe::sample();
        // A version is exactly four dot-separated numbers; any other text, or a crash, fails the
        // test.
        const QRegularExpression version(QStringLiteral("^(\\d+\\.){3}\\d+$"));
        const QString path = temp.filePath(QStringLiteral("spoilt.exe"));
        for (qsizetype at = 0; at < whole.size(); ++at) {
            QByteArray bytes = whole;
            // All bits of one byte are inverted, each position in turn on a fresh copy.
            bytes[at] = char(~bytes[at]);
            QFile file(path);
            QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
            file.write(bytes);
            file.close();
            const QString text = VersaoArquivo(path);
            QVERIFY2(text.isEmpty() || version.match(text).hasMatch(), qPrintable(text));
        }
    }

    void unreadableFilesGiveTheEmptyText() {
        // A missing file, a directory and the empty path all give the empty text rather than an
        // exception.
        QCOMPARE(VersaoArquivo(temp.filePath(QStringLiteral("missing.exe"))), QString());
        QCOMPARE(VersaoArquivo(temp.path()), QString());
        QCOMPARE(VersaoArquivo(QString()), QString());
    }

    // Opening a FIFO for reading waits for a writer. Should the read block all the same, the
    // guard opens the FIFO for writing, which releases it, and the test fails.
    void fifoGivesTheEmptyTextAtOnce() {
        const QByteArray fifo = QFile::encodeName(temp.filePath(QStringLiteral("fifo.exe")));
        QCOMPARE(::mkfifo(fifo.constData(), 0600), 0);
        std::promise<QString> version;
        std::future<QString> read = version.get_future();
        // The read runs on its own thread, so the wait below can time out instead of hanging the
        // test.
        std::thread reader([&] { version.set_value(VersaoArquivo(QFile::decodeName(fifo))); });
        const bool returned = read.wait_for(std::chrono::minutes(1)) == std::future_status::ready;
        // The reader's open end lets this write-only open go through; closing it at once gives the
        // reader end of file, so the reader returns.
        if (!returned) {
            ::close(::open(fifo.constData(), O_WRONLY));
        }
        // Joined before any check can return, since destroying a joinable std::thread terminates
        // the program.
        reader.join();
        QVERIFY2(returned, "the version of a FIFO waits for a writer");
        QCOMPARE(read.get(), QString());
    }

    void ourProgramsCarryVersion1000() {
        // Both the running test binary and the program found through VANTREL_BIN_DIR must report
        // 1.0.0.0.
        QCOMPARE(VersaoExe(), QStringLiteral("1.0.0.0"));
        QCOMPARE(
            VersaoArquivo(qEnvironmentVariable("VANTREL_BIN_DIR") + QStringLiteral("/Vantrel")),
            QStringLiteral("1.0.0.0"));
    }

    // Expected results are written as decimal texts; the routines return the nearest float.
    void rounding_data() {
        QTest::addColumn<bool>("casas3Routine");  // ArredondaCasas, else Arredonda
        QTest::addColumn<int>("casas");
        QTest::addColumn<double>("valor");
        QTest::addColumn<QString>("expected");

        // Each helper adds a row for one routine; expected is a comma-decimal text, which
        // rounding() turns into a float.
        auto arredonda = [](const char* name, int casas, double valor, const char* expected) {
            QTest::newRow(name) << false << casas << valor << QString::fromLatin1(expected);
        };
        auto casas = [](const char* name, int n, double valor, const char* expected) {
            QTest::newRow(name) << true << n << valor << QString::fromLatin1(expected);
        };
        arredonda("100/3", 2, 100.0 / 3, "33,33");
        arredonda("200/3", 2, 200.0 / 3, "66,67");
        arredonda("third decimal already 5 rounds up", 2, 1.2349, "1,24");
        // At two places Arredonda gives 2,68 for 2.675 and 1,01 for 1.005, though their doubles
        // lie just below, while 1.2345 stays at 1,23.
        arredonda("just below 1.2345", 2, 1.2345, "1,23");
        arredonda("just below 2.675", 2, 2.675, "2,68");
        arredonda("just below 1.005", 2, 1.005, "1,01");
        arredonda("carry into the integer part", 2, 0.995, "1");
        arredonda("9.9999", 2, 9.9999, "10");
        arredonda("fewer decimals unchanged", 2, 12.5, "12,5");
        arredonda("wider than 10 characters", 2, 1234567890.125, "1234567890,13");
        arredonda("zero", 2, 0.0, "0");
        // Beyond the cents-with-look-ahead rule: a plain rounding half away from zero.
        arredonda("negative", 2, -1.235, "-1,24");
        arredonda("negative just above -2.675", 2, -2.675, "-2,67");
        arredonda("count 3", 3, 1.2345, "1,234");
        arredonda("count 3 at an exact tie", 3, 2.0625, "2,063");
        // Counts are clamped to the range 0 to 15: 2.4 with count -4 gives 2, and 0.125 with count
        // 40 stays 0,125.
        arredonda("count 0", 0, 2.5, "3");
        arredonda("negative count behaves as 0", -4, 2.4, "2");
        arredonda("count 6", 6, 1.23456789, "1,234568");
        arredonda("count above 15 behaves as 15", 40, 0.125, "0,125");

        casas("100/3", 3, 100.0 / 3, "33,333");
        casas("200/3", 3, 200.0 / 3, "66,667");
        // The sum of the two amounts at three places must equal the float read from 66,67.
        casas("sum of two installments", 3, 33.34 + 33.33, "66,67");
        casas("0.0005", 3, 0.0005, "0,001");
        casas("negative", 3, -200.0 / 3, "-66,667");
        casas("fewer decimals unchanged", 3, 2.5, "2,5");
        casas("count 1", 1, 0.25, "0,3");
        casas("count 0", 0, 2.5, "3");
        // Halves at count 0 round away from zero in both directions: 2.5 gives 3 and -2.5 gives
        // -3.
        casas("count 0 negative", 0, -2.5, "-3");
        casas("negative count behaves as 0", -1, 7.7, "8");
        // Read back as a currency amount: four decimals, the fifth deciding half to even.
        casas("count above 15 behaves as 15", 99, 1.23456, "1,2346");
    }

    void rounding() {
        QFETCH(bool, casas3Routine);
        QFETCH(int, casas);
        QFETCH(double, valor);
        QFETCH(QString, expected);
        // Each result must equal exactly the float platform::strToFloat reads from the expected
        // text; on the ArredondaCasas side both sides are compared as double.
        if (casas3Routine) {
            QCOMPARE(ArredondaCasas(casas, valor), double(platform::strToFloat(expected)));
        } else {
            QCOMPARE(Arredonda(casas, valor), platform::strToFloat(expected));
        }
    }

    // Neither routine returns a number it could not read back: the conversion error reaches
    // the caller with the text it failed on.
    void roundingFailsWithTheConversionError_data() {
        // A row may run one routine or both.
        QTest::addColumn<QChar>("separator");
        QTest::addColumn<double>("valor");
        QTest::addColumn<int>("casas");
        QTest::addColumn<bool>("arredonda");
        QTest::addColumn<bool>("arredondaCasas");
        const double nan = std::numeric_limits<double>::quiet_NaN();
        const double inf = std::numeric_limits<double>::infinity();
        // The text algorithms look for the comma literally.
        QTest::newRow("dot separator, cents") << QChar('.') << 100.0 / 3 << 2 << true << false;
        QTest::newRow("dot separator, 3 places") << QChar('.') << 100.0 / 3 << 3 << false << true;
        // Twelve more rows: NaN, both infinities and 1e15 at counts 2, 3 and 0, each run through
        // both routines with the comma separator, named like "NaN, count 2".
        for (int casas : {2, 3, 0}) {
            const QByteArray n = QByteArray::number(casas);
            for (auto [name, valor] : {std::pair("NaN", nan), std::pair("infinity", inf),
                                       std::pair("minus infinity", -inf),
                                       std::pair("beyond the currency range", 1e15)}) {
                QTest::newRow(name + QByteArray(", count ") + n)
                    << QChar(',') << valor << casas << true << true;
            }
        }
    }

    void roundingFailsWithTheConversionError() {
        QFETCH(QChar, separator);
        QFETCH(double, valor);
        QFETCH(int, casas);
        QFETCH(bool, arredonda);
        QFETCH(bool, arredondaCasas);
        // The separator lives in the shared format settings. The guard resets them to their
        // defaults when the test ends, also when QFAIL returns early, so later tests see the usual
        // settings.
        platform::formatSettings().decimalSeparator = separator;
        const auto restore = qScopeGuard([] { platform::formatSettings() = {}; });
        // An empty std::function stands for a routine the row does not run; the loop skips it.
        const std::function<double()> routines[] = {
            arredonda ? [&] { return double(Arredonda(casas, valor)); } : std::function<double()>(),
            arredondaCasas ? [&] { return ArredondaCasas(casas, valor); }
                           : std::function<double()>(),
        };
        for (const auto& routine : routines) {
            if (!routine) {
                continue;
            }
            try {
                routine();
                // Reaching here means the routine returned a number. Only platform::ConvertError
                // is caught here.
                QFAIL("no error");
            } catch (const platform::ConvertError& error) {
                // Only the message's ending is checked, since its start holds the text that failed
                // to convert.
                QVERIFY2(error.message().endsWith(
                             QStringLiteral("' is not a valid floating point value")),
                         qPrintable(error.message()));
            }
        }
    }
};

VANTREL_TEST_MAIN(TestQvUtil)
#include "test_qvUtil.moc"
