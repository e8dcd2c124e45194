#pragma once

#include <QObject>
#include <QPointer>
#include <functional>

#include "platform/NumericEdits.h"

namespace platform {

class DataSet;
class DataSource;
class Field;

// Binds a control to one field of a data source's dataset: the control shows the current
// record's value and writes what the user changed while the dataset is edited.
class FieldDataLink : public QObject {
    Q_OBJECT

public:
    // `show` puts the field's value into the control; `write` stores a pending change.
    FieldDataLink(QObject* parent, std::function<void()> show, std::function<void()> write);

    DataSource* dataSource() const { return m_source; }
    void setDataSource(DataSource* source);
    QString fieldName() const { return m_fieldName; }
    void setFieldName(const QString& name);

    DataSet* dataSet() const;
    // Null when unbound, when the dataset is closed or has no such field.
    Field* field() const;
    // Whether the field can take a value now; with auto-edit a browsing dataset is put into
    // edit state first.
    bool edit();

private:
    void attach();

    std::function<void()> m_show;
    std::function<void()> m_write;
    QPointer<DataSource> m_source;
    QPointer<DataSet> m_dataSet;
    QString m_fieldName;
};

// A date field bound to a date field of a dataset.
class DBDateEdit : public DateEdit {
    Q_OBJECT
    Q_CLASSINFO("ClassName", "TcxDBDateEdit")

public:
    explicit DBDateEdit(QWidget* parent = nullptr);
    FieldDataLink* dataBinding() const { return m_link; }

private:
    FieldDataLink* m_link;
    bool m_showing = false;
};

// A money field bound to a number field of a dataset.
class DBCurrencyEdit : public CurrencyEdit {
    Q_OBJECT
    Q_CLASSINFO("ClassName", "TcxDBCurrencyEdit")

public:
    explicit DBCurrencyEdit(QWidget* parent = nullptr);
    FieldDataLink* dataBinding() const { return m_link; }

private:
    FieldDataLink* m_link;
    bool m_showing = false;
};

}  // namespace platform
