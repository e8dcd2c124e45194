#include "tools/gallery/GalleryWindow.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFormLayout>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QMenuBar>
#include <QProgressDialog>
#include <QPushButton>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QSplitter>
#include <QTableWidget>
#include <QThread>
#include <QTreeWidget>
#include <QVBoxLayout>
#include <algorithm>
#include <atomic>
#include <exception>

#include "forms/FormulariosCompartilhados.h"
#include "platform/data/SqlQuery.h"
#include "platform/ui/CheckBox.h"
#include "platform/ui/Dispatch.h"
#include "platform/ui/ModalResult.h"
#include "platform/ui/NumericEdits.h"
#include "platform/ui/StdDialogs.h"
#include "platform/ui/TextEdit.h"
#include "tools/gallery/GalleryDatabase.h"
#include "util/qvUtil.h"

namespace gallery {

GalleryWindow* frmGaleria = nullptr;

namespace {

const QString kConnection = QStringLiteral("galeria");
constexpr int kEntryRole = Qt::UserRole;

QString rowsText(qint64 rows) {
    return QLocale(QLocale::Portuguese, QLocale::Brazil).toString(rows);
}

// The size of the sample to make again; false when the user gave up.
bool askSampleRows(QWidget* parent, qint64& rows) {
    QDialog dialog(parent);
    dialog.setWindowTitle(QStringLiteral("Recriar o banco de exemplo"));
    dialog.setMinimumWidth(420);
    auto* layout = new QVBoxLayout(&dialog);
    auto* label = new QLabel(QStringLiteral("&Clientes e notas fiscais próprias (cada):"));
    auto* sizes = new QComboBox;
    sizes->setEditable(true);
    for (const qint64 size : {1000LL, 10000LL, 100000LL, 1000000LL, 10000000LL}) {
        sizes->addItem(rowsText(size), size);
    }
    sizes->setCurrentIndex(3);
    label->setBuddy(sizes);
    auto* hint = new QLabel(
        QStringLiteral("Um milhão ocupa cerca de 0,5 GB em SQLite, e o banco atual fica no disco "
                       "até o novo estar pronto. O tempo que falta é medido neste computador e "
                       "mostrado durante a criação."));
    hint->setWordWrap(true);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
    buttons->button(QDialogButtonBox::Ok)->setText(QStringLiteral("OK"));
    buttons->button(QDialogButtonBox::Cancel)->setText(QStringLiteral("Cancelar"));
    QObject::connect(buttons, &QDialogButtonBox::accepted, &dialog, &QDialog::accept);
    QObject::connect(buttons, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);
    layout->addWidget(label);
    layout->addWidget(sizes);
    layout->addWidget(hint);
    layout->addWidget(buttons);
    for (;;) {
        if (dialog.exec() != QDialog::Accepted) {
            return false;
        }
        QString digits = sizes->currentText();
        digits.remove(QRegularExpression(QStringLiteral("[.\\s]")));
        bool ok = false;
        rows = digits.toLongLong(&ok);
        if (ok && rows >= 1 && rows <= 100000000) {
            return true;
        }
        platform::messageDlg(QStringLiteral("Informe um número de 1 a 100.000.000."),
                             platform::DialogType::Information, platform::DialogButton::Ok);
    }
}

// The time the work still takes at the pace measured so far. The first percents say little of
// the pace.
QString timeLeftText(qint64 elapsedMs, int percent) {
    if (percent < 5) {
        return QStringLiteral("Calculando o tempo que falta…");
    }
    const qint64 seconds = elapsedMs * (100 - percent) / percent / 1000;
    if (seconds < 10) {
        return QStringLiteral("Faltam alguns segundos.");
    }
    if (seconds < 55) {
        return QStringLiteral("Faltam cerca de %1 segundos.").arg((seconds + 5) / 10 * 10);
    }
    if (seconds >= 600) {
        return QStringLiteral("Faltam cerca de %1 minutos.").arg((seconds + 30) / 60);
    }
    const qint64 halfMinutes = (seconds + 15) / 30;
    const QString half = halfMinutes % 2 ? QStringLiteral(" e meio") : QString();
    return halfMinutes < 4
               ? QStringLiteral("Falta cerca de um minuto%1.").arg(half)
               : QStringLiteral("Faltam cerca de %1 minutos%2.").arg(halfMinutes / 2).arg(half);
}

}  // namespace

GalleryWindow::GalleryWindow(QWidget* parent)
    : platform::Form(parent),
      m_database(
          std::make_unique<GalleryDatabase>(kConnection, platform::companyDatabaseSettings())),
      m_query(std::make_unique<platform::SqlQuery>()) {
    setObjectName(QStringLiteral("frmGaleria"));
    setCaption(QStringLiteral("Vantrel — galeria dos formulários compartilhados"));
    setBorderStyle(platform::BorderStyle::Sizeable);
    setPosition(platform::Position::ScreenCenter);
    resize(1180, 720);
    m_query->setConnectionName(kConnection);

    // Created with the main form, before any other form, as in the launcher.
    MREnter1 = CriaNavegacaoEnter(this);

    auto* layout = new QVBoxLayout(this);
    buildMenu(layout);

    auto* splitter = new QSplitter(Qt::Horizontal);
    layout->addWidget(splitter, 1);

    auto* left = new QWidget;
    auto* leftLayout = new QVBoxLayout(left);
    leftLayout->setContentsMargins(0, 0, 0, 0);
    auto* searchLabel = new QLabel(QStringLiteral("&Procurar (nome, título ou chamada):"));
    edtBusca = new platform::TextEdit;
    edtBusca->setObjectName(QStringLiteral("edtBusca"));
    searchLabel->setBuddy(edtBusca->innerEdit());
    arvore = new QTreeWidget;
    arvore->setObjectName(QStringLiteral("arvore"));
    arvore->setColumnCount(2);
    arvore->setHeaderLabels({QStringLiteral("Formulário ou pesquisa"), QStringLiteral("Chamada")});
    arvore->header()->setSectionResizeMode(0, QHeaderView::Interactive);
    arvore->setColumnWidth(0, 290);
    arvore->setUniformRowHeights(true);
    leftLayout->addWidget(searchLabel);
    leftLayout->addWidget(edtBusca);
    leftLayout->addWidget(arvore, 1);
    splitter->addWidget(left);

    auto* right = new QWidget;
    auto* rightLayout = new QVBoxLayout(right);
    rightLayout->setContentsMargins(0, 0, 0, 0);
    m_callText = new QLabel;
    m_callText->setObjectName(QStringLiteral("lblChamada"));
    m_callText->setWordWrap(true);
    m_callText->setTextFormat(Qt::RichText);
    rightLayout->addWidget(m_callText);
    auto* options = new QGroupBox(QStringLiteral("O que o chamador define antes de abrir"));
    m_optionsLayout = new QFormLayout(options);
    buildOptions(m_optionsLayout);
    rightLayout->addWidget(options);
    btnAbrir = new QPushButton(QStringLiteral("&Abrir"));
    btnAbrir->setObjectName(QStringLiteral("btnAbrir"));
    rightLayout->addWidget(btnAbrir, 0, Qt::AlignLeft);
    auto* results = new QGroupBox(QStringLiteral("O que o chamador recebe"));
    auto* resultsLayout = new QVBoxLayout(results);
    tabResultado = new QTableWidget(0, 2);
    tabResultado->setObjectName(QStringLiteral("tabResultado"));
    tabResultado->setHorizontalHeaderLabels({QStringLiteral("Lido"), QStringLiteral("Valor")});
    tabResultado->horizontalHeader()->setStretchLastSection(true);
    tabResultado->setColumnWidth(0, 240);
    tabResultado->verticalHeader()->hide();
    tabResultado->verticalHeader()->setDefaultSectionSize(fontMetrics().height() + 6);
    tabResultado->setEditTriggers(QAbstractItemView::NoEditTriggers);
    tabResultado->setFocusPolicy(Qt::NoFocus);
    resultsLayout->addWidget(tabResultado);
    rightLayout->addWidget(results, 1);
    splitter->addWidget(right);
    splitter->setStretchFactor(1, 1);
    splitter->setSizes({560, 620});

    lblBanco = new QLabel;
    lblBanco->setObjectName(QStringLiteral("lblBanco"));
    lblBanco->setTextInteractionFlags(Qt::TextSelectableByMouse);
    layout->addWidget(lblBanco);

    fillTree();
    showDatabase();
    setTabOrder(edtBusca, arvore);

    connect(chkQryCarregado, &QCheckBox::toggled, edtSqlCarregado, &QWidget::setEnabled);
    edtSqlCarregado->setEnabled(false);
    connect(edtBusca, &platform::TextEdit::textChanged, this,
            [this](const QString& text) { narrowTree(text); });
    connect(arvore, &QTreeWidget::currentItemChanged, this,
            [this] { showOptionsOf(currentEntry()); });
    // Enter or a double click on an entry opens it.
    connect(arvore, &QTreeWidget::itemActivated, this,
            platform::handler(this, &GalleryWindow::openCurrentEntry));
    connect(btnAbrir, &QPushButton::clicked, this,
            platform::handler(this, &GalleryWindow::openCurrentEntry));
    showOptionsOf(currentEntry());
    setActiveControl(edtBusca);
}

GalleryWindow::~GalleryWindow() = default;

void GalleryWindow::buildMenu(QVBoxLayout* layout) {
    auto* bar = new QMenuBar(this);
    bar->setObjectName(QStringLiteral("menuGaleria"));
    layout->setMenuBar(bar);
    QMenu* galeria = bar->addMenu(QStringLiteral("&Galeria"));
    QAction* abrir = galeria->addAction(QStringLiteral("&Abrir a entrada"));
    connect(abrir, &QAction::triggered, this,
            platform::handler(this, &GalleryWindow::openCurrentEntry));
    galeria->addSeparator();
    QAction* sair = galeria->addAction(QStringLiteral("&Sair"));
    sair->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Q));
    connect(sair, &QAction::triggered, this, &QWidget::close);
    QMenu* banco = bar->addMenu(QStringLiteral("&Banco de dados"));
    QAction* recriar = banco->addAction(QStringLiteral("&Recriar o banco de exemplo…"));
    recriar->setObjectName(QStringLiteral("actRecriar"));
    connect(recriar, &QAction::triggered, this,
            platform::handler(this, &GalleryWindow::rebuildSampleDatabase));
}

