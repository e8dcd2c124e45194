#pragma once

#include <QList>
#include <QString>
#include <QVector>

namespace gallery {

// How the gallery opens an entry: the way a caller of that form does.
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

struct Entry {
    QString group;  // one per part of the library, the tree's top level
    QString title;
    QString call;  // what the caller calls: the preset, the routine or the form
    Kind kind;
    QList<Option> options;
};

// Everything the library offers, in the tree's order.
const QVector<Entry>& entries();

// The entry whose call is `call`; null when there is none.
const Entry* entryByCall(const QString& call);

// The text as the tree's search box compares it: lower case, without accents.
QString searchKey(const QString& text);

}  // namespace gallery
