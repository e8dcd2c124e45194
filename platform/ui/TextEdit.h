#pragma once

#include <QLineEdit>
#include <QWidget>
#include <functional>

#include "platform/ui/Events.h"

namespace platform {

class TextEdit;

// The editing window inside a text field; it holds the focus while the field is being edited.
// It has no "Color" of its own: the field's frame owns the look.
class InnerTextEdit : public QLineEdit {
    Q_OBJECT
    Q_CLASSINFO("ClassName", "TcxCustomInnerTextEdit")
    Q_PROPERTY(int MaxLength READ limit WRITE setLimit)

public:
    explicit InnerTextEdit(TextEdit* owner);

    // 0 means no limit.
    int limit() const;
    void setLimit(int length);

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

private:
    friend class TextEdit;
    TextEdit* m_owner;  // null once the field is being destroyed
};

// The inner editor of the drop-down fields (date).
class DropDownInnerEdit : public InnerTextEdit {
    Q_OBJECT
    Q_CLASSINFO("ClassName", "TcxCustomDropDownInnerEdit")

public:
    using InnerTextEdit::InnerTextEdit;
};

// A single-line text field of the editor family: a frame around an inner editing window.
class TextEdit : public QWidget {
    Q_OBJECT
    Q_CLASSINFO("ClassName", "TcxTextEdit")
    Q_PROPERTY(QString Text READ text WRITE setText USER true)
    Q_PROPERTY(int MaxLength READ maxLength WRITE setMaxLength)
    Q_PROPERTY(bool Office2003Look READ office2003Look WRITE setOffice2003Look)
    Q_PROPERTY(bool ReadOnly READ readOnly WRITE setReadOnly)
    Q_PROPERTY(bool TabStop READ tabStop WRITE setTabStop)

public:
    explicit TextEdit(QWidget* parent = nullptr);
    ~TextEdit() override;

    QString text() const;
    void setText(const QString& text);
    // 0 means no limit.
    int maxLength() const;
    void setMaxLength(int length);
    bool office2003Look() const { return m_office2003; }
    void setOffice2003Look(bool on);
    bool readOnly() const;
    void setReadOnly(bool on);
    // A field that is no tab stop is left out when Tab walks the window; a click still focuses it.
    bool tabStop() const;
    void setTabStop(bool on);
    // The colour of the field's face; an invalid colour gives the style's own.
    void setFaceColor(const QColor& color);

    void setOnKeyPress(KeyPressEvent handler) { m_onKeyPress = std::move(handler); }

    InnerTextEdit* innerEdit() const { return m_inner; }
    QSize sizeHint() const override;

    // Reads what was typed into the field's value: when the focus leaves, and when a dataset
    // the field is bound to posts while the field is still being typed into.
    virtual void commitEditing() {}

Q_SIGNALS:
    void textChanged(const QString& text);
    // The focus went to another control of the window (not to another window).
    void exited();

protected:
    // For kinds of field with an inner editor of their own class.
    TextEdit(InnerTextEdit* inner, QWidget* parent);

    // The focus came in: a field that shows its value formatted shows it for editing.
    virtual void enterEditing() {}
    // Characters the field itself refuses, after the key-press handler has seen them.
    virtual bool acceptsCharacter(QChar) const { return true; }
    // Whether the user has typed since the value was last set or read.
    bool textEdited() const { return m_textEdited; }
    void setTextEdited(bool edited) { m_textEdited = edited; }
    // Writes the text without counting it as typed.
    void showText(const QString& text);

private:
    friend class InnerTextEdit;
    void construct();
    bool filterKey(QKeyEvent* event, QString& text);
    void focusLeft(Qt::FocusReason reason);

    InnerTextEdit* m_inner;
    KeyPressEvent m_onKeyPress;
    bool m_office2003 = false;
    bool m_textEdited = false;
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
