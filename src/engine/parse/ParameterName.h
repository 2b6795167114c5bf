#pragma once
// The one spelling of a parameter named by a reference of several parts. Jet takes
// `[Forms]![Sales Dialog]![BeginningDate]`, `Forms![Sales Dialog]!BeginningDate` and
// `Forms![Sales Dialog]![BeginningDate]` for the same parameter, and saved queries declare
// it in any of these forms; the parameter is known by every part in brackets, each
// separator (! or .) kept as written. A name of one part is its text without brackets.

#include <string>
#include <string_view>
#include <vector>

namespace tavrix::engine::sql {

// parts: the name's parts without brackets; separators: the ! or . before each later part.
std::string parameterName(const std::vector<std::string>& parts, std::string_view separators);

// A name as a user writes it (a --param name, a Parameters item's name): read as a
// reference when it is one, with or without brackets, else taken as it is.
std::string parameterNameOf(std::string_view written);

}  // namespace tavrix::engine::sql
