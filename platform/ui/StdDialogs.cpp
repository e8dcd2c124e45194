/*
 * Shows modal message boxes whose title and icon follow a type and whose buttons come from a flag
 * set, returning the chosen button's modal result. messageBox builds a QMessageBox and swaps its
 * text label for MessageText, so long words wrap instead of being cut. It adds one button per set
 * flag in kButtons order and reads the result from the clicked button's "modalResult" property.
 */
#include "platform/ui/StdDialogs.h"

#include <QAbstractButton>
#include <QApplication>
#include <QGridLayout>
#include <QLabel>
#include <QMessageBox>
#include <QPainter>
#include <QPushButton>
#include <QTextLayout>
#include <QtMath>
#include <algorithm>
#include <array>

#include "platform/ui/ModalResult.h"

namespace platform {
namespace {

// One row of the button table: the flag, the caption shown, and the result returned when the
// button is clicked.
struct ButtonInfo {
    DialogButton button;
    const char* caption;
    int result;
};

// In the order the buttons stand in the box.
const std::array<ButtonInfo, 12> kButtons{{
    {DialogButton::Yes, "&Sim", mr::Yes},
    {DialogButton::No, "&Não", mr::No},
    {DialogButton::Ok, "OK", mr::Ok},
    {DialogButton::Cancel, "Cancelar", mr::Cancel},
    {DialogButton::Abort, "&Abortar", mr::Abort},
    {DialogButton::Retry, "&Repetir operação", mr::Retry},
    {DialogButton::Ignore, "&Ignorar", mr::Ignore},
    {DialogButton::All, "&Todos", mr::All},
    {DialogButton::NoToAll, "Não para todos.", mr::NoToAll},
    {DialogButton::YesToAll, "Sim para todos.", mr::YesToAll},
    {DialogButton::Help, "&Ajuda", mr::None},
    {DialogButton::Close, "&Fechar", mr::Close},
}};

QMessageBox::Icon iconOf(DialogType type) {
    switch (type) {
        case DialogType::Warning:
            return QMessageBox::Warning;
        case DialogType::Error:
            return QMessageBox::Critical;
        case DialogType::Information:
            return QMessageBox::Information;
        case DialogType::Confirmation:
            return QMessageBox::Question;
        case DialogType::Custom:
            break;
    }
    return QMessageBox::NoIcon;
}

// A message's text that breaks lines between words and, where a word such as a path is wider
// than the line, inside it: nothing of the text is ever cut off.
class MessageText final : public QWidget {
public:
    MessageText(const QString& text, const QFont& font, QWidget* parent)
        : QWidget(parent), m_text(text) {
        setFont(font);
        QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Preferred);
        policy.setHeightForWidth(true);
        setSizePolicy(policy);
    }

    bool hasHeightForWidth() const override { return true; }
    // The height for a width is the sum of the wrapped line heights from layOut, so the box's
    // layout can grow the text downward as its width shrinks.
    int heightForWidth(int width) const override { return layOut(width).height; }
    QSize sizeHint() const override {
        // Laid out with no width limit, widest is the longest paragraph's natural width, capped at
        // 480. For example, a 600 px line gives a 480 px hint whose height counts its wrapped
        // lines.
        const int width = std::min(layOut(QWIDGETSIZE_MAX).widest, kMaximumWidth);
        return {width, heightForWidth(width)};
    }
    // The box may never squeeze the text below the size it needs, so no line is clipped.
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setPen(palette().color(QPalette::WindowText));
        int y = 0;
        for (const QString& paragraph : paragraphs()) {
            QTextLayout layout(paragraph, font());
            layout.setTextOption(wrapping());
            layout.beginLayout();
            // Uses the same per-paragraph loop and per-line rounding as layOut, so the drawn lines
            // fill exactly the height heightForWidth reported; change both together.
            for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
                line.setLineWidth(width());
                line.setPosition({0, qreal(y)});
                y += qCeil(line.height());
            }
            layout.endLayout();
            layout.draw(&painter, {});
        }
    }

