/*
 * Checks TeBitBtn2, a button whose KindPersonalizado value fills in its caption, hint, glyph,
 * layout, spacing and cancel flag. Each kind is checked against a table of expected looks, and the
 * tests also check how those fields react when written afterwards. Most tests start from
 * PreparedButton, whose look differs from every kind's, so a part a kind leaves alone shows up as
 * the earlier value. lookOf snapshots a button in a fixed order that later tests index into.
 * Further tests cover which properties a form file stores, case-blind glyph lookup, painting
 * without the glyph's transparent colour, the pure layout function buttonContentRects, and how Esc
 * on a form reaches a cancel button.
 */
#include <QFile>
#include <QLineEdit>
#include <QMetaEnum>
#include <QScopeGuard>
#include <QSignalSpy>
#include <QtEndian>

#include "components/ebotoes2.h"
#include "platform/ui/Form.h"
#include "platform/ui/Glyphs.h"
#include "platform/ui/Keys.h"
#include "platform/ui/PropertyStorage.h"
#include "support/ModalDriver.h"
#include "support/TestMain.h"

namespace {

using Kind = TeBitBtn2::TKindPersonalizado;
using Layout = platform::BitButton::ButtonLayout;

// Used only for the int columns layout and spacing; the string columns mark a blank cell with a
// null QString instead. The value is far from any layout or spacing a kind sets.
constexpr int Kept = -1000;  // a table cell left blank: the button keeps what it had

// A square of one colour, 16 pixels by default, so it never matches the 32 x 32 glyphs the kinds
// load.
QPixmap plainPixmap(QColor colour, int size = 16) {
    QPixmap pixmap(size, size);
    pixmap.fill(colour);
    return pixmap;
}

// A button that already carries a look of its own, so that a kind's blank cells show.
struct PreparedButton {
    TeBitBtn2 button;
    // Every value here differs from what any kind writes. Kinds reset NumGlyphs to 1 and
    // ModalResult to None, and they use GlyphLeft and their own spacings, so a test can tell a
    // kept value from a written one.
    PreparedButton() {
        button.setCaption(QStringLiteral("Antes"));
        button.setHint(QStringLiteral("Dica anterior"));
        button.setGlyph(plainPixmap(Qt::darkCyan));
        button.setNumGlyphs(2);
        button.setLayout(platform::BitButton::GlyphBottom);
        button.setSpacing(11);
        button.setModalResult(platform::mr::No);
    }
};

// Adds one int row per KindPersonalizado enumerator, tagged with the enumerator's name, for tests
// that must hold for every kind.
void addKindRows() {
    QTest::addColumn<int>("kind");
    const QMetaEnum kinds = QMetaEnum::fromType<Kind>();
    for (int i = 0; i < kinds.keyCount(); ++i) {
        QTest::newRow(kinds.key(i)) << kinds.value(i);
    }
}

// A snapshot in a fixed order that tests index into: 0 kind, 1 caption, 2 hint, 3 glyph, 4
// NumGlyphs, 5 layout, 6 spacing, 7 margin, 8 modal result, 9 cancel.
QVariantList lookOf(const TeBitBtn2& button) {
    return {int(button.kindPersonalizado()),
            button.caption(),
            button.hint(),
            button.glyph().toImage(),
            button.numGlyphs(),
            int(button.layout()),
            button.spacing(),
            button.margin(),
            button.modalResult(),
            button.cancel()};
}

// Reads the bit count of a BMP file. The 14-byte file header plus 14 bytes into the info header
// put it at offset 28, as a little-endian 16-bit value. A file that cannot be opened or is shorter
// than 30 bytes gives 0, which no row with a glyph expects.
int bitsPerPixel(const QString& bitmapPath) {
    QFile file(bitmapPath);
    if (!file.open(QIODevice::ReadOnly)) {
        return 0;
    }
    const QByteArray header = file.read(30);
    return header.size() < 30 ? 0 : qFromLittleEndian<quint16>(header.constData() + 28);
}

}  // namespace

