#pragma once

#include <Qt>

class QKeyEvent;

namespace platform {

// Windows virtual-key codes: the key codes that forms and the navigation component speak.
namespace vk {
constexpr int Back = 8;
constexpr int Tab = 9;
constexpr int Return = 13;
constexpr int Escape = 27;
constexpr int Space = 32;
constexpr int Prior = 33;
constexpr int Next = 34;
constexpr int End = 35;
constexpr int Home = 36;
constexpr int Left = 37;
constexpr int Up = 38;
constexpr int Right = 39;
constexpr int Down = 40;
constexpr int Insert = 45;
constexpr int Delete = 46;
constexpr int F1 = 112;
constexpr int Add = 107;       // "+" on the numeric keypad
constexpr int Subtract = 109;  // "-" on the numeric keypad
}  // namespace vk

// Windows message numbers used in the message record.
namespace wm {
constexpr unsigned KeyDown = 0x0100;
constexpr unsigned KeyUp = 0x0101;
constexpr unsigned Char = 0x0102;
constexpr unsigned MouseMove = 0x0200;
constexpr unsigned LButtonDown = 0x0201;
constexpr unsigned LButtonUp = 0x0202;
constexpr unsigned LButtonDblClk = 0x0203;
constexpr unsigned RButtonDown = 0x0204;
constexpr unsigned RButtonUp = 0x0205;
constexpr unsigned MouseWheel = 0x020A;
constexpr unsigned NextDlgCtl = 0x0028;
}  // namespace wm

// The virtual-key code of a Qt key event, 0 when the key has none.
int virtualKeyOf(const QKeyEvent& event);

// The Qt key for a virtual-key code, Qt::Key_unknown when there is none.
Qt::Key qtKeyOf(int virtualKey);

}  // namespace platform
