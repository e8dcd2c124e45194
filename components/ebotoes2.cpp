/*
 * Maps each predefined button kind to one row of a table (glyph, caption, hint, layout, spacing,
 * cancel flag) and copies that row onto the button when the kind is set. Only the row's filled-in
 * fields are applied, and they go through the base class's setters, so applying a kind never
 * resets the kind itself. Writing caption or hint through this class's own setters turns the
 * button back into a custom one.
 */
#include "components/ebotoes2.h"

#include <array>
#include <optional>

#include "platform/ui/Glyphs.h"

namespace {

using Layout = platform::BitButton::ButtonLayout;

// What a kind fills in; an empty field keeps the value the button had.
struct KindLook {
    // A null glyph, caption or hint keeps what the button already shows.
    const char* glyph;
    const char* caption;  // UTF-8
    const char* hint;     // UTF-8
    // An empty optional keeps the button's current layout or spacing.
    std::optional<Layout> layout;
    std::optional<int> spacing;
    // Only true is applied; false leaves the button's cancel setting as it was.
    bool cancel;
};

constexpr Layout Left = platform::BitButton::GlyphLeft;
constexpr std::optional<Layout> KeepLayout;
constexpr std::optional<int> KeepSpacing;
constexpr const char* Close = "Fecha o formulario atual.";
constexpr const char* Report = "Visualiza o relatório.";

// Indexed by TKindPersonalizado.
constexpr std::array<KindLook, 25> looks{{
    {nullptr, nullptr, nullptr, KeepLayout, KeepSpacing, false},
    {"eIncluir2", "&Incluir", "Inclui o registro atual.", Left, -5, false},
    {"eAlterar2", "&Alterar", "Altera o registro atual.", Left, -6, false},
    {"eCancelar2", "Ca&ncelar", "Cancela o registro atual. Abandona as Mudanças", Left, -6, false},
    {"eGravar2", "&Gravar", "Grava o registro atual.", Left, -6, false},
    {"eExcluir2", "&Excluir", "Exclui o registro atual.", Left, -4, false},
    {"ePrimeiro2", "P&rimeiro", "Posiciona no primeiro registro.", Left, -6, false},
    {"eAnterior2", "Anteri&or", "Posiciona no registro anterior.", Left, -6, false},
    {"eProximo2", "&Próximo", "Posiciona no próximo registro.", Left, -6, false},
    {"eUltimo2", "&Último", "Posiciona no último registro.", Left, -6, false},
    {"ePesquisar2", nullptr, nullptr, Left, -6, false},
    {"eAtualizar2", "A&tualizar", "Atualiza a tabela.", Left, -2, false},
    {"eFechar2", "&Fechar", Close, Left, -8, false},
    {"eVoltar2", "&Fechar", Close, Left, 4, false},
    {"eConfirma2", "&Confirma", "Confirma a seleção.", Left, 4, false},
    {"eSair2", "Sair", Close, KeepLayout, KeepSpacing, true},
    {"eImprimir2", "Im&primir", "Imprimir.", Left, 4, false},
    {"eVisualiza2", "&Visualiza", Report, Left, KeepSpacing, false},
    {"ePreview2", "&Visualiza", Report, Left, 4, false},
    {"eGrafico2", "&Grafico", "Visualiza o Grafico.", Left, 4, false},
    {"eCONFIG_IMPRESSORA2", nullptr, "Seleciona a Impressora.", Left, KeepSpacing, false},
    {"eCALCULADORA2", "&Calculadora", "Calculadora", KeepLayout, KeepSpacing, false},
    {"eCALC_FITA2", "&Calculadora", "Calculadora", KeepLayout, KeepSpacing, false},
    {"eCD2", nullptr, nullptr, KeepLayout, KeepSpacing, false},
    {"eNovo2", "&Novo", "Inclui um novo registro.", KeepLayout, KeepSpacing, false},
}};

}  // namespace

TeBitBtn2::TeBitBtn2(QWidget* parent) : platform::BitButton(parent) {
    // Default size of a new button, before any kind is chosen.
    resize(90, 44);
}

void TeBitBtn2::setKindPersonalizado(TKindPersonalizado kind) {
    // A value outside the table, 25 or more, is ignored and the current kind stays.
    if (std::size_t(kind) >= looks.size()) {
        return;
    }
    fKindPersonalizado = kind;
    // Every kind, eCustom included, resets the glyph count to 1 and the modal result to 0; since
    // the eCustom row is empty, that is all choosing eCustom changes.
    setNumGlyphs(1);
    setModalResult(0);
    // Rows follow the enum order one to one, 25 of each. For example eSair sets glyph, caption
    // "Sair", the closing hint and the cancel flag, and keeps layout and spacing.
    const KindLook& look = looks[kind];
    if (look.glyph) {
        setGlyphName(QLatin1String(look.glyph));
    }
    // The base's setters are the internal path: they leave the kind as it is.
    if (look.caption) {
        BitButton::setCaption(QString::fromUtf8(look.caption));
    }
    if (look.hint) {
        BitButton::setHint(QString::fromUtf8(look.hint));
    }
    if (look.layout) {
        setLayout(*look.layout);
    }
    if (look.spacing) {
        setSpacing(*look.spacing);
    }
    if (look.cancel) {
        setCancel(true);
    }
    // Repaints once after all fields have changed.
    update();
}

void TeBitBtn2::setCaption(const QString& caption) {
    BitButton::setCaption(caption);
    // The kind is cleared after the text is set, even when the text is unchanged. Once custom,
    // storesContent returns true, so the form file keeps caption, hint and glyph.
    fKindPersonalizado = eCustom;
}

void TeBitBtn2::setHint(const QString& hint) {
    BitButton::setHint(hint);
    fKindPersonalizado = eCustom;
}
