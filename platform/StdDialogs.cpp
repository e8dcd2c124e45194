#include "platform/StdDialogs.h"

#include <QAbstractButton>
#include <QApplication>
#include <QMessageBox>
#include <QPushButton>
#include <array>

#include "platform/Form.h"

namespace platform {
namespace {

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
    return QApplication::applicationName();
}

int messageDlg(const QString& text, DialogType type, DialogButtons buttons) {
    QMessageBox box(iconOf(type), dialogTitle(type), text, QMessageBox::NoButton,
                    QApplication::activeWindow());
    box.setObjectName(QStringLiteral("MessageDlg"));
    box.setTextFormat(Qt::PlainText);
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
    if (!first) {
        first = box.addButton(QStringLiteral("OK"), QMessageBox::ActionRole);
        first->setProperty("modalResult", mr::Ok);
        ok = first;
    }
    box.setDefaultButton(qobject_cast<QPushButton*>(first));
    box.setEscapeButton(escape ? escape : (no ? no : ok));
    box.exec();
    QAbstractButton* chosen = box.clickedButton();
    return chosen ? chosen->property("modalResult").toInt() : mr::Cancel;
}

}  // namespace platform
