#include "engine/systables/QueryEntryText.h"

#include <charconv>

#include "engine/value/TextCompare.h"

namespace tavrix::engine {

namespace {

// Reads a whole number and the space after it from the front of text.
std::optional<size_t> takeNumber(std::string_view& text) {
    size_t number = 0;
    auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), number);
    if (error != std::errc() || end == text.data() + text.size() || *end != ' ')
        return std::nullopt;
    text.remove_prefix(static_cast<size_t>(end - text.data()) + 1);
    return number;
}

// The separator between the names an entry keeps; a name holding it only makes a false
// match, which clears an entry that still held.
constexpr char kNameSeparator = '\x1f';

}  // namespace

std::string encodeParameters(const std::vector<sql::ParameterInfo>& parameters) {
    // "<type> <length> <name>" for each: a name may hold any character.
    std::string text;
    for (const sql::ParameterInfo& parameter : parameters)
        text += std::to_string(static_cast<int>(parameter.type)) + ' ' +
                std::to_string(parameter.name.size()) + ' ' + parameter.name;
    return text;
}

std::optional<std::vector<sql::ParameterInfo>> decodeParameters(std::string_view text) {
    std::vector<sql::ParameterInfo> parameters;
    while (!text.empty()) {
        std::optional<size_t> type = takeNumber(text);
        std::optional<size_t> length = takeNumber(text);
        if (!type || !length || *length > text.size()) return std::nullopt;
        parameters.push_back({std::string(text.substr(0, *length)), static_cast<JetType>(*type)});
        text.remove_prefix(*length);
    }
    return parameters;
}

std::string foldName(std::string_view name) {
    std::string folded(name);
    for (char& c : folded) c = foldCase(c);
    return folded;
}

std::string encodeNamesRead(const std::set<std::string>& folded) {
    std::string text(1, kNameSeparator);
    for (const std::string& name : folded) text += name + kNameSeparator;
    return text;
}

std::string nameReadPattern(std::string_view name) {
    return kNameSeparator + foldName(name) + kNameSeparator;
}

}  // namespace tavrix::engine