// QtTest runs each test once per row of the table filled by its _data slot; the inline _data slots
// reuse addKindRows.
class TestEbotoes2 : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void kindFillsItsLook_data();
    void kindFillsItsLook();
    void newButtonIsCustom90x44();
    void writingFromOutside_data();
    void writingFromOutside();
    void captionThroughBaseClassMakesCustom();
    void sameKindTwiceIsOnce_data() { addKindRows(); }
    void sameKindTwiceIsOnce();
    void fecharToCDChangesOnlyTheGlyph();
    void cancelFlagOutlivesSair_data() { addKindRows(); }
    void cancelFlagOutlivesSair();
    void storedProperties_data();
    void storedProperties();
    void kindSetByNameAsFormFilesDo();
    void glyphLookupIgnoresCase_data();
    void glyphLookupIgnoresCase();
    void paintsGlyphWithoutItsTransparentColour_data();
    void paintsGlyphWithoutItsTransparentColour();
    void contentRects_data();
    void contentRects();
    void escOnShownForm_data();
    void escOnShownForm();
    void escEndsModalShowingWithButtonsResult();
};

// One row per kind, in enum order, with the enum value; the kind test checks both against the enum
// itself. A null string or Kept means the kind leaves that part as PreparedButton set it. Glyph
// names are resource names and do not always match the kind's name: eConfirmar loads eConfirma2
// and ePrintSetup loads eCONFIG_IMPRESSORA2.
void TestEbotoes2::kindFillsItsLook_data() {
    QTest::addColumn<int>("value");
    QTest::addColumn<QString>("glyph");  // resource name; empty: the glyph is kept
    QTest::addColumn<int>("depth");      // bits per pixel of that resource
    QTest::addColumn<QString>("caption");
    QTest::addColumn<QString>("hint");
    QTest::addColumn<int>("layout");
    QTest::addColumn<int>("spacing");
    QTest::addColumn<bool>("cancel");

    // Default-constructed and so null; the test tells blank cells apart with isNull.
    const QString kept;
    const QString close = QStringLiteral("Fecha o formulario atual.");
    const QString report = QStringLiteral("Visualiza o relatório.");
    const int left = platform::BitButton::GlyphLeft;

    // clang-format off
    QTest::newRow("eCustom") << 0 << QString() << 0 << kept << kept << Kept << Kept << false;
    QTest::newRow("eIncluir") << 1 << "eIncluir2" << 32 << "&Incluir" << "Inclui o registro atual." << left << -5 << false;
    QTest::newRow("eAlterar") << 2 << "eAlterar2" << 32 << "&Alterar" << "Altera o registro atual." << left << -6 << false;
    QTest::newRow("eCancelar") << 3 << "eCancelar2" << 24 << "Ca&ncelar" << "Cancela o registro atual. Abandona as Mudanças" << left << -6 << false;
    QTest::newRow("eGravar") << 4 << "eGravar2" << 24 << "&Gravar" << "Grava o registro atual." << left << -6 << false;
    QTest::newRow("eExcluir") << 5 << "eExcluir2" << 32 << "&Excluir" << "Exclui o registro atual." << left << -4 << false;
    QTest::newRow("ePrimeiro") << 6 << "ePrimeiro2" << 32 << "P&rimeiro" << "Posiciona no primeiro registro." << left << -6 << false;
    QTest::newRow("eAnterior") << 7 << "eAnterior2" << 32 << "Anteri&or" << "Posiciona no registro anterior." << left << -6 << false;
    QTest::newRow("eProximo") << 8 << "eProximo2" << 32 << "&Próximo" << "Posiciona no próximo registro." << left << -6 << false;
    QTest::newRow("eUltimo") << 9 << "eUltimo2" << 32 << "&Último" << "Posiciona no último registro." << left << -6 << false;
    // ePesquisar sets the glyph, layout and spacing but keeps the earlier caption and hint.
    QTest::newRow("ePesquisar") << 10 << "ePesquisar2" << 32 << kept << kept << left << -6 << false;
    QTest::newRow("eAtualizar") << 11 << "eAtualizar2" << 32 << "A&tualizar" << "Atualiza a tabela." << left << -2 << false;
    QTest::newRow("eFechar") << 12 << "eFechar2" << 32 << "&Fechar" << close << left << -8 << false;
    // eVoltar shows the same caption and hint as eFechar, but with an 8-bit glyph and spacing 4.
    QTest::newRow("eVoltar") << 13 << "eVoltar2" << 8 << "&Fechar" << close << left << 4 << false;
    QTest::newRow("eConfirmar") << 14 << "eConfirma2" << 32 << "&Confirma" << "Confirma a seleção." << left << 4 << false;
    // eSair is the only row with the cancel flag set, and it keeps layout and spacing.
    QTest::newRow("eSair") << 15 << "eSair2" << 32 << "Sair" << close << Kept << Kept << true;
    QTest::newRow("eImprimir") << 16 << "eImprimir2" << 32 << "Im&primir" << "Imprimir." << left << 4 << false;
    QTest::newRow("eVisualiza") << 17 << "eVisualiza2" << 32 << "&Visualiza" << report << left << Kept << false;
    QTest::newRow("ePreview") << 18 << "ePreview2" << 32 << "&Visualiza" << report << left << 4 << false;
    QTest::newRow("eGrafico") << 19 << "eGrafico2" << 32 << "&Grafico" << "Visualiza o Grafico." << left << 4 << false;
    QTest::newRow("ePrintSetup") << 20 << "eCONFIG_IMPRESSORA2" << 8 << kept << "Seleciona a Impressora." << left << Kept << false;
    QTest::newRow("eCalculadora") << 21 << "eCALCULADORA2" << 8 << "&Calculadora" << "Calculadora" << Kept << Kept << false;
    QTest::newRow("eCalcFita") << 22 << "eCALC_FITA2" << 8 << "&Calculadora" << "Calculadora" << Kept << Kept << false;
    // eCD changes only the glyph; fecharToCDChangesOnlyTheGlyph builds on this row.
    QTest::newRow("eCD") << 23 << "eCD2" << 8 << kept << kept << Kept << Kept << false;
    QTest::newRow("eNovo") << 24 << "eNovo2" << 32 << "&Novo" << "Inclui um novo registro." << Kept << Kept << false;
    // clang-format on
}

