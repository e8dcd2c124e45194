/*
 * Binds editors to dataset fields through FieldDataLink. The link follows its data source's
 * current dataset, reattaching signals whenever the source or its dataset changes, and refreshes
 * the editor through the show callback on record and field changes. Editor changes come back
 * through write, which starts an edit where it may and otherwise shows the field again. DBDateEdit
 * and DBCurrencyEdit each build a link whose callback turns the field into their own value type.
 */
#include "platform/ui/DataControls.h"

#include "platform/core/DateTime.h"
#include "platform/data/DataSet.h"
#include "platform/ui/Dispatch.h"

namespace platform {

FieldDataLink::FieldDataLink(TextEdit* editor, std::function<void(Field*)> show)
    : QObject(editor), m_editor(editor), m_show(std::move(show)) {
    // Typing starts the edit from inside the editor's own key handling.
    connect(editor->innerEdit(), &QLineEdit::textEdited, this,
            [this] { dispatch([this] { edit(); }); });
}

void FieldDataLink::setDataSource(DataSource* source) {
    // Drops every connection from the old source, so only the current source's dataSetChanged
    // reaches attach.
    if (m_source) {
        disconnect(m_source, nullptr, this, nullptr);
    }
    m_source = source;
    if (m_source) {
        connect(m_source, &DataSource::dataSetChanged, this, &FieldDataLink::attach);
    }
    attach();
}

void FieldDataLink::setFieldName(const QString& name) {
    m_fieldName = name;
    show();
}

DataSet* FieldDataLink::dataSet() const {
    return m_source ? m_source->dataSet() : nullptr;
}

Field* FieldDataLink::field() const {
    DataSet* data = dataSet();
    return data && data->active() ? data->findField(m_fieldName) : nullptr;
}

bool FieldDataLink::edit() {
    Field* target = field();
    if (!target) {
        return false;
    }
    DataSet* data = target->dataSet();
    // m_source is non-null here because field() found the dataset through it; only a browsing
    // dataset is switched, and only with auto-edit.
    if (data->state() == DataSetState::Browse && m_source->autoEdit()) {
        data->edit();
    }
    return data->state() == DataSetState::Edit || data->state() == DataSetState::Insert;
}

void FieldDataLink::write(const QVariant& value) {
    // The editor's own change signal fires while show() fills it; writing then would store the
    // shown value back.
    if (m_showing) {
        return;
    }
    if (edit()) {
        field()->setValue(value);
    } else {
        show();
    }
}

void FieldDataLink::show() {
    // Showing the record drops what was typed into the editor and not yet read.
    m_showing = true;
    Field* shown = field();
    // A null field is shown as nothing, just like an unbound one.
    m_show(shown && !shown->isNull() ? shown : nullptr);
    m_showing = false;
}

void FieldDataLink::attach() {
    // The old dataset's connections go first, so a dataset attached again does not call show twice
    // per change.
    if (m_dataSet) {
        disconnect(m_dataSet, nullptr, this, nullptr);
    }
    m_dataSet = dataSet();
    if (m_dataSet) {
        connect(m_dataSet, &DataSet::recordChanged, this, &FieldDataLink::show);
        connect(m_dataSet, &DataSet::fieldChanged, this, [this](int index) {
            // Only a change to the bound field's own index refreshes the editor.
            if (Field* own = field(); own && own->index() == index) {
                show();
            }
        });
        // A post while the editor is still being typed into takes what it holds.
        connect(m_dataSet, &DataSet::updatingRecord, this, [this] {
            if (m_editor->hasFocus()) {
                m_editor->commitEditing();
            }
        });
    }
    show();
}

DBDateEdit::DBDateEdit(QWidget* parent) : DateEdit(parent) {
    m_link = new FieldDataLink(this, [this](Field* field) {
        setDate(field ? dateFromDateTime(field->asDateTime()) : QDate());
    });
    connect(this, &DateEdit::dateChanged, m_link, [this](const QDate& date) {
        // An invalid (cleared) date is written as a null value.
        m_link->write(date.isValid() ? QVariant(toDateTime(date)) : QVariant());
    });
}

DBCurrencyEdit::DBCurrencyEdit(QWidget* parent) : CurrencyEdit(parent) {
    m_link =
        new FieldDataLink(this, [this](Field* field) { setValue(field ? field->asFloat() : 0); });
    connect(this, &CurrencyEdit::valueChanged, m_link,
            [this](double value) { m_link->write(value); });
}

}  // namespace platform
