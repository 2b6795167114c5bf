/*
 * Scans the script once, tracking whether it is inside a quote or bracket and whether only blanks
 * come before the current character on its line. Semicolons outside quotes end statements, which
 * are trimmed and kept when they are not empty.
 */
#include "StatementSplitter.h"

#include <cctype>

namespace tavrix::tools {

namespace {

std::string trimmed(const std::string& text) {
    size_t first = text.find_first_not_of(" \t\r\n");
    if (first == std::string::npos) return {};
    size_t last = text.find_last_not_of(" \t\r\n");
    return text.substr(first, last - first + 1);
}

bool beginsWithParameters(const std::string& statement) {
    // Eleven characters are taken so that the one after PARAMETERS can be checked: PARAMETERS
    // alone or followed by a blank counts, PARAMETERSX does not.
    std::string start = trimmed(statement).substr(0, 11);
    for (char& c : start) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return start.rfind("PARAMETERS", 0) == 0 &&
           (start.size() == 10 || std::isspace(static_cast<unsigned char>(start[10])));
}

}  // namespace

std::vector<std::string> splitStatements(std::string_view script) {
    std::vector<std::string> statements;
    std::string current;
    char closing = 0;  // the character that ends the quote or bracket we are in
    bool parametersEnded = false;
    bool lineStart = true;

    for (size_t i = 0; i < script.size(); ++i) {
        char c = script[i];
        if (closing == 0 && lineStart && c == '-' && i + 1 < script.size() &&
            script[i + 1] == '-') {
            while (i < script.size() && script[i] != '\n') ++i;
            // The comment's text is dropped; the loop's step skips the newline itself, so one is
            // added back to keep the lines before and after apart.
            current += '\n';
            continue;
        }
        if (c == '\n')
            lineStart = true;
        else if (c != ' ' && c != '\t' && c != '\r')
            lineStart = false;

        if (closing != 0) {
            if (c == closing) closing = 0;  // a doubled quote reopens at once on the next one
        } else if (c == '\'' || c == '"') {
            closing = c;
        } else if (c == '[') {
            closing = ']';
        } else if (c == ';') {
            if (beginsWithParameters(current) && !parametersEnded) {
                // Only the first semicolon stays in the statement; the next one ends it and resets
                // the flag for the following statement.
                parametersEnded = true;
            } else {
                if (!trimmed(current).empty()) statements.push_back(trimmed(current));
                current.clear();
                parametersEnded = false;
                continue;
            }
        }
        current += c;
    }
    if (!trimmed(current).empty()) statements.push_back(trimmed(current));
    return statements;
}

}  // namespace tavrix::tools
