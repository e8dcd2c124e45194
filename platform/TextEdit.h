#pragma once

#include <QLineEdit>
#include <QWidget>

namespace platform {

// The editing window inside a text field; it holds the focus while the field is being edited.
// It has no "Color" of its own: the field's frame owns the look.
class InnerTextEdit : public QLineEdit {
    Q_OBJECT
    Q_CLASSINFO("ClassName", "TcxCustomInnerTextEdit")
    Q_PROPERTY(int MaxLength READ limit WRITE setLimit)

public:
    using QLineEdit::QLineEdit;

    // 0 means no limit.
    int limit() const;
    void setLimit(int length);
};

// A single-line text field of the editor family: a frame around an inner editing window.
class TextEdit : public QWidget {
    Q_OBJECT
    Q_CLASSINFO("ClassName", "TcxTextEdit")
    Q_PROPERTY(QString Text READ text WRITE setText USER true)
    Q_PROPERTY(int MaxLength READ maxLength WRITE setMaxLength)
    Q_PROPERTY(bool Office2003Look READ office2003Look WRITE setOffice2003Look)

public:
    explicit TextEdit(QWidget* parent = nullptr);

    QString text() const;
    void setText(const QString& text);
    // 0 means no limit.
    int maxLength() const;
    void setMaxLength(int length);
    bool office2003Look() const { return m_office2003; }
    void setOffice2003Look(bool on);

    InnerTextEdit* innerEdit() const { return m_inner; }
    QSize sizeHint() const override;

Q_SIGNALS:
    void textChanged(const QString& text);

private:
    InnerTextEdit* m_inner;
    bool m_office2003 = false;
};

// The button-edit kind of text field. The launcher's holds no buttons, which makes it a plain
// field of its own class.
class ButtonEdit : public TextEdit {
    Q_OBJECT
    Q_CLASSINFO("ClassName", "TcxButtonEdit")

public:
    using TextEdit::TextEdit;
};

}  // namespace platform
