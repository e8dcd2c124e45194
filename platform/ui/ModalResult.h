#pragma once

namespace platform {

// Modal results.
namespace mr {
constexpr int None = 0;
constexpr int Ok = 1;
constexpr int Cancel = 2;
constexpr int Abort = 3;
constexpr int Retry = 4;
constexpr int Ignore = 5;
constexpr int Yes = 6;
constexpr int No = 7;
constexpr int Close = 8;
constexpr int All = 12;
constexpr int NoToAll = 13;
constexpr int YesToAll = 14;
}  // namespace mr

}  // namespace platform