// Applies one row's kind to a PreparedButton and compares each part with the row, or with the
// snapshot taken before when the cell is blank. NumGlyphs 1, modal result None and the cancel flag
// are checked for every row, eCustom included.
void TestEbotoes2::kindFillsItsLook() {
    QFETCH(int, value);
    QFETCH(QString, glyph);
    QFETCH(int, depth);
    QFETCH(QString, caption);
    QFETCH(QString, hint);
    QFETCH(int, layout);
    QFETCH(int, spacing);
    QFETCH(bool, cancel);

    const QMetaEnum kinds = QMetaEnum::fromType<Kind>();
    // The table has 25 rows, so adding or removing an enumerator fails here until the table
    // follows.
    QCOMPARE(kinds.keyCount(), 25);
    // The row's tag is the enumerator's name, so a row whose number drifts from the enum fails
    // here.
    QCOMPARE(kinds.keyToValue(QTest::currentDataTag()), value);

    PreparedButton prepared;
    TeBitBtn2& button = prepared.button;
    const QVariantList before = lookOf(button);
    button.setKindPersonalizado(Kind(value));

    QCOMPARE(int(button.kindPersonalizado()), value);
    QCOMPARE(button.numGlyphs(), 1);
    QCOMPARE(button.modalResult(), platform::mr::None);
    QCOMPARE(button.caption(), caption.isNull() ? before[1].toString() : caption);
    QCOMPARE(button.hint(), hint.isNull() ? before[2].toString() : hint);
    QCOMPARE(int(button.layout()), layout == Kept ? before[5].toInt() : layout);
    QCOMPARE(button.spacing(), spacing == Kept ? before[6].toInt() : spacing);
    QCOMPARE(button.cancel(), cancel);
    // Only the eCustom row names no glyph, and then the earlier glyph must survive.
    if (glyph.isEmpty()) {
        QCOMPARE(button.glyph().toImage(), before[3].value<QImage>());
    } else {
        QCOMPARE(button.glyph().size(), QSize(32, 32));
        QCOMPARE(button.glyph().toImage(), platform::loadGlyph(glyph).toImage());
        // Checks the depth of the stored resource file, so the painting test's 8, 24 and 32-bit
        // rows really cover those depths.
        QCOMPARE(bitsPerPixel(QStringLiteral(":/glyphs/%1.bmp").arg(glyph)), depth);
    }
}

