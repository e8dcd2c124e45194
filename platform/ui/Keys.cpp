#include "platform/ui/Keys.h"

#include <QKeyEvent>
#include <array>
#include <utility>

namespace platform {
namespace {

constexpr std::array<std::pair<int, Qt::Key>, 27> kSpecialKeys{{
    {vk::Back, Qt::Key_Backspace}, {vk::Tab, Qt::Key_Tab},       {vk::Return, Qt::Key_Return},
    {vk::Escape, Qt::Key_Escape},  {vk::Space, Qt::Key_Space},   {vk::Prior, Qt::Key_PageUp},
    {vk::Next, Qt::Key_PageDown},  {vk::End, Qt::Key_End},       {vk::Home, Qt::Key_Home},
    {vk::Left, Qt::Key_Left},      {vk::Up, Qt::Key_Up},         {vk::Right, Qt::Key_Right},
    {vk::Down, Qt::Key_Down},      {vk::Insert, Qt::Key_Insert}, {vk::Delete, Qt::Key_Delete},
    {vk::F1, Qt::Key_F1},          {0x10, Qt::Key_Shift},        {0x11, Qt::Key_Control},
    {0x12, Qt::Key_Alt},           {0x13, Qt::Key_Pause},        {0x14, Qt::Key_CapsLock},
    {0x90, Qt::Key_NumLock},       {0x91, Qt::Key_ScrollLock},   {0xBB, Qt::Key_Equal},
    {0xBC, Qt::Key_Comma},         {0xBE, Qt::Key_Period},       {0xBF, Qt::Key_Slash},
}};

}  // namespace

int virtualKeyOf(const QKeyEvent& event) {
    const int key = event.key();
    if (key == Qt::Key_Enter) {
        return vk::Return;
    }
    if (key == Qt::Key_Backtab) {
        return vk::Tab;
    }
    if (event.modifiers() & Qt::KeypadModifier) {
        if (key == Qt::Key_Plus) {
            return vk::Add;
        }
        if (key == Qt::Key_Minus) {
            return vk::Subtract;
        }
        if (key >= Qt::Key_0 && key <= Qt::Key_9) {
            return 0x60 + (key - Qt::Key_0);
        }
    }
    if ((key >= Qt::Key_0 && key <= Qt::Key_9) || (key >= Qt::Key_A && key <= Qt::Key_Z)) {
        return key;  // same codes as ASCII digits and capitals
    }
    if (key >= Qt::Key_F1 && key <= Qt::Key_F24) {
        return vk::F1 + (key - Qt::Key_F1);
    }
    if (key == Qt::Key_Plus) {
        return 0xBB;
    }
    if (key == Qt::Key_Minus) {
        return 0xBD;
    }
    for (const auto& [code, qt] : kSpecialKeys) {
        if (qt == key) {
            return code;
        }
    }
    return 0;
}

Qt::Key qtKeyOf(int virtualKey) {
    if ((virtualKey >= '0' && virtualKey <= '9') || (virtualKey >= 'A' && virtualKey <= 'Z')) {
        return static_cast<Qt::Key>(virtualKey);
    }
    if (virtualKey >= 0x60 && virtualKey <= 0x69) {
        return static_cast<Qt::Key>(Qt::Key_0 + (virtualKey - 0x60));
    }
    if (virtualKey >= vk::F1 && virtualKey < vk::F1 + 24) {
        return static_cast<Qt::Key>(Qt::Key_F1 + (virtualKey - vk::F1));
    }
    if (virtualKey == vk::Add) {
        return Qt::Key_Plus;
    }
    if (virtualKey == vk::Subtract || virtualKey == 0xBD) {
        return Qt::Key_Minus;
    }
    for (const auto& [code, qt] : kSpecialKeys) {
        if (code == virtualKey) {
            return qt;
        }
    }
    return Qt::Key_unknown;
}

}  // namespace platform