private:
    static constexpr int kMaximumWidth = 480;

    struct Extent {
        int widest = 0;
        int height = 0;
    };

    static QTextOption wrapping() {
        QTextOption option;
        option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
        return option;
    }

    QStringList paragraphs() const { return m_text.split(QLatin1Char('\n')); }

    Extent layOut(int width) const {
        Extent extent;
        for (const QString& paragraph : paragraphs()) {
            QTextLayout layout(paragraph, font());
            layout.setTextOption(wrapping());
            layout.beginLayout();
            for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
                line.setLineWidth(width);
                extent.widest = std::max(extent.widest, qCeil(line.naturalTextWidth()));
                extent.height += qCeil(line.height());
            }
            layout.endLayout();
        }
        return extent;
    }

    QString m_text;
};

// The box's own label breaks only between words and cuts a longer word at the box's width.
void showWrappingAnywhere(QMessageBox& box) {
    // Relies on the label's internal object name. When the label or the grid layout is not found,
    // the box keeps its own label.
    auto* label = box.findChild<QLabel*>(QStringLiteral("qt_msgbox_label"));
    auto* grid = qobject_cast<QGridLayout*>(box.layout());
    if (!label || !grid) {
        return;
    }
    // Takes the text once, so the box's text must be set before this call; a later setText would
    // not reach it.
    auto* text = new MessageText(box.text(), label->font(), &box);
    text->setObjectName(QStringLiteral("MessageText"));
    // replaceWidget hands back the layout item that held the label. The label itself stays a child
    // of the box, only hidden.
    delete grid->replaceWidget(label, text);
    label->hide();
}

}  // namespace

QString dialogTitle(DialogType type) {
    switch (type) {
        case DialogType::Warning:
            return QStringLiteral("Atenção");
        case DialogType::Error:
            return QStringLiteral("Erro");
        case DialogType::Information:
            return QStringLiteral("Informação");
        case DialogType::Confirmation:
            return QStringLiteral("Confirme");
        case DialogType::Custom:
            break;
    }
    // Custom, and any value outside the listed ones, falls back to the application's name.
    return QApplication::applicationName();
}

int messageDlg(const QString& text, DialogType type, DialogButtons buttons) {
    return messageBox(text, dialogTitle(type), type, buttons);
}

int messageBox(const QString& text, const QString& title, DialogType type, DialogButtons buttons) {
    QMessageBox box(iconOf(type), title, text, QMessageBox::NoButton, QApplication::activeWindow());
    box.setObjectName(QStringLiteral("MessageDlg"));
    box.setTextFormat(Qt::PlainText);
    showWrappingAnywhere(box);
    QAbstractButton* first = nullptr;
    QAbstractButton* escape = nullptr;
    QAbstractButton* no = nullptr;
    QAbstractButton* ok = nullptr;
    for (const ButtonInfo& info : kButtons) {
        if (!buttons.testFlag(info.button)) {
            continue;
        }
        QPushButton* button =
            box.addButton(QString::fromUtf8(info.caption), QMessageBox::ActionRole);
        button->setProperty("modalResult", info.result);
        if (!first) {
            first = button;
        }
        if (info.button == DialogButton::Cancel) {
            escape = button;
        } else if (info.button == DialogButton::No) {
            no = button;
        } else if (info.button == DialogButton::Ok) {
            ok = button;
        }
    }
    // An empty flag set still gives one OK button, so the box can always be closed by a button.
    if (!first) {
        first = box.addButton(QStringLiteral("OK"), QMessageBox::ActionRole);
        first->setProperty("modalResult", mr::Ok);
        ok = first;
    }
    box.setDefaultButton(qobject_cast<QPushButton*>(first));
    // Esc picks Cancel, else No, else OK; when none of them is shown, no escape button is set
    // here. Example: Yes | No makes Yes the default and No the Esc answer, returning mr::No.
    box.setEscapeButton(escape ? escape : (no ? no : ok));
    box.exec();
    QAbstractButton* chosen = box.clickedButton();
    // No clicked button counts as Cancel. Help, like any shown button, returns its stored result,
    // which is mr::None.
    return chosen ? chosen->property("modalResult").toInt() : mr::Cancel;
}

}  // namespace platform
