// The string functions: Asc, Chr, InStr, LCase, Left, Len, LTrim, Mid, Right, RTrim, Space,
// Str, StrComp, String, Trim, UCase. Texts are UTF-8 and counted in characters. A Null text
// gives Null; a Null where a count or position belongs is an invalid use of Null.
#include <cmath>

#include "engine/collation/TextCollation.h"
#include "engine/functions/FunctionArguments.h"
#include "engine/value/NumberText.h"

namespace tavrix::engine::sql {

namespace {

// Encodes one code point as UTF-8 in one to four bytes. For example, 0xE9 is below 0x800, so it
// takes two bytes: 0xC0 | 3 = 0xC3 and 0x80 | 0x29 = 0xA9.
void appendCodePoint(std::string& out, uint32_t c) {
    if (c < 0x80) {
        out += static_cast<char>(c);
    } else if (c < 0x800) {
        out += static_cast<char>(0xC0 | (c >> 6));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        out += static_cast<char>(0xE0 | (c >> 12));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (c >> 18));
        out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    }
}

// Upper case: the inverse of the collation's folding for the letters it folds.
uint32_t upperCodePoint(uint32_t c) {
    // ASCII letters are shifted directly. Above ASCII, each candidate offset is tried and kept
    // only when folding it gives back c. So c = 0xE9 turns into 0xC9 only if foldCodePoint(0xC9)
    // is 0xE9, and a code point with no such candidate is returned unchanged.
    if (c >= 'a' && c <= 'z') return c - 32;
    if (c < 0x80) return c;
    for (uint32_t candidate : {c - 32, c - 1, c - 80, c - 48}) {
        if (candidate != c && foldCodePoint(candidate) == c) return candidate;
    }
    return c;
}

template <uint32_t (*Map)(uint32_t)>
Value mapCase(Arguments args) {
    if (args[0].isNull()) return Value::null();
    std::string text = valueToText(args[0]);
    std::string out;
    out.reserve(text.size());
    // Walks the text one code point at a time, and nextCodePoint moves at past each one. The
    // mapped point is encoded again, so the result's byte length can differ from the input's.
    for (size_t at = 0; at < text.size();) appendCodePoint(out, Map(nextCodePoint(text, at)));
    return Value::text(std::move(out));
}

Value lcase(Arguments args) { return mapCase<foldCodePoint>(args); }
Value ucase(Arguments args) { return mapCase<upperCodePoint>(args); }

Value trimmed(Arguments args, bool left, bool right) {
    if (args[0].isNull()) return Value::null();
    std::string text = valueToText(args[0]);
    // When left is false, first stays 0. An all-space text gives npos here and so an empty result.
    size_t first = left ? text.find_first_not_of(' ') : 0;
    if (first == std::string::npos) return Value::text("");
    // When right is false, last is the final byte. For RTrim of an all-space text,
    // find_last_not_of gives npos and npos - 0 + 1 wraps to a length of zero, so the result is "".
    size_t last = right ? text.find_last_not_of(' ') : text.size() - 1;
    return Value::text(text.substr(first, last - first + 1));
}

Value ltrim(Arguments args) { return trimmed(args, true, false); }
Value rtrim(Arguments args) { return trimmed(args, false, true); }
Value trim(Arguments args) { return trimmed(args, true, true); }

// Characters [from, from + count) of a text (0-based, clipped).
std::string characters(const std::string& text, size_t from, size_t count) {
    size_t begin = byteOffsetOfCharacter(text, from);
    size_t end = begin;
    // Counting stops at the text's end, so asking for more characters than remain returns just
    // those that do.
    for (size_t i = 0; i < count && end < text.size(); ++i) nextCodePoint(text, end);
    return text.substr(begin, end - begin);
}

Value left(Arguments args) {
    // The count is read before the text is tested for Null, so a bad count raises its error even
    // when the text is Null.
    long long count = wholeArgument(args[1], "Left", 0);
    if (args[0].isNull()) return Value::null();
    return Value::text(characters(valueToText(args[0]), 0, static_cast<size_t>(count)));
}

Value right(Arguments args) {
    long long count = wholeArgument(args[1], "Right", 0);
    if (args[0].isNull()) return Value::null();
    std::string text = valueToText(args[0]);
    size_t length = characterCount(text);
    // For "abcde" with count 2: length is 5, take is 2, and characters from index 3 gives "de". A
    // count past the length takes the whole text.
    size_t take = std::min(length, static_cast<size_t>(count));
    return Value::text(characters(text, length - take, take));
}

Value mid(Arguments args) {
    long long start = wholeArgument(args[1], "Mid", 1);
    // Without a length, Mid takes the rest of the text: 2147483647 characters, clipped by
    // characters().
    long long count = given(args, 2) ? wholeArgument(args[2], "Mid", 0) : 2147483647LL;
    // An explicit Null length is an error even when the text is Null. Mid("abc", 2) starts at
    // character index 1 and gives "bc".
    if (args.size() > 2 && args[2].isNull()) invalidUseOfNull("Mid");
    if (args[0].isNull()) return Value::null();
    return Value::text(characters(valueToText(args[0]), static_cast<size_t>(start - 1),
                                  static_cast<size_t>(count)));
}

Value len(Arguments args) {
    if (args[0].isNull()) return Value::null();
    // Counts characters, not bytes, so a two-byte character adds one.
    return Value::longValue(static_cast<int32_t>(characterCount(valueToText(args[0]))));
}

// The compare argument: 0 binary, 1 text; a query compares as text unless told otherwise.
bool textCompare(Arguments args, size_t index, std::string_view function) {
    if (args.size() <= index) return true;
    // Any accepted mode other than 0 compares as text.
    long long mode = wholeArgument(args[index], function, -1, 2);
    return mode != 0;
}

int compareTexts(std::string_view a, std::string_view b, bool asText) {
    int c = asText ? compareJetText(a, b) : a.compare(b);
    // Both comparisons are reduced to -1, 0 or 1, whatever magnitude the underlying compare
    // returns.
    return c < 0 ? -1 : c > 0 ? 1 : 0;
}

// InStr([start, ]text, sought[, compare])
Value instr(Arguments args) {
    size_t first = 0;
    long long start = 1;
    // With three or more arguments the first one is the start, and the two texts move up by one.
    // With exactly three, the compare index is 3, which is past the end, so text comparison is the
    // default.
    if (args.size() >= 3) {
        start = wholeArgument(args[0], "InStr", 1);
        first = 1;
    }
    bool asText = textCompare(args, first + 2, "InStr");
    if (args[first].isNull() || args[first + 1].isNull()) return Value::null();
    std::string text = valueToText(args[first]);
    std::string sought = valueToText(args[first + 1]);
    size_t length = characterCount(text);
    // A start past the text's last character finds nothing.
    if (static_cast<size_t>(start) > length) return Value::longValue(0);
    // An empty sought text is found at the start position itself.
    if (sought.empty()) return Value::longValue(static_cast<int32_t>(start));
    size_t soughtLength = characterCount(sought);
    // Tries each character position in turn. InStr(2, "abcabc", "c") tests "b" at index 1, matches
    // at index 2 and returns 3.
    for (size_t i = static_cast<size_t>(start - 1); i + soughtLength <= length; ++i) {
        if (compareTexts(characters(text, i, soughtLength), sought, asText) == 0)
            return Value::longValue(static_cast<int32_t>(i + 1));
    }
    return Value::longValue(0);
}

Value strcomp(Arguments args) {
    bool asText = textCompare(args, 2, "StrComp");
    if (args[0].isNull() || args[1].isNull()) return Value::null();
    return Value::integer(
        static_cast<int16_t>(compareTexts(valueToText(args[0]), valueToText(args[1]), asText)));
}

Value asc(Arguments args) {
    std::string text = textArgument(args[0], "Asc");
    // An empty text has no first character to give.
    if (text.empty()) invalidArgument("Asc");
    size_t at = 0;
    return Value::integer(static_cast<int16_t>(nextCodePoint(text, at)));
}

Value chr(Arguments args) {
    long long code = wholeArgument(args[0], "Chr", 0, 65535);
    std::string out;
    // Codes up to 65535 become one to three UTF-8 bytes.
    appendCodePoint(out, static_cast<uint32_t>(code));
    return Value::text(std::move(out));
}

Value space(Arguments args) {
    long long count = wholeArgument(args[0], "Space", 0);
    return Value::text(std::string(static_cast<size_t>(count), ' '));
}

// String(count, character): the character as a code or the first character of a text.
Value string(Arguments args) {
    if (anyNull(args)) return Value::null();
    long long count = wholeArgument(args[0], "String", 0);
    std::string unit;
    // A text supplies its first character, and an empty text is an invalid argument. Any other
    // value is a code taken modulo 256, so 321 gives code 65.
    if (args[1].type() == JetType::Text || args[1].type() == JetType::Memo) {
        const std::string& text = args[1].asString();
        if (text.empty()) invalidArgument("String");
        unit = characters(text, 0, 1);
    } else {
        appendCodePoint(unit,
                        static_cast<uint32_t>(wholeArgument(args[1], "String", 0, 65535) % 256));
    }
    std::string out;
    // Appends the unit count times, so a count of 0 gives an empty text.
    for (long long i = 0; i < count; ++i) out += unit;
    return Value::text(std::move(out));
}

// Str: a number's text with a leading space where a minus sign would stand.
Value str(Arguments args) {
    if (args[0].isNull()) return Value::null();
    Value v = args[0];
    // A text is first read as a number, so Str("12") formats the Double 12. A Boolean goes through
    // Integer so that it prints as a number.
    if (v.type() == JetType::Text || v.type() == JetType::Memo)
        v = Value::doubleValue(numberArgument(v, "Str"));
    if (v.type() == JetType::Boolean) v = Value::integer(static_cast<int16_t>(v.asInt64()));
    std::string text = valueToText(v);
    // Dates and negative numbers are returned as they are; every other value gets the leading
    // space.
    if (v.type() == JetType::Date || (!text.empty() && text[0] == '-'))
        return Value::text(std::move(text));
    std::string spaced(1, ' ');
    return Value::text(spaced.append(text));
}

// Each entry gives the SQL name, the fewest and most arguments, the body, and a fixed result type;
// InStr's 2 to 4 matches its four-argument form.
constexpr FunctionSpec kStringFunctions[] = {
    {"Asc", 1, 1, asc, ResultRule::Fixed, JetType::Integer},
    {"Chr", 1, 1, chr, ResultRule::Fixed, JetType::Text},
    {"InStr", 2, 4, instr, ResultRule::Fixed, JetType::Long},
    {"LCase", 1, 1, lcase, ResultRule::Fixed, JetType::Text},
    {"Left", 2, 2, left, ResultRule::Fixed, JetType::Text},
    {"Len", 1, 1, len, ResultRule::Fixed, JetType::Long},
    {"LTrim", 1, 1, ltrim, ResultRule::Fixed, JetType::Text},
    {"Mid", 2, 3, mid, ResultRule::Fixed, JetType::Text},
    {"Right", 2, 2, right, ResultRule::Fixed, JetType::Text},
    {"RTrim", 1, 1, rtrim, ResultRule::Fixed, JetType::Text},
    {"Space", 1, 1, space, ResultRule::Fixed, JetType::Text},
    {"Str", 1, 1, str, ResultRule::Fixed, JetType::Text},
    {"StrComp", 2, 3, strcomp, ResultRule::Fixed, JetType::Integer},
    {"String", 2, 2, string, ResultRule::Fixed, JetType::Text},
    {"Trim", 1, 1, trim, ResultRule::Fixed, JetType::Text},
    {"UCase", 1, 1, ucase, ResultRule::Fixed, JetType::Text},
};

}  // namespace

// The span refers to the static table, so it stays valid for the whole program.
std::span<const FunctionSpec> stringFunctions() { return kStringFunctions; }

}  // namespace tavrix::engine::sql