void GalleryWindow::buildOptions(QFormLayout* layout) {
    const auto text = [](const char* name, const QString& value) {
        auto* edit = new platform::TextEdit;
        edit->setObjectName(QString::fromLatin1(name));
        edit->setText(value);
        return edit;
    };
    const auto spin = [](const char* name, int min, int max, int value) {
        auto* edit = new platform::SpinEdit;
        edit->setObjectName(QString::fromLatin1(name));
        edit->setMinValue(min);
        edit->setMaxValue(max);
        edit->setValue(value);
        return edit;
    };
    const auto check = [](const char* name, const QString& caption) {
        auto* box = new platform::CheckBox(caption);
        box->setObjectName(QString::fromLatin1(name));
        return box;
    };

    chkFiltroAvancado =
        check("chkFiltroAvancado", QStringLiteral("\"S\": todas as linhas, filtro na memória"));
    chkQryCarregado =
        check("chkQryCarregado", QStringLiteral("a consulta já vem aberta pelo chamador"));
    edtSqlCarregado = text("edtSqlCarregado", QString());
    edtFiltroAdicional = text("edtFiltroAdicional", QString());
    chkIngnorarConhecimentos =
        check("chkIngnorarConhecimentos", QStringLiteral("só entradas com valor total"));
    edtTipo = text("edtTipo", QStringLiteral("M605"));
    edtAnexo = text("edtAnexo", QStringLiteral("1"));
    edtEstado = text("edtEstado", QStringLiteral("MG"));
    edtTitulo = text("edtTitulo", QStringLiteral("Vantrel"));
    edtTexto = text("edtTexto", QStringLiteral("Confirma a gravação do documento?"));
    spinTipoMensagem = spin("spinTipoMensagem", 1, 2, 2);
    spinFoco = spin("spinFoco", 0, 2, 2);
    edtValorInicial = text("edtValorInicial", QString());
    spinSegundos = spin("spinSegundos", 1, 3600, 20);
    edtDataDocumento = new platform::DateEdit;
    edtDataDocumento->setObjectName(QStringLiteral("edtDataDocumento"));
    edtDataDocumento->setDate(QDate::currentDate());
    edtTotalDocumento = new platform::CurrencyEdit;
    edtTotalDocumento->setObjectName(QStringLiteral("edtTotalDocumento"));
    edtTotalDocumento->setValue(1000);
    spinParcelas = spin("spinParcelas", 1, 12, 3);
    chkMultipGraf = check("chkMultipGraf", QStringLiteral("vários estilos ao mesmo tempo"));
    edtEndereco =
        text("edtEndereco", EnderecoQVwiki(QStringLiteral("/qvwiki/index.php?title=Especial:Entrar&"
                                                          "returnto=Funcionalides_do_%22Grid%22")));

    const std::pair<Option, std::pair<const char*, QWidget*>> rows[] = {
        {Option::FiltroAvancado, {"FiltroAvancado", chkFiltroAvancado}},
        {Option::QryCarregado, {"qryCarregado", chkQryCarregado}},
        {Option::FiltroAdicional, {"filtroAdicional", edtFiltroAdicional}},
        {Option::IngnorarConhecimentos, {"IngnorarConhecimentos", chkIngnorarConhecimentos}},
        {Option::Tipo, {"tipo", edtTipo}},
        {Option::Anexo, {"anexo", edtAnexo}},
        {Option::Estado, {"Estado", edtEstado}},
        {Option::MessageTitle, {"titulo", edtTitulo}},
        {Option::MessageText, {"texto", edtTexto}},
        {Option::MessageButtons, {"tipo (1 Ok, 2 Sim e Não)", spinTipoMensagem}},
        {Option::MessageFocus, {"foco (2 em Não)", spinFoco}},
        {Option::InputValue, {"edtValor", edtValorInicial}},
        {Option::WorkSeconds, {"trabalho (segundos)", spinSegundos}},
        {Option::DocumentDate, {"edtDTemiss", edtDataDocumento}},
        {Option::DocumentTotal, {"edtVrTotal", edtTotalDocumento}},
        {Option::InstallmentCount, {"spinNroParcelas", spinParcelas}},
        {Option::MultipleStyles, {"MultipGraf", chkMultipGraf}},
        {Option::WikiAddress, {"endereço", edtEndereco}},
    };
    for (const auto& [option, row] : rows) {
        layout->addRow(QString::fromUtf8(row.first), row.second);
        m_optionFields.insert(option, row.second);
        if (option == Option::QryCarregado) {
            // What the caller opened its query with, when it says so.
            layout->addRow(QStringLiteral("SQL da consulta aberta"), edtSqlCarregado);
        }
    }
}

