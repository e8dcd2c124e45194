#pragma once

#include <QList>
#include <QString>
#include <QVector>
#include <functional>

namespace gallery {

class GalleryWindow;

// What sort of form an entry opens.
enum class Kind {
    Message,         // TfrmMensagemQV::Mensagem, in one of its three forms
    InputBox,        // frmInputBoxQV: preset edtValor, modal showing, modal result
    Wait,            // frmAguarde: shown while the caller works and polls CancelaProcesso
    Installments,    // frmUtiDivideParcelas: date and total in, confirma / VetValor / VetVencimento
                     // out
    Chart,           // frmNewConfGrafico: MultipGraf in, the chart flags out
    Wiki,            // AbrirQVwiki
    DatabaseSearch,  // a search preset over the company database
    CodeList,        // a search preset over a built-in fiscal code list
};

// What a caller sets before it opens an entry; each is a field next to the tree.
enum class Option {
    FiltroAvancado,
    QryCarregado,
    FiltroAdicional,
    IngnorarConhecimentos,
    Tipo,
    Anexo,
    Estado,
    MessageTitle,
    MessageText,
    MessageButtons,
    MessageFocus,
    InputValue,
    WorkSeconds,
    DocumentDate,
    DocumentTotal,
    InstallmentCount,
    MultipleStyles,
    WikiAddress,
};

// An entry names what it has; the members it leaves out start empty (the braces spare a warning
// for each).
struct Entry {
    QString group;  // one per part of the library, the tree's top level
    QString title;
    QString call;  // what the caller calls: the preset, the routine or the form
    Kind kind;
    QList<Option> options{};
    QString usage;  // how the caller calls it, shown above the fields
    // With Option::QryCarregado: what the caller opens its query with, as first offered.
    QString loadedSql{};
    // Opens it as its caller does, from the caller's fields in `window`, and shows there what the
    // caller got back.
    std::function<void(GalleryWindow& window)> open{};
};

// Everything the library offers, in the tree's order.
const QVector<Entry>& entries();

// The entry whose call is `call`; null when there is none.
const Entry* entryByCall(const QString& call);

// The text as the tree's search box compares it: lower case, without accents.
QString searchKey(const QString& text);

}  // namespace gallery
