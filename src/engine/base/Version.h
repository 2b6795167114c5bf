#pragma once
// The program's version, shown by the main window and by tavrix-sql --version.

#include <string_view>

namespace tavrix {

inline constexpr std::string_view kVersion = "1.0";

}  // namespace tavrix