void GalleryWindow::fillTree() {
    const QVector<Entry>& list = entries();
    QTreeWidgetItem* group = nullptr;
    for (qsizetype i = 0; i < list.size(); ++i) {
        const Entry& entry = list.at(i);
        if (!group || group->text(0) != entry.group) {
            group = new QTreeWidgetItem(arvore, {entry.group});
            group->setFlags(Qt::ItemIsEnabled);
            QFont bold = group->font(0);
            bold.setBold(true);
            group->setFont(0, bold);
            group->setExpanded(true);
        }
        auto* item = new QTreeWidgetItem(group, {entry.title, entry.call});
        item->setData(0, kEntryRole, int(i));
        item->setToolTip(0, entry.title);
        item->setToolTip(1, entry.call);
    }
    arvore->setCurrentItem(arvore->topLevelItem(0)->child(0));
}

void GalleryWindow::narrowTree(const QString& text) {
    const QStringList words = searchKey(text).split(QLatin1Char(' '), Qt::SkipEmptyParts);
    QTreeWidgetItem* first = nullptr;
    for (int g = 0; g < arvore->topLevelItemCount(); ++g) {
        QTreeWidgetItem* group = arvore->topLevelItem(g);
        bool anyShown = false;
        for (int c = 0; c < group->childCount(); ++c) {
            QTreeWidgetItem* item = group->child(c);
            const QString key =
                searchKey(group->text(0) + u' ' + item->text(0) + u' ' + item->text(1));
            const bool shown = std::all_of(words.cbegin(), words.cend(),
                                           [&key](const QString& w) { return key.contains(w); });
            item->setHidden(!shown);
            if (shown && !first) {
                first = item;
            }
            anyShown = anyShown || shown;
        }
        group->setHidden(!anyShown);
        group->setExpanded(true);
    }
    QTreeWidgetItem* current = arvore->currentItem();
    if (first && (!current || current->isHidden() || !words.isEmpty())) {
        arvore->setCurrentItem(first);
        arvore->scrollToItem(first);
    }
    if (!first) {
        arvore->setCurrentItem(nullptr);
    }
}