// A button built without a kind: 90 x 44, eCustom, no glyph, no modal result and no cancel flag.
void TestEbotoes2::newButtonIsCustom90x44() {
    TeBitBtn2 button;
    QCOMPARE(button.size(), QSize(90, 44));
    QCOMPARE(button.kindPersonalizado(), TeBitBtn2::eCustom);
    QVERIFY(button.glyph().isNull());
    QCOMPARE(button.modalResult(), platform::mr::None);
    QVERIFY(!button.cancel());
}

// Writes each property by its published name, as a form loader does. Caption and Hint turn the
// kind into eCustom; the glyph does not.
void TestEbotoes2::writingFromOutside_data() {
    QTest::addColumn<QByteArray>("property");
    QTest::addColumn<QVariant>("value");
    QTest::addColumn<bool>("becomesCustom");
    QTest::newRow("Caption") << QByteArray("Caption") << QVariant(QStringLiteral("&Outro")) << true;
    QTest::newRow("Hint") << QByteArray("Hint") << QVariant(QStringLiteral("Outra dica")) << true;
    QTest::newRow("Glyph keeps the kind")
        << QByteArray("Glyph") << QVariant(plainPixmap(Qt::red)) << false;
}

void TestEbotoes2::writingFromOutside() {
    QFETCH(QByteArray, property);
    QFETCH(QVariant, value);
    QFETCH(bool, becomesCustom);

    TeBitBtn2 button;
    button.setKindPersonalizado(TeBitBtn2::eConfirmar);
    const QVariantList before = lookOf(button);
    // QObject::setProperty returns true only for a declared property, so this also checks that the
    // name is published and not stored as a dynamic property.
    QVERIFY(button.setProperty(property.constData(), value));

    QCOMPARE(button.kindPersonalizado(),
             becomesCustom ? TeBitBtn2::eCustom : TeBitBtn2::eConfirmar);
    // Pixmaps are compared through their images.
    if (property == "Glyph") {
        QCOMPARE(button.glyph().toImage(), value.value<QPixmap>().toImage());
    } else {
        QCOMPARE(button.property(property.constData()), value);
    }
    // Only the written property changed: the caption's write leaves the hint and so on.
    const QVariantList after = lookOf(button);
    // The index in lookOf of the written property: Caption 1, Hint 2, Glyph 3. The loop starts at
    // 1 because the kind at index 0 may change.
    const int changed = property == "Caption" ? 1 : property == "Hint" ? 2 : 3;
    for (int i = 1; i < after.size(); ++i) {
        if (i != changed) {
            QCOMPARE(after[i], before[i]);
        }
    }
}

// The plain BitButton setters, called through a base reference, must also mark the button custom.
// The kind is set again between the two checks, so the caption write is tested from a predefined
// kind.
void TestEbotoes2::captionThroughBaseClassMakesCustom() {
    TeBitBtn2 button;
    button.setKindPersonalizado(TeBitBtn2::eFechar);
    platform::BitButton& base = button;
    base.setHint(QStringLiteral("Outra"));
    QCOMPARE(button.kindPersonalizado(), TeBitBtn2::eCustom);
    button.setKindPersonalizado(TeBitBtn2::eFechar);
    base.setCaption(QStringLiteral("Outro"));
    QCOMPARE(button.kindPersonalizado(), TeBitBtn2::eCustom);
}

