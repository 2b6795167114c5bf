#pragma once
// Splitting a script into statements at the semicolons that end them.

#include <string>
#include <string_view>
#include <vector>

namespace tavrix::tools {

// A semicolon inside 'text', "text" or [a name] does not end a statement, and the first
// semicolon of a statement that begins with PARAMETERS belongs to its declarations. Lines
// whose first non-blank characters are "--" are comments. Empty statements are dropped.
std::vector<std::string> splitStatements(std::string_view script);

}  // namespace tavrix::tools