const Entry* GalleryWindow::currentEntry() const {
    const QTreeWidgetItem* item = arvore->currentItem();
    if (!item || item->isHidden() || !item->data(0, kEntryRole).isValid()) {
        return nullptr;
    }
    return &entries().at(item->data(0, kEntryRole).toInt());
}

bool GalleryWindow::selectEntry(const QString& call) {
    const Entry* entry = entryByCall(call);
    if (!entry) {
        return false;
    }
    edtBusca->setText(QString());
    const auto index = entry - entries().constData();
    for (int g = 0; g < arvore->topLevelItemCount(); ++g) {
        QTreeWidgetItem* group = arvore->topLevelItem(g);
        for (int c = 0; c < group->childCount(); ++c) {
            if (group->child(c)->data(0, kEntryRole).toInt() == index) {
                arvore->setCurrentItem(group->child(c));
                arvore->scrollToItem(group->child(c));
                return true;
            }
        }
    }
    return false;
}

void GalleryWindow::showOptionsOf(const Entry* entry) {
    for (auto field = m_optionFields.cbegin(); field != m_optionFields.cend(); ++field) {
        const bool shown = entry && entry->options.contains(field.key());
        m_optionsLayout->setRowVisible(field.value(), shown);
        if (field.key() == Option::QryCarregado) {
            m_optionsLayout->setRowVisible(edtSqlCarregado, shown);
        }
    }
    btnAbrir->setEnabled(entry != nullptr);
    if (!entry) {
        m_callText->setText(QStringLiteral("Escolha um formulário ou uma pesquisa na árvore."));
        return;
    }
    m_callText->setText(QStringLiteral("<b>%1</b><br><code>%2</code>")
                            .arg(entry->title.toHtmlEscaped(), entry->usage.toHtmlEscaped()));
    if (entry->options.contains(Option::QryCarregado)) {
        edtSqlCarregado->setText(entry->loadedSql);
    }
}

