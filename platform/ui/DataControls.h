#pragma once

#include <QObject>
#include <QPointer>
#include <QVariant>
#include <functional>

#include "platform/data/DataSet.h"
#include "platform/ui/NumericEdits.h"

namespace platform {

// Binds a field of the editor family to one field of a data source's dataset: the editor shows
// the current record's value, typing into it starts the edit, and what it reads from the typing
// is written while the record is edited.
class FieldDataLink : public QObject {
    Q_OBJECT

public:
    // `show` puts the field's value (or nothing, for a null field) into the editor.
    FieldDataLink(TextEdit* editor, std::function<void(Field* field)> show);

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
    // Writes the editor's new value; when the field cannot take it, the editor shows the field
    // again.
    void write(const QVariant& value);

private:
    void attach();
    void show();

    TextEdit* m_editor;
    std::function<void(Field*)> m_show;
    QPointer<DataSource> m_source;
    QPointer<DataSet> m_dataSet;
    QString m_fieldName;
    bool m_showing = false;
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
};

}  // namespace platform
