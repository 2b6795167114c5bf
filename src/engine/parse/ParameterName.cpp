/*
 * Builds the one spelling of a parameter reference of several parts, and reads a name the user
 * writes into it by lexing it. parameterNameOf walks the tokens in part and separator pairs and
 * passes the parts to parameterName; any other shape gives back the text as written.
 */
#include "engine/parse/ParameterName.h"

#include "engine/parse/Lexer.h"

namespace tavrix::engine::sql {

std::string parameterName(const std::vector<std::string>& parts, std::string_view separators) {
    if (parts.size() == 1) return parts[0];
    std::string name;
    for (size_t i = 0; i < parts.size(); ++i) {
        // separators holds one character per later part, so part i follows separators[i - 1]:
        // parts Forms, Sales Dialog and BeginningDate with "!!" give [Forms]![Sales
        // Dialog]![BeginningDate].
        if (i > 0) name += separators[i - 1];
        name += '[';
        name += parts[i];
        name += ']';
    }
    return name;
}

std::string parameterNameOf(std::string_view written) {
    std::vector<Token> tokens = tokenize(written);
    std::vector<std::string> parts;
    std::string separators;
    auto isPart = [](const Token& t) {
        return t.kind == TokenKind::Word || t.kind == TokenKind::BracketName;
    };
    // A part at i, then at i + 1 either End, which ends the name, or a ! or . before the next
    // part. A trailing separator ends the loop without reaching End, so "Forms!" comes back as
    // written, and so does empty text.
    for (size_t i = 0; i + 1 < tokens.size(); i += 2) {
        if (!isPart(tokens[i])) return std::string(written);
        parts.push_back(tokens[i].text);
        const Token& after = tokens[i + 1];
        if (after.kind == TokenKind::End) return parameterName(parts, separators);
        if (!after.isSymbol("!") && !after.isSymbol(".")) return std::string(written);
        separators += after.text;
    }
    return std::string(written);
}

}  // namespace tavrix::engine::sql