// Compares the whole snapshot, so a second identical set must not shift the spacing, the glyph or
// anything else.
void TestEbotoes2::sameKindTwiceIsOnce() {
    QFETCH(int, kind);
    PreparedButton once;
    PreparedButton twice;
    once.button.setKindPersonalizado(Kind(kind));
    twice.button.setKindPersonalizado(Kind(kind));
    twice.button.setKindPersonalizado(Kind(kind));
    QCOMPARE(lookOf(twice.button), lookOf(once.button));
}

// eCD's row leaves caption, hint, layout and spacing blank, so after eFechar they keep eFechar's
// values and only the glyph changes.
void TestEbotoes2::fecharToCDChangesOnlyTheGlyph() {
    TeBitBtn2 button;
    button.setKindPersonalizado(TeBitBtn2::eFechar);
    button.setKindPersonalizado(TeBitBtn2::eCD);
    QCOMPARE(button.kindPersonalizado(), TeBitBtn2::eCD);
    QCOMPARE(button.caption(), QStringLiteral("&Fechar"));
    QCOMPARE(button.hint(), QStringLiteral("Fecha o formulario atual."));
    QCOMPARE(button.layout(), platform::BitButton::GlyphLeft);
    QCOMPARE(button.spacing(), -8);
    QCOMPARE(button.glyph().toImage(), platform::loadGlyph(QStringLiteral("eCD2")).toImage());
    QVERIFY(button.glyph().toImage() != platform::loadGlyph(QStringLiteral("eFechar2")).toImage());
}

// Runs for every kind, eSair and eCustom included. Once eSair has set the cancel flag, no later
// kind clears it, while each kind still resets the modal result to None.
void TestEbotoes2::cancelFlagOutlivesSair() {
    QFETCH(int, kind);
    TeBitBtn2 button;
    button.setKindPersonalizado(TeBitBtn2::eSair);
    button.setModalResult(platform::mr::Cancel);
    button.setKindPersonalizado(Kind(kind));
    QVERIFY(button.cancel());
    QCOMPARE(button.modalResult(), platform::mr::None);
}

// Caption, Hint and Glyph are stored only when they are the button's own: for eCustom, or when a
// write has turned a predefined kind into eCustom.
void TestEbotoes2::storedProperties_data() {
    QTest::addColumn<int>("kind");
    QTest::addColumn<bool>("writeCaption");
    QTest::addColumn<bool>("contentStored");
    QTest::newRow("predefined kind") << int(TeBitBtn2::eFechar) << false << false;
    QTest::newRow("eCustom") << int(TeBitBtn2::eCustom) << false << true;
    QTest::newRow("caption written on eConfirmar") << int(TeBitBtn2::eConfirmar) << true << true;
}

void TestEbotoes2::storedProperties() {
    QFETCH(int, kind);
    QFETCH(bool, writeCaption);
    QFETCH(bool, contentStored);

    TeBitBtn2 button;
    // About is set before the kind, so the checks below show the kind does not touch it.
    button.setAbout(QStringLiteral("sobre"));
    button.setKindPersonalizado(Kind(kind));
    if (writeCaption) {
        button.setProperty("Caption", QStringLiteral("&Outro"));
    }
    for (const char* content : {"Caption", "Hint", "Glyph"}) {
        QVERIFY2(platform::isPropertyStored(button, content) == contentStored, content);
    }
    // The kind is stored in every case and About in none, though About still reads back.
    QVERIFY(platform::isPropertyStored(button, "KindPersonalizado"));
    QVERIFY(!platform::isPropertyStored(button, "About"));
    QCOMPARE(button.property("About").toString(), QStringLiteral("sobre"));
}

