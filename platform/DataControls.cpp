#include "platform/DataControls.h"

#include "platform/DataSet.h"
#include "platform/DateTime.h"

namespace platform {

FieldDataLink::FieldDataLink(QObject* parent, std::function<void()> show,
                             std::function<void()> write)
    : QObject(parent), m_show(std::move(show)), m_write(std::move(write)) {}

void FieldDataLink::setDataSource(DataSource* source) {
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
    m_show();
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
    if (data->state() == DataSetState::Browse && m_source->autoEdit()) {
        data->edit();
    }
    return data->state() == DataSetState::Edit || data->state() == DataSetState::Insert;
}

void FieldDataLink::attach() {
    if (m_dataSet) {
        disconnect(m_dataSet, nullptr, this, nullptr);
    }
    m_dataSet = dataSet();
    if (m_dataSet) {
        const auto show = [this] { m_show(); };
        connect(m_dataSet, &DataSet::recordChanged, this, show);
        connect(m_dataSet, &DataSet::fieldChanged, this, [this](int index) {
            if (Field* own = field(); own && own->index() == index) {
                m_show();
            }
        });
        connect(m_dataSet, &DataSet::updatingRecord, this, [this] { m_write(); });
    }
    m_show();
}

DBDateEdit::DBDateEdit(QWidget* parent) : DateEdit(parent) {
    m_link = new FieldDataLink(
        this,
        [this] {
            // Showing the record drops what was typed into the field and not yet read.
            m_showing = true;
            Field* field = m_link->field();
            setDate(field && !field->isNull() ? dateFromDateTime(field->asDateTime()) : QDate());
            m_showing = false;
        },
        [this] {
            if (hasFocus()) {
                commitEditing();
            }
        });
    connect(innerEdit(), &QLineEdit::textEdited, m_link, &FieldDataLink::edit);
    connect(this, &DateEdit::dateChanged, this, [this](const QDate& date) {
        if (m_showing) {
            return;
        }
        if (m_link->edit()) {
            Field* field = m_link->field();
            date.isValid() ? field->setAsDateTime(toDateTime(date)) : field->clear();
        } else {
            m_link->setFieldName(m_link->fieldName());  // shows the stored value again
        }
    });
}

DBCurrencyEdit::DBCurrencyEdit(QWidget* parent) : CurrencyEdit(parent) {
    m_link = new FieldDataLink(
        this,
        [this] {
            m_showing = true;
            Field* field = m_link->field();
            setValue(field ? field->asFloat() : 0.0);
            m_showing = false;
        },
        [this] {
            if (hasFocus()) {
                commitEditing();
            }
        });
    connect(innerEdit(), &QLineEdit::textEdited, m_link, &FieldDataLink::edit);
    connect(this, &CurrencyEdit::valueChanged, this, [this](double value) {
        if (m_showing) {
            return;
        }
        if (m_link->edit()) {
            m_link->field()->setAsFloat(value);
        } else {
            m_link->setFieldName(m_link->fieldName());
        }
    });
}

}  // namespace platform
