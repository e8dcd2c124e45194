#include "tools/gallery/GalleryEntries.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QPointer>
#include <QScopeGuard>
#include <QThread>
#include <optional>

#include "forms/chart/utiConfGrafico.h"
#include "forms/dialogs/UMessage.h"
#include "forms/dialogs/utiAguardeGeral.h"
#include "forms/dialogs/utiInputBoxQV.h"
#include "forms/installments/utiDivParcelasGeral.h"
#include "forms/search/CatalogoPesquisas.h"
#include "forms/search/utiPesquisaGeral.h"
#include "platform/core/DateTime.h"
#include "platform/core/Exception.h"
#include "platform/core/NumberFormat.h"
#include "platform/data/SqlQuery.h"
#include "platform/ui/Application.h"
#include "platform/ui/CheckBox.h"
#include "platform/ui/NumericEdits.h"
#include "platform/ui/TextEdit.h"
#include "tools/gallery/GalleryWindow.h"
#include "util/qvUtil.h"

namespace gallery {

namespace {

QString yesNo(bool value) {
    return value ? QStringLiteral("true") : QStringLiteral("false");
}

QString quoted(const QString& text) {
    return QLatin1Char('"') + text + QLatin1Char('"');
}

// The forms a caller fills, shows modally and then reads.
QString modalUsage(const QString& call) {
    return call + QStringLiteral("->showModal()");
}

Entry message(const char* title, const char* call, QList<Option> options,
              std::function<bool(const GalleryWindow&)> ask) {
    const QString callText = QString::fromUtf8(call);
    return {.group = QStringLiteral("Diálogos"),
            .title = QString::fromUtf8(title),
            .call = callText,
            .kind = Kind::Message,
            .options = std::move(options),
            .usage = QStringLiteral("TfrmMensagemQV::") + callText,
            .open = [callText, ask = std::move(ask)](GalleryWindow& window) {
                window.setResults({{callText, yesNo(ask(window))}});
            }};
}

void openInputBox(GalleryWindow& window) {
    frmInputBoxQV->edtValor->setText(window.edtValorInicial->text());
    const int result = frmInputBoxQV->showModal();
    window.setResults({{QStringLiteral("ModalResult"), QString::number(result)},
                       {QStringLiteral("edtValor.Text"), quoted(frmInputBoxQV->edtValor->text())}});
}

void openWait(GalleryWindow& window) {
    const qint64 limit = window.spinSegundos->value() * 1000LL;
    const bool cancelledBefore = frmAguarde->CancelaProcesso;
    // The caller is busy while the form is up: the gallery takes no input meanwhile.
    const QPointer<QWidget> focused = QApplication::focusWidget();
    window.setEnabled(false);
    const auto enable = qScopeGuard([&window, focused] {
        window.setEnabled(true);
        if (focused) {
            focused->setFocus();
        }
    });
    frmAguarde->show();
    QElapsedTimer clock;
    clock.start();
    while (!frmAguarde->CancelaProcesso && clock.elapsed() < limit) {
        window.setResults({{QStringLiteral("CancelaProcesso"), yesNo(false)},
                           {QStringLiteral("Trabalho"),
                            QStringLiteral("em andamento: %1 s").arg(clock.elapsed() / 1000)}});
        platform::Application::instance()->processMessages();
        QThread::msleep(40);  // a step of the caller's work
    }
    frmAguarde->close();
    QString work;
    if (cancelledBefore) {
        work = QStringLiteral(
            "não começou: CancelaProcesso já era true (o formulário nunca o "
            "volta a false)");
    } else if (frmAguarde->CancelaProcesso) {
        work = QStringLiteral("interrompido após %1 s").arg(clock.elapsed() / 1000);
    } else {
        work = QStringLiteral("concluído em %1 s").arg(clock.elapsed() / 1000);
    }
    window.setResults({{QStringLiteral("CancelaProcesso"), yesNo(frmAguarde->CancelaProcesso)},
                       {QStringLiteral("Trabalho"), work}});
}

void openInstallments(GalleryWindow& window) {
    window.edtDataDocumento->commitEditing();
    window.edtTotalDocumento->commitEditing();
    window.spinParcelas->commitEditing();
    frmUtiDivideParcelas->edtDTemiss->setDate(window.edtDataDocumento->date());
    frmUtiDivideParcelas->edtVrTotal->setValue(window.edtTotalDocumento->value());
    frmUtiDivideParcelas->spinNroParcelas->setValue(window.spinParcelas->value());
    frmUtiDivideParcelas->showModal();
    QList<std::pair<QString, QString>> rows = {
        {QStringLiteral("confirma"), yesNo(frmUtiDivideParcelas->confirma)}};
    for (int i = 1; i <= 12; ++i) {
        const double due = frmUtiDivideParcelas->VetVencimento[i];
        rows.append({QStringLiteral("VetVencimento[%1]").arg(i),
                     due == 0 ? QStringLiteral("0") : platform::formatDateTime(due)});
        rows.append({QStringLiteral("VetValor[%1]").arg(i),
                     platform::formatAmount(frmUtiDivideParcelas->VetValor[i])});
    }
    window.setResults(rows);
}

void openChart(GalleryWindow& window) {
    frmNewConfGrafico->MultipGraf = window.chkMultipGraf->isChecked();
    frmNewConfGrafico->showModal();
    window.setResults(
        {{QStringLiteral("ConfirmaGraf"), yesNo(ConfirmaGraf)},
         {QStringLiteral("EstiloGraf1 (linhas)"), yesNo(EstiloGraf1)},
         {QStringLiteral("EstiloGraf2 (área)"), yesNo(EstiloGraf2)},
         {QStringLiteral("EstiloGraf3 (pontos)"), yesNo(EstiloGraf3)},
         {QStringLiteral("EstiloGraf4 (barras verticais)"), yesNo(EstiloGraf4)},
         {QStringLiteral("EstiloGraf5 (barras horizontais)"), yesNo(EstiloGraf5)},
         {QStringLiteral("EstiloGraf6 (pizza)"), yesNo(EstiloGraf6)},
         {QStringLiteral("SomenteGraf"), yesNo(SomenteGraf)},
         {QStringLiteral("mConfirma"), QString::number(frmNewConfGrafico->mConfirma)}});
}

void openWiki(GalleryWindow& window) {
    AbrirQVwiki(window.edtEndereco->text());
    window.setResults({{QStringLiteral("AbrirQVwiki"),
                        QStringLiteral("voltou quando a janela fechou; não devolve nada")}});
}

// A preset is run by its name: one the search form lacks is a fault of the gallery's list.
void presetFound(bool found, const QString& call) {
    if (!found) {
        throw platform::Exception(
            QStringLiteral("O formulário de pesquisa não tem \"%1\".").arg(call));
    }
}

QString searchUsage(const QString& call) {
    return QStringLiteral("frmPesquisaGeral->") + call +
           QStringLiteral("(…); frmPesquisaGeral->showModal(); RetornaChavePesquisa()");
}

// What the caller of a search reads once the form has closed.
void showSearchResult(GalleryWindow& window) {
    window.setResults({{QStringLiteral("Confirma"), yesNo(frmPesquisaGeral->Confirma)},
                       {QStringLiteral("RetornaChavePesquisa()"),
                        quoted(frmPesquisaGeral->RetornaChavePesquisa())}});
}

// `takesLoadedQuery`: the search lets the caller say its query is loaded already.
void openDatabaseSearch(GalleryWindow& window, const QString& call, bool takesLoadedQuery) {
    if (!window.prepareDatabase()) {
        return;
    }
    FiltroAvancado = window.chkFiltroAvancado->isChecked() ? QStringLiteral("S") : QString();
    platform::SqlQuery* query = window.callerQuery();
    const bool carregado = takesLoadedQuery && window.chkQryCarregado->isChecked();
    if (carregado) {
        query->close();
        query->setSql(window.edtSqlCarregado->text());
        query->open();
    }
    const QString filtro = window.edtFiltroAdicional->text();
    if (call == QLatin1String("PreparaPesquisaSIPIVENDA")) {
        frmPesquisaGeral->PreparaPesquisaSIPIVENDA(query, filtro);
    } else if (call == QLatin1String("PreparaPesquisaSINFENT2")) {
        frmPesquisaGeral->PreparaPesquisaSINFENT2(carregado, query, filtro,
                                                  window.chkIngnorarConhecimentos->isChecked());
    } else {
        const QByteArray method = call.toLatin1();
        presetFound(
            QMetaObject::invokeMethod(frmPesquisaGeral, method.constData(), Qt::DirectConnection,
                                      Q_ARG(bool, carregado), Q_ARG(platform::DataSet*, query),
                                      Q_ARG(QString, filtro)),
            call);
    }
    frmPesquisaGeral->showModal();
    showSearchResult(window);
}

const QString& fiscalGroup() {
    static const QString group = QStringLiteral("Tabelas fiscais");
    return group;
}

Entry databaseSearch(const PesquisaBanco& pesquisa) {
    Entry entry{.group = QStringLiteral("Pesquisas no banco de dados"),
                .title = pesquisa.titulo,
                .call = pesquisa.preset,
                .kind = Kind::DatabaseSearch,
                .usage = searchUsage(pesquisa.preset)};
    if (pesquisa.opcaoFiltro == OpcaoFiltro::SeFiltroAvancado ||
        pesquisa.opcaoFiltro == OpcaoFiltro::SeFiltroOuFiltroAvancado) {
        entry.options << Option::FiltroAvancado;
    }
    if (pesquisa.usaQryCarregado) {
        entry.options << Option::QryCarregado;
        entry.loadedSql = QStringLiteral("SELECT * FROM ") + pesquisa.tabela;
    }
    entry.options << Option::FiltroAdicional;
    if (pesquisa.preset == QLatin1String("PreparaPesquisaSINFENT2")) {
        entry.options << Option::IngnorarConhecimentos;
    }
    if (!pesquisa.listaDeCodigos.isEmpty()) {
        entry.group = fiscalGroup();
        entry.title = pesquisa.listaDeCodigos + QStringLiteral(" da tabela ") + pesquisa.tabela;
    }
    entry.open = [call = pesquisa.preset, loaded = pesquisa.usaQryCarregado](
                     GalleryWindow& window) { openDatabaseSearch(window, call, loaded); };
    return entry;
}

// A code list built into the program; one that takes a parameter takes it from `parameter`, the
// field of `option`.
Entry codeList(const char* title, const char* call, std::optional<Option> option = {},
               platform::TextEdit* GalleryWindow::*parameter = nullptr) {
    const QString callText = QString::fromUtf8(call);
    Entry entry{.group = fiscalGroup(),
                .title = QString::fromUtf8(title),
                .call = callText,
                .kind = Kind::CodeList,
                .usage = searchUsage(callText)};
    if (option) {
        entry.options << *option;
    }
    entry.open = [callText, parameter](GalleryWindow& window) {
        const QByteArray method = callText.toLatin1();
        const bool found =
            parameter ? QMetaObject::invokeMethod(frmPesquisaGeral, method.constData(),
                                                  Qt::DirectConnection,
                                                  Q_ARG(QString, (window.*parameter)->text()))
                      : QMetaObject::invokeMethod(frmPesquisaGeral, method.constData(),
                                                  Qt::DirectConnection);
        presetFound(found, callText);
        frmPesquisaGeral->showModal();
        showSearchResult(window);
    };
    return entry;
}

QVector<Entry> makeEntries() {
    QVector<Entry> list = {
        message("Mensagem com texto e tipo", "Mensagem(texto, tipo)",
                {Option::MessageText, Option::MessageButtons},
                [](const GalleryWindow& window) {
                    return TfrmMensagemQV::Mensagem(window.edtTexto->text(),
                                                    window.spinTipoMensagem->value());
                }),
        message("Mensagem com título", "Mensagem(titulo, texto, tipo)",
                {Option::MessageTitle, Option::MessageText, Option::MessageButtons},
                [](const GalleryWindow& window) {
                    return TfrmMensagemQV::Mensagem(window.edtTitulo->text(),
                                                    window.edtTexto->text(),
                                                    window.spinTipoMensagem->value());
                }),
        message("Mensagem com título e foco", "Mensagem(titulo, texto, tipo, foco)",
                {Option::MessageTitle, Option::MessageText, Option::MessageButtons,
                 Option::MessageFocus},
                [](const GalleryWindow& window) {
                    return TfrmMensagemQV::Mensagem(
                        window.edtTitulo->text(), window.edtTexto->text(),
                        window.spinTipoMensagem->value(), window.spinFoco->value());
                }),
        {.group = QStringLiteral("Diálogos"),
         .title = QStringLiteral("Caixa de entrada"),
         .call = QStringLiteral("frmInputBoxQV"),
         .kind = Kind::InputBox,
         .options = {Option::InputValue},
         .usage = modalUsage(QStringLiteral("frmInputBoxQV")),
         .open = openInputBox},
        {.group = QStringLiteral("Diálogos"),
         .title = QStringLiteral("Formulário de espera"),
         .call = QStringLiteral("frmAguarde"),
         .kind = Kind::Wait,
         .options = {Option::WorkSeconds},
         .usage = QStringLiteral("frmAguarde->show(); … CancelaProcesso …; frmAguarde->close()"),
         .open = openWait},
        {.group = QStringLiteral("Parcelas"),
         .title = QStringLiteral("Divisão em parcelas"),
         .call = QStringLiteral("frmUtiDivideParcelas"),
         .kind = Kind::Installments,
         .options = {Option::DocumentDate, Option::DocumentTotal, Option::InstallmentCount},
         .usage = modalUsage(QStringLiteral("frmUtiDivideParcelas")),
         .open = openInstallments},
        {.group = QStringLiteral("Gráfico"),
         .title = QStringLiteral("Opções de gráfico"),
         .call = QStringLiteral("frmNewConfGrafico"),
         .kind = Kind::Chart,
         .options = {Option::MultipleStyles},
         .usage = modalUsage(QStringLiteral("frmNewConfGrafico")),
         .open = openChart},
        {.group = QStringLiteral("Ajuda"),
         .title = QStringLiteral("Wiki de ajuda"),
         .call = QStringLiteral("AbrirQVwiki"),
         .kind = Kind::Wiki,
         .options = {Option::WikiAddress},
         .usage = QStringLiteral("AbrirQVwiki(endereço)"),
         .open = openWiki},
    };

    // The searches over the company database, then the code lists: those built into the
    // program and those kept in the database.
    QVector<Entry> codeLists = {
        codeList("CST do ICMS", "PreparaPesquisaCST_ICMS"),
        codeList("CST do PIS/COFINS", "PreparaPesquisaCST_PIS"),
        codeList("Indicador da natureza da receita", "PreparaPesquisaIndicadorNatReceita"),
        codeList("Natureza da base de crédito", "PreparaPesquisaNaturezaBaseCredito"),
        codeList("Base de cálculo do crédito (tabela 4.3.7)",
                 "PreparaPesquisaEFD_PIS_COF_Tabela_4_3_7"),
        codeList("Código de detalhamento do bloco M", "PreparaPesquisaCodigoDetalhamentoBlocoM",
                 Option::Tipo, &GalleryWindow::edtTipo),
        codeList("Código da receita estadual", "PreparaPesquisaCodigoReceita", Option::Estado,
                 &GalleryWindow::edtEstado),
        codeList("Ajustes do ICMS", "PreparaPesquisaAjusteICMS", Option::Anexo,
                 &GalleryWindow::edtAnexo),
    };
    for (const QString& preset : PresetsDoCatalogo()) {
        const PesquisaBanco& pesquisa = PesquisaDoCatalogo(preset);
        (pesquisa.listaDeCodigos.isEmpty() ? list : codeLists) << databaseSearch(pesquisa);
    }
    return list << codeLists;
}

}  // namespace

const QVector<Entry>& entries() {
    static const QVector<Entry> list = makeEntries();
    return list;
}

const Entry* entryByCall(const QString& call) {
    for (const Entry& entry : entries()) {
        if (entry.call == call) {
            return &entry;
        }
    }
    return nullptr;
}

QString searchKey(const QString& text) {
    QString key;
    for (const QChar c : text.normalized(QString::NormalizationForm_D)) {
        if (c.category() != QChar::Mark_NonSpacing) {
            key += c.toLower();
        }
    }
    return key;
}

}  // namespace gallery
