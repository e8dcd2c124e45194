#pragma once

#include <QLineEdit>
#include <QWidget>

class QHBoxLayout;
class QToolButton;

namespace platform {

// The editing window inside a text field; it holds the focus while the field is being edited.
class InnerTextEdit : public QLineEdit {
    Q_OBJECT

public:
    using QLineEdit::QLineEdit;
};

// A single-line text field of the editor family: a frame around an inner editing window.
class TextEdit : public QWidget {
    Q_OBJECT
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

protected:
    QHBoxLayout* rowLayout() const { return m_layout; }

private:
    InnerTextEdit* m_inner;
    QHBoxLayout* m_layout;
    bool m_office2003 = false;
};

// A text field that can carry buttons at its right end; with no buttons it is a plain field.
class ButtonEdit : public TextEdit {
    Q_OBJECT

public:
    explicit ButtonEdit(QWidget* parent = nullptr);

    QToolButton* addButton(const QString& caption);
    int buttonCount() const { return m_buttons; }

Q_SIGNALS:
    void buttonClicked(int index);

private:
    int m_buttons = 0;
};

}  // namespace platform