void GalleryWindow::useDatabase(const platform::CompanyDatabaseSettings& settings) {
    m_query->close();
    m_database = std::make_unique<GalleryDatabase>(kConnection, settings);
    showDatabase();
}

void GalleryWindow::showDatabase() {
    QString state;
    if (!m_database->isOpen()) {
        state = m_database->sqliteFileMissing()
                    ? QStringLiteral(" (o exemplo é criado ao abrir a primeira pesquisa)")
                    : QStringLiteral(" (conecta ao abrir a primeira pesquisa)");
    }
    lblBanco->setText(QStringLiteral("Banco de dados: ") + m_database->description() + state);
}

bool GalleryWindow::runWithProgress(const QString& label, const GalleryDatabase::Maker& work) {
    if (m_working) {
        return false;
    }
    m_working = true;
    const auto notWorking = qScopeGuard([this] { m_working = false; });

    // Made on the first report only: a database that has the sample already reports nothing.
    std::unique_ptr<QProgressDialog> dialog;
    QElapsedTimer sinceStart;
    std::atomic_bool stop = false;
    const auto show = [&](int percent) {
        if (!dialog) {
            dialog =
                std::make_unique<QProgressDialog>(label, QStringLiteral("Cancelar"), 0, 100, this);
            dialog->setObjectName(QStringLiteral("progressoBanco"));
            dialog->setWindowTitle(QStringLiteral("Banco de dados de exemplo"));
            dialog->setWindowModality(Qt::WindowModal);
            dialog->setMinimumDuration(0);
            dialog->setAutoClose(false);
            dialog->setAutoReset(false);
            connect(dialog.get(), &QProgressDialog::canceled, dialog.get(),
                    [&stop] { stop = true; });
            dialog->show();
            sinceStart.start();
        }
        if (!dialog->wasCanceled()) {
            dialog->setValue(percent);
            dialog->setLabelText(label + QStringLiteral("\n\n") +
                                 timeLeftText(sinceStart.elapsed(), percent));
        }
    };

    // The work runs on a thread of its own; this one shows its reports, queued to `reports`, and
    // goes on answering the user until the thread ends.
    QObject reports;
    bool finished = false;
    std::exception_ptr failure;
    const std::unique_ptr<QThread> thread(QThread::create([&] {
        try {
            finished = work([&](int percent) {
                QMetaObject::invokeMethod(
                    &reports, [&show, percent] { show(percent); }, Qt::QueuedConnection);
                return !stop;
            });
        } catch (...) {
            failure = std::current_exception();
        }
    }));
    QEventLoop untilEnded;
    connect(thread.get(), &QThread::finished, &untilEnded, &QEventLoop::quit);
    thread->start();
    untilEnded.exec();
    thread->wait();  // returns at once: the thread has ended
    if (failure) {
        std::rethrow_exception(failure);
    }
    return finished;
}

