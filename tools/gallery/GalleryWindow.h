#pragma once

#include <QHash>
#include <QString>
#include <functional>
#include <memory>

#include "platform/data/CompanyDatabase.h"
#include "platform/ui/Form.h"
#include "tools/gallery/GalleryDatabase.h"
#include "tools/gallery/GalleryEntries.h"

class QLabel;
class QPushButton;
class QTableWidget;
class QTreeWidget;
class QTreeWidgetItem;
class QVBoxLayout;
class QWidget;
class QFormLayout;
class TMREnter;
namespace platform {
class CheckBox;
class CurrencyEdit;
class DateEdit;
class SpinEdit;
class SqlQuery;
class TextEdit;
}  // namespace platform

namespace gallery {

// The gallery of the shared forms: a tree of everything the library offers, the fields a caller
// sets before opening an entry, and what the caller gets back once the form has closed. Each
// entry is opened as a caller of the library opens it.
class GalleryWindow final : public platform::Form {
    Q_OBJECT

public:
    explicit GalleryWindow(QWidget* parent = nullptr);
    ~GalleryWindow() override;

    // The entry whose call is `call` becomes the current one; false when there is none.
    bool selectEntry(const QString& call);
    // Opens the current entry and shows what the caller got back.
    void openCurrentEntry();
    // The database the searches read, made on first use. The settings are read when the gallery
    // is created; this replaces them (before the first search).
    void useDatabase(const platform::CompanyDatabaseSettings& settings);
    // Opens the database, making the sample with a progress bar first when there is none; false
    // when the user stopped it.
    bool prepareDatabase();
    // Asks for a size and makes the sample again.
    void rebuildSampleDatabase();

    // What the caller got back from the last entry opened: (what it reads, value) rows.
    QList<std::pair<QString, QString>> results() const;
    void setResults(const QList<std::pair<QString, QString>>& rows);
    // The caller's query the searches fill, on the gallery's database.
    platform::SqlQuery* callerQuery();

    platform::TextEdit* edtBusca;
    QTreeWidget* arvore;
    QPushButton* btnAbrir;
    QTableWidget* tabResultado;
    QLabel* lblBanco;
    TMREnter* MREnter1;

    // The caller's fields, one per option.
    platform::CheckBox* chkFiltroAvancado;
    platform::CheckBox* chkQryCarregado;
    platform::TextEdit* edtSqlCarregado;
    platform::TextEdit* edtFiltroAdicional;
    platform::CheckBox* chkIngnorarConhecimentos;
    platform::TextEdit* edtTipo;
    platform::TextEdit* edtAnexo;
    platform::TextEdit* edtEstado;
    platform::TextEdit* edtTitulo;
    platform::TextEdit* edtTexto;
    platform::SpinEdit* spinTipoMensagem;
    platform::SpinEdit* spinFoco;
    platform::TextEdit* edtValorInicial;
    platform::SpinEdit* spinSegundos;
    platform::DateEdit* edtDataDocumento;
    platform::CurrencyEdit* edtTotalDocumento;
    platform::SpinEdit* spinParcelas;
    platform::CheckBox* chkMultipGraf;
    platform::TextEdit* edtEndereco;

private:
    void buildMenu(QVBoxLayout* layout);
    void buildOptions(QFormLayout* layout);
    void fillTree();
    void narrowTree(const QString& text);
    void showOptionsOf(const Entry* entry);
    const Entry* currentEntry() const;
    void showDatabase();
    // Runs the work on a thread of its own with a progress dialog and the time left, and waits
    // for it in an event loop of its own; false when the user stopped it, or other work runs.
    // Rethrows what the work threw.
    bool runWithProgress(const QString& label, const GalleryDatabase::Maker& work);

    std::unique_ptr<GalleryDatabase> m_database;
    std::unique_ptr<platform::SqlQuery> m_query;  // the caller's query the searches fill
    QHash<Option, QWidget*> m_optionFields;
    QFormLayout* m_optionsLayout = nullptr;
    QLabel* m_callText = nullptr;
    bool m_working = false;  // the sample is being made
};

extern GalleryWindow* frmGaleria;

}  // namespace gallery