// Form files give the kind as the enumerator's name in a string; the meta-object turns it into the
// value, and the kind's look follows.
void TestEbotoes2::kindSetByNameAsFormFilesDo() {
    TeBitBtn2 button;
    QVERIFY(button.setProperty("KindPersonalizado", QStringLiteral("eConfirmar")));
    QCOMPARE(button.kindPersonalizado(), TeBitBtn2::eConfirmar);
    QCOMPARE(button.caption(), QStringLiteral("&Confirma"));

    const QMetaEnum kinds = QMetaEnum::fromType<Kind>();
    // Read back, the property is the enum's int value, whose key is the same name.
    QCOMPARE(kinds.valueToKey(button.property("KindPersonalizado").toInt()), "eConfirmar");

    // An unknown name is refused and leaves the kind as it was.
    QVERIFY(!button.setProperty("KindPersonalizado", QStringLiteral("eInexistente")));
    QCOMPARE(button.kindPersonalizado(), TeBitBtn2::eConfirmar);
}

// The names are glyph resource names in varied case. eConfirmar2 is a kind name plus 2, which is
// not a resource, and the empty name finds nothing.
void TestEbotoes2::glyphLookupIgnoresCase_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("found");
    QTest::newRow("as the kinds name it") << "eCONFIG_IMPRESSORA2" << true;
    QTest::newRow("lower case") << "econfig_impressora2" << true;
    QTest::newRow("upper case") << "ECD2" << true;
    QTest::newRow("mixed case") << "EcOnFiRmA2" << true;
    QTest::newRow("kind name is not the resource") << "eConfirmar2" << false;
    QTest::newRow("empty") << "" << false;
}

// A found glyph must be 32 x 32, the size every kind's glyph has.
void TestEbotoes2::glyphLookupIgnoresCase() {
    QFETCH(QString, name);
    QFETCH(bool, found);
    const QPixmap glyph = platform::loadGlyph(name);
    QCOMPARE(!glyph.isNull(), found);
    if (found) {
        QCOMPARE(glyph.size(), QSize(32, 32));
    }
}

// One kind for each resource depth in kindFillsItsLook's table: eCD 8, eCancelar 24 and eConfirmar
// 32 bits.
void TestEbotoes2::paintsGlyphWithoutItsTransparentColour_data() {
    QTest::addColumn<int>("kind");
    QTest::newRow("8-bit glyph") << int(TeBitBtn2::eCD);
    QTest::newRow("24-bit glyph") << int(TeBitBtn2::eCancelar);
    QTest::newRow("32-bit glyph") << int(TeBitBtn2::eConfirmar);
}

// Paints the button with and without its glyph; the two must differ, which shows the glyph was
// drawn at all. When the glyph has no alpha channel, no painted pixel may carry the colour found
// at its bottom-left corner.
void TestEbotoes2::paintsGlyphWithoutItsTransparentColour() {
    QFETCH(int, kind);
    TeBitBtn2 button;
    button.setKindPersonalizado(Kind(kind));
    const QImage glyph = button.glyph().toImage();
    // The bottom-left pixel is taken as the glyph's transparent colour.
    const QRgb transparent = glyph.pixel(0, glyph.height() - 1);

    // Converted to RGB32 so every pixel reads with alpha 0xFF, which is why the compared colour
    // gets its alpha byte set.
    const QImage painted = button.grab().toImage().convertToFormat(QImage::Format_RGB32);
    button.setGlyph(QPixmap());
    const QImage bare = button.grab().toImage().convertToFormat(QImage::Format_RGB32);
    QVERIFY2(painted != bare, "the glyph was not painted");
    if (!glyph.hasAlphaChannel()) {
        for (int y = 0; y < painted.height(); ++y) {
            for (int x = 0; x < painted.width(); ++x) {
                QVERIFY(painted.pixel(x, y) != (transparent | 0xFF000000));
            }
        }
    }
}