bool GalleryWindow::prepareDatabase() {
    if (m_database->isOpen()) {
        return true;
    }
    const auto showState = qScopeGuard([this] { showDatabase(); });
    if (!runWithProgress(
            QStringLiteral("Criando o banco de dados de exemplo (%1 clientes e %1 notas fiscais)…")
                .arg(rowsText(GalleryDatabase::kFirstUseRows)),
            m_database->sampleMaker(GalleryDatabase::kFirstUseRows,
                                    GalleryDatabase::Existing::Keep))) {
        return false;
    }
    m_database->open();
    return true;
}

void GalleryWindow::rebuildSampleDatabase() {
    if (m_working) {
        return;
    }
    qint64 rows = 0;
    if (!askSampleRows(this, rows)) {
        return;
    }
    const QString question =
        QStringLiteral(
            "O banco de exemplo (%1) será criado de novo com %2 clientes e %2 notas "
            "fiscais; as tabelas de exemplo que ele já tiver serão substituídas quando o novo "
            "estiver pronto.\n\n"
            "Continuar?")
            .arg(m_database->description(), rowsText(rows));
    if (platform::messageDlg(question, platform::DialogType::Confirmation,
                             platform::DialogButton::Yes | platform::DialogButton::No) !=
        platform::mr::Yes) {
        return;
    }
    // Nothing may still read the tables that are about to be replaced; the next search opens
    // the connection again.
    m_query->close();
    m_database->close();
    const auto showState = qScopeGuard([this] { showDatabase(); });
    const bool made = runWithProgress(
        QStringLiteral("Criando o banco de dados de exemplo (%1 clientes e %1 notas fiscais)…")
            .arg(rowsText(rows)),
        m_database->sampleMaker(rows, GalleryDatabase::Existing::Replace));
    if (made) {
        setResults({{QStringLiteral("Banco de exemplo"),
                     QStringLiteral("criado com %1 clientes").arg(rowsText(rows))}});
    } else {
        setResults({{QStringLiteral("Banco de exemplo"),
                     QStringLiteral("interrompido: as tabelas anteriores ficaram")}});
    }
}

void GalleryWindow::openCurrentEntry() {
    const Entry* entry = currentEntry();
    if (!entry) {
        return;
    }
    setResults({});
    entry->open(*this);
}

platform::SqlQuery* GalleryWindow::callerQuery() {
    return m_query.get();
}

void GalleryWindow::setResults(const QList<std::pair<QString, QString>>& rows) {
    tabResultado->setRowCount(int(rows.size()));
    for (int r = 0; r < rows.size(); ++r) {
        tabResultado->setItem(r, 0, new QTableWidgetItem(rows.at(r).first));
        tabResultado->setItem(r, 1, new QTableWidgetItem(rows.at(r).second));
    }
}

QList<std::pair<QString, QString>> GalleryWindow::results() const {
    QList<std::pair<QString, QString>> rows;
    for (int r = 0; r < tabResultado->rowCount(); ++r) {
        rows.append({tabResultado->item(r, 0)->text(), tabResultado->item(r, 1)->text()});
    }
    return rows;
}

}  // namespace gallery