// Inputs of buttonContentRects and the glyph and text rectangles it must return. With margin -1, a
// negative spacing shares the free room into three equal gaps: before the first item, between the
// items, and after the second. The integer remainder goes past the far item. A spacing of 4 keeps
// that gap and centres the whole block instead. In every row the other axis is centred; for
// example, a 32-high glyph in 40 starts at 2 + 4 = 6.
void TestEbotoes2::contentRects_data() {
    QTest::addColumn<QRect>("client");
    QTest::addColumn<QSize>("textSize");
    QTest::addColumn<int>("layout");
    QTest::addColumn<int>("margin");
    QTest::addColumn<int>("spacing");
    QTest::addColumn<QRect>("glyph");  // all cases use a 32 x 32 glyph
    QTest::addColumn<QRect>("text");

    // The client area of a 90 x 44 button with 2 pixels off each side: 86 x 40 at (2, 2).
    const QRect button(2, 2, 86, 40);
    using B = platform::BitButton;
    // Free width 86 - 32 - 36 = 18: three gaps of 6.
    QTest::newRow("negative spacing spreads, glyph left")
        << button << QSize(36, 14) << int(B::GlyphLeft) << -1 << -5 << QRect(8, 6, 32, 32)
        << QRect(46, 15, 36, 14);
    // Same free width and gaps, with the glyph on the right: text at 2 + 6 = 8, glyph at 8 + 36 +
    // 6 = 50.
    QTest::newRow("negative spacing spreads, glyph right")
        << button << QSize(36, 14) << int(B::GlyphRight) << -1 << -8 << QRect(50, 6, 32, 32)
        << QRect(8, 15, 36, 14);
    // Free width 86 - 32 - 40 = 14: gaps of 4, the remainder stays at the far end.
    QTest::newRow("uneven free width") << button << QSize(40, 14) << int(B::GlyphLeft) << -1 << -6
                                       << QRect(6, 6, 32, 32) << QRect(42, 15, 40, 14);
    // Free height 80 - 32 - 14 = 34: gaps of 11.
    QTest::newRow("negative spacing spreads, glyph top")
        << QRect(0, 0, 60, 80) << QSize(30, 14) << int(B::GlyphTop) << -1 << -1
        << QRect(14, 11, 32, 32) << QRect(15, 54, 30, 14);
    // Block 32 + 4 + 36 = 72 centred in 86: margin 7.
    QTest::newRow("spacing 4 centres the block")
        << button << QSize(36, 14) << int(B::GlyphLeft) << -1 << 4 << QRect(9, 6, 32, 32)
        << QRect(45, 15, 36, 14);
    // Mirror of the row above: text at 2 + 7 = 9, glyph at 9 + 36 + 4 = 49.
    QTest::newRow("spacing 4 centres the block, glyph right")
        << button << QSize(36, 14) << int(B::GlyphRight) << -1 << 4 << QRect(49, 6, 32, 32)
        << QRect(9, 15, 36, 14);
    // With no text size the glyph is centred alone at 2 + (86 - 32) / 2 = 29, and the text is not
    // compared.
    QTest::newRow("no caption: the glyph alone is centred")
        << button << QSize() << int(B::GlyphLeft) << -1 << -5 << QRect(29, 6, 32, 32) << QRect();
    // Margin 4 puts the glyph at x 4. The 54 pixels from 36 to 90 then centre the 30-wide text at
    // 36 + 12 = 48, and 40 - 14 = 26 centres it at y 13.
    QTest::newRow("fixed margin, negative spacing centres the caption in the rest")
        << QRect(0, 0, 90, 40) << QSize(30, 14) << int(B::GlyphLeft) << 4 << -1
        << QRect(4, 4, 32, 32) << QRect(48, 13, 30, 14);
}

// Calls the layout function directly with a 32 x 32 glyph, with no widget involved.
void TestEbotoes2::contentRects() {
    QFETCH(QRect, client);
    QFETCH(QSize, textSize);
    QFETCH(int, layout);
    QFETCH(int, margin);
    QFETCH(int, spacing);
    QFETCH(QRect, glyph);
    QFETCH(QRect, text);

    const platform::ButtonContentRects rects = platform::buttonContentRects(
        client, QSize(32, 32), textSize, Layout(layout), margin, spacing);
    QCOMPARE(rects.glyph, glyph);
    // A null expected text rectangle means no caption, and the text rectangle is then not checked.
    if (!text.isNull()) {
        QCOMPARE(rects.text, text);
    }
}

// Only an enabled button carrying the cancel flag should be clicked by Esc, and only if neither
// the form's key preview nor the application's message hook takes or rewrites the key first.
void TestEbotoes2::escOnShownForm_data() {
    QTest::addColumn<int>("kind");
    QTest::addColumn<bool>("enabled");
    QTest::addColumn<bool>("previewTakesEsc");
    QTest::addColumn<bool>("hookRewritesEsc");
    QTest::addColumn<bool>("clicked");
    const int sair = TeBitBtn2::eSair;
    QTest::newRow("cancel button") << sair << true << false << false << true;
    QTest::newRow("no cancel flag") << int(TeBitBtn2::eFechar) << true << false << false << false;
    QTest::newRow("disabled cancel button") << sair << false << false << false << false;
    QTest::newRow("form's key preview takes Esc") << sair << true << true << false << false;
    QTest::newRow("message hook turns Esc into Tab") << sair << true << false << true << false;
}

// Esc goes to the line edit, not to the button, so a click can only come from the form passing Esc
// to its cancel button.
void TestEbotoes2::escOnShownForm() {
    QFETCH(int, kind);
    QFETCH(bool, enabled);
    QFETCH(bool, previewTakesEsc);
    QFETCH(bool, hookRewritesEsc);
    QFETCH(bool, clicked);

    platform::Form form;
    form.resize(300, 120);
    auto* edit = new QLineEdit(&form);
    auto* button = new TeBitBtn2(&form);
    button->move(10, 40);
    button->setKindPersonalizado(Kind(kind));
    button->setEnabled(enabled);
    if (previewTakesEsc) {
        form.setKeyPreview(true);
        // With key preview on, this handler sees the key first; setting it to 0 is expected to
        // stop the cancel button's click.
        form.setOnKeyDown([](int& key, Qt::KeyboardModifiers) {
            if (key == platform::vk::Escape) {
                key = 0;
            }
        });
    }
    auto* app = platform::Application::instance();
    // The application object outlives this test function, so the previous message hook is put back
    // on every exit, a failed check included.
    const auto restoreHook =
        qScopeGuard([app, previous = app->onMessage()] { app->setOnMessage(previous); });
    if (hookRewritesEsc) {
        // Rewrites the raw key-down message, so the form sees Tab instead of Esc.
        app->setOnMessage([](platform::Message& message, bool&) {
            if (message.message == platform::wm::KeyDown &&
                message.wParam == platform::vk::Escape) {
                message.wParam = platform::vk::Tab;
            }
        });
    }
    QSignalSpy clicks(button, &QAbstractButton::clicked);
    form.show();
    // Waits until the window is really shown before any key is sent.
    QVERIFY(QTest::qWaitForWindowExposed(&form));

    QTest::keyClick(edit, Qt::Key_Escape);
    QCOMPARE(clicks.count(), clicked ? 1 : 0);
}

// A modal form whose cancel button carries a modal result must end with that result when Esc is
// pressed.
void TestEbotoes2::escEndsModalShowingWithButtonsResult() {
    platform::Form form;
    form.resize(300, 120);
    auto* edit = new QLineEdit(&form);
    auto* button = new TeBitBtn2(&form);
    button->move(10, 40);
    button->setKindPersonalizado(TeBitBtn2::eSair);
    // Set after the kind, which clears it; Close is no result the window itself would give.
    button->setModalResult(platform::mr::Close);
    // Runs once the form's modal loop is up. It closes the form itself if Esc left it open, so a
    // failure cannot leave showModal waiting.
    auto watch = testing_support::onNextModal([edit](QWidget* modal) {
        QTest::keyClick(edit, Qt::Key_Escape);
        if (modal->isVisible()) {
            modal->close();
        }
    });
    QCOMPARE(form.showModal(), platform::mr::Close);
}

VANTREL_TEST_MAIN(TestEbotoes2)
#include "test_ebotoes2.moc"
