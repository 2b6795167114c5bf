// Format(value[, format[, firstDayOfWeek[, firstWeek]]]): the named formats, custom date
// patterns, custom number patterns (0 # . , % E+ E-, up to four sections: positive,
// negative, zero, Null) and text patterns (@ & < > !, two sections: text, Null or empty).
#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <vector>

#include "engine/functions/FunctionArguments.h"
#include "engine/value/DateText.h"
#include "engine/value/JetDate.h"
#include "engine/value/NumberText.h"
#include "engine/value/TextCompare.h"

namespace tavrix::engine::sql {

namespace {

// Indexed with month - 1 in the m patterns.
constexpr const char* kMonthNames[] = {"January",   "February", "March",    "April",
                                       "May",       "June",     "July",     "August",
                                       "September", "October",  "November", "December"};
// Indexed with dayInWeek(day, 1), the same first-day setting for every d pattern.
constexpr const char* kDayNames[] = {"Sunday",   "Monday", "Tuesday", "Wednesday",
                                     "Thursday", "Friday", "Saturday"};

// Values 0 to 99 are built directly; others go through printf-style zero padding, so 5 gives "05",
// 123 gives "123" and -3 gives "-3".
std::string twoDigits(long long n) {
    if (n >= 0 && n < 100)
        return std::string{static_cast<char>('0' + n / 10), static_cast<char>('0' + n % 10)};
    char buffer[24];
    std::snprintf(buffer, sizeof buffer, "%02lld", n);
    return buffer;
}

// Splits a pattern at the semicolons that are not quoted or escaped.
std::vector<std::string> sections(std::string_view pattern) {
    // There is always at least one section: "" gives one empty section and "a;;b" gives three, the
    // middle one empty.
    std::vector<std::string> out(1);
    bool quoted = false;
    for (size_t i = 0; i < pattern.size(); ++i) {
        char c = pattern[i];
        // Quote characters are kept in the section text, so later parsers still see the quoting.
        if (c == '"') quoted = !quoted;
        // The backslash and the character after it are copied as a pair, so an escaped semicolon
        // stays inside its section.
        if (c == '\\' && i + 1 < pattern.size()) {
            out.back() += c;
            out.back() += pattern[++i];
            continue;
        }
        if (c == ';' && !quoted) {
            out.emplace_back();
            continue;
        }
        out.back() += c;
    }
    return out;
}

// ---- dates ----------------------------------------------------------------------------

struct DateFormatContext {
    // Both values are 1 unless formatWith reads an option; it maps 0 to 1 as well.
    int firstDayOfWeek = 1;
    int firstWeek = 1;
};

std::string formatDatePattern(double days, std::string_view pattern, const DateFormatContext& ctx,
                              bool twelveHours);
bool usesTwelveHours(std::string_view pattern);
// This overload scans the pattern for a 12-hour marker on every call; the prepared path passes a
// value it worked out once.
std::string formatDatePattern(double days, std::string_view pattern, const DateFormatContext& ctx) {
    return formatDatePattern(days, pattern, ctx, usesTwelveHours(pattern));
}

// Shared by longDate and the "Long Date" named format.
constexpr std::string_view kLongDatePattern = "dddd, mmmm d, yyyy";
std::string longDate(double days, const DateFormatContext& ctx) {
    return formatDatePattern(days, kLongDatePattern, ctx);
}
// No zero padding: March 5, 2024 is "3/5/2024".
std::string shortDate(double days) {
    DateParts p = splitDate(days);
    return std::to_string(p.month) + "/" + std::to_string(p.day) + "/" + std::to_string(p.year);
}
std::string longTime(double days) {
    DateParts p = splitDate(days);
    // Hour 0 shows as 12 AM and hour 13 as 1 PM, with minutes and seconds padded to two digits.
    int hour = p.hour % 12 == 0 ? 12 : p.hour % 12;
    return std::to_string(hour) + ":" + twoDigits(p.minute) + ":" + twoDigits(p.second) +
           (p.hour < 12 ? " AM" : " PM");
}

bool startsWithIgnoreCase(std::string_view text, size_t at, std::string_view word) {
    // `at` must not exceed text.size(): the subtraction is unsigned.
    return text.size() - at >= word.size() && equalsIgnoreCase(text.substr(at, word.size()), word);
}

// The 12-hour marker a pattern uses, if any: AM/PM, am/pm, A/P, a/p or AMPM.
bool usesTwelveHours(std::string_view pattern) {
    bool quoted = false;
    for (size_t i = 0; i < pattern.size(); ++i) {
        // Text between quotes and a character after a backslash cannot hold a marker.
        if (pattern[i] == '"') quoted = !quoted;
        if (quoted) continue;
        if (pattern[i] == '\\') {
            ++i;
            continue;
        }
        if (startsWithIgnoreCase(pattern, i, "AM/PM") || startsWithIgnoreCase(pattern, i, "A/P") ||
            startsWithIgnoreCase(pattern, i, "AMPM"))
            return true;
    }
    return false;
}

std::string formatDatePattern(double days, std::string_view pattern, const DateFormatContext& ctx,
                              bool twelveHours) {
    DateParts p = splitDate(days);
    // The hour shown by h is picked once for the whole pattern: with a marker, 0 becomes 12 and 13
    // becomes 1.
    int hour = twelveHours ? (p.hour % 12 == 0 ? 12 : p.hour % 12) : p.hour;
    long long dayNumber = static_cast<long long>(std::trunc(days));
    std::string out;
    out.reserve(pattern.size() + 16);
    bool afterHour = false;  // m right after h means minutes
    for (size_t i = 0; i < pattern.size();) {
        char c = pattern[i];
        char lower = foldCase(c);
        size_t run = 1;
        while (i + run < pattern.size() && foldCase(pattern[i + run]) == lower) ++run;
        if (c == '"') {
            size_t close = pattern.find('"', i + 1);
            // An unclosed quote takes the rest of the pattern as literal text.
            if (close == std::string_view::npos) close = pattern.size();
            out += pattern.substr(i + 1, close - i - 1);
            i = close + 1;
            continue;
        }
        if (c == '\\') {
            // A trailing lone backslash prints nothing.
            if (i + 1 < pattern.size()) out += pattern[i + 1];
            i += 2;
            continue;
        }
        // The 12-hour markers all start with A.
        bool mayBeMarker = lower == 'a';
        if (mayBeMarker && startsWithIgnoreCase(pattern, i, "AM/PM")) {
            // The marker keeps the pattern's own case: "am/pm" prints "am" or "pm".
            out += p.hour < 12 ? pattern.substr(i, 2) : pattern.substr(i + 3, 2);
            i += 5;
            continue;
        }
        if (mayBeMarker && startsWithIgnoreCase(pattern, i, "AMPM")) {
            // AMPM always prints upper case, whatever case the pattern used.
            out += p.hour < 12 ? "AM" : "PM";
            i += 4;
            continue;
        }
        if (mayBeMarker && startsWithIgnoreCase(pattern, i, "A/P")) {
            out += p.hour < 12 ? pattern[i] : pattern[i + 2];
            i += 3;
            continue;
        }
        bool hourToken = false;
        switch (lower) {
            case 'c':
                out += formatGeneralDate(days);
                // Each c stands alone, so "cc" prints the general date twice.
                run = 1;
                break;
            case 'd':
                // One d is the day, two pad it, three and four are the weekday name short and
                // long, five is the short date, six or more the long date; a run of seven uses six
                // and prints the seventh as a day number.
                if (run == 1)
                    out += std::to_string(p.day);
                else if (run == 2)
                    out += twoDigits(p.day);
                else if (run == 3)
                    out += std::string(kDayNames[dayInWeek(dayNumber, 1)]).substr(0, 3);
                else if (run == 4)
                    out += kDayNames[dayInWeek(dayNumber, 1)];
                else if (run == 5)
                    out += shortDate(days);
                else
                    out += longDate(days, ctx);
                run = std::min<size_t>(run, 6);
                break;
            case 'w':
                // One w is the weekday with the context's first day; two or more is the week of
                // the year, consuming at most two.
                if (run == 1)
                    out += std::to_string(dayInWeek(dayNumber, ctx.firstDayOfWeek) + 1);
                else
                    out += std::to_string(weekOfYear(days, ctx.firstDayOfWeek, ctx.firstWeek));
                run = std::min<size_t>(run, 2);
                break;
            case 'm':
                // m right after an hour (spaces and colons between are allowed) is minutes, so
                // "h:mm" shows minutes while "mm/dd" shows the month; three or more m is always a
                // month name.
                if (run <= 2 && afterHour) {
                    out += run == 1 ? std::to_string(p.minute) : twoDigits(p.minute);
                } else if (run == 1) {
                    out += std::to_string(p.month);
                } else if (run == 2) {
                    out += twoDigits(p.month);
                } else if (run == 3) {
                    out += std::string(kMonthNames[p.month - 1]).substr(0, 3);
                } else {
                    // Only four m are consumed, so "mmmmm" prints the full name and then the month
                    // number.
                    out += kMonthNames[p.month - 1];
                    run = 4;
                }
                break;
            case 'n':
                out += run == 1 ? std::to_string(p.minute) : twoDigits(p.minute);
                run = std::min<size_t>(run, 2);
                break;
            case 'q':
                out += std::to_string((p.month - 1) / 3 + 1);
                // Each q is one token, so "qq" prints the quarter twice.
                run = 1;
                break;
            case 'y':
                // One y is the day of the year; two or three print a two-digit year consuming two,
                // so "yyy" prints "24" then the day of year; four or more print the full year
                // consuming four.
                if (run == 1) {
                    out += std::to_string(dayNumber - dayNumberOf(p.year, 1, 1) + 1);
                } else if (run < 4) {
                    out += twoDigits(p.year % 100);
                    run = 2;
                } else {
                    out += std::to_string(p.year);
                    run = 4;
                }
                break;
            case 'h':
                out += run == 1 ? std::to_string(hour) : twoDigits(hour);
                run = std::min<size_t>(run, 2);
                hourToken = true;
                break;
            case 's':
                out += run == 1 ? std::to_string(p.second) : twoDigits(p.second);
                run = std::min<size_t>(run, 2);
                break;
            case 't':
                // Five or more t print the long time consuming five; shorter runs are copied as
                // text.
                if (run >= 5) {
                    out += longTime(days);
                    run = 5;
                } else {
                    out.append(pattern.substr(i, run));
                }
                break;
            default:
                // Any other character, including spaces and separators, is copied as the whole
                // run.
                out.append(pattern.substr(i, run));
                break;
        }
        // Spaces and colons keep the hour flag alive so "h : mm" still reads minutes; any other
        // token clears it.
        if (hourToken)
            afterHour = true;
        else if (lower != ' ' && lower != ':')
            afterHour = false;
        i += run;
    }
    return out;
}

// ---- numbers --------------------------------------------------------------------------

// The decimal digits of |x| rounded half away from zero to `decimals` places, read from its
// 15 significant digits (so 0.125 rounds up as it is written, not as it is stored).
std::pair<std::string, std::string> decimalDigits(double x, int decimals) {
    // to_chars writes what printf's %.14e would, without its locale and stream machinery:
    // d.dddddddddddddde±xx, always 15 digits.
    char buffer[32];
    // Precision 14 in scientific form gives exactly 15 significant digits.
    char* end = std::to_chars(buffer, buffer + sizeof buffer, std::fabs(x),
                              std::chars_format::scientific, 14)
                    .ptr;
    const char* e = std::find(buffer, end, 'e');
    int exponent = 0;
    // std::from_chars does not accept a leading '+', so it is skipped.
    std::from_chars(e + (e[1] == '+' ? 2 : 1), end, exponent);
    // digits[k] has place value 10^(exponent - k); one place in front is kept for a carry.
    constexpr int kSignificant = 15;
    // The spare slot in front lets a carry out of the first digit prepend a '1'.
    char digitBuffer[kSignificant + 1];
    char* digits = digitBuffer + 1;
    digits[0] = buffer[0];
    // buffer[0] is the leading digit and buffer[1] the point, so the next 14 digits start at
    // buffer[2].
    std::copy(buffer + 2, buffer + 1 + kSignificant, digits + 1);
    // For 0.125 with 2 decimals the exponent is -1, so keep = -1 + 1 + 2 = 2 digits, "12", and
    // digits[2] = '5' rounds that to "13": integer "" and fraction "13".
    int keep = exponent + 1 + decimals;  // digits kept
    std::string integer, fraction;
    // The value ends before the first kept place and cannot round up into it: 0.0004 with 2
    // decimals gives "" and "00".
    if (keep < 0) return {integer, std::string(static_cast<size_t>(decimals), '0')};
    int count = std::min(keep, kSignificant);
    if (keep < kSignificant && digits[keep] >= '5') {
        int k = keep - 1;
        while (k >= 0 && digits[k] == '9') digits[k--] = '0';
        if (k >= 0) {
            ++digits[k];
        } else {
            *--digits = '1';
            ++count;
            ++exponent;
        }
    }
    // Digits beyond the significant ones are zeros.
    auto digitAt = [&](int k) { return k < count ? digits[k] : '0'; };
    int integerCount = exponent + 1;
    int firstNonZero = 0;
    while (firstNonZero < integerCount && digitAt(firstNonZero) == '0') ++firstNonZero;
    for (int k = firstNonZero; k < integerCount; ++k) integer += digitAt(k);
    fraction.reserve(static_cast<size_t>(decimals));
    for (int k = integerCount; k < integerCount + decimals; ++k)
        fraction += k < 0 ? '0' : digitAt(k);
    return {integer, fraction};
}

struct NumberItem {
    // The items keep the pattern's order so literals print where they were written.
    enum Kind { Literal, Digit, Point, Exponent } kind;
    std::string text;  // Literal: the text; Digit: "0" or "#"; Exponent: "E+", "e-", ...
};

struct NumberPattern {
    std::vector<NumberItem> items;
    // The digit placeholders ('0' or '#') of the integer part, the decimals, the exponent.
    std::string integerPlaces, decimalPlaces, exponentPlaces;
    // Set when any comma stands between integer placeholders.
    bool grouping = false;
    int scaling = 0;  // each comma just left of the point divides by 1000
    // When set, the value is multiplied by 100 and the '%' itself prints as a literal.
    bool percent = false;
};

NumberPattern parseNumberPattern(std::string_view s) {
    NumberPattern p;
    bool afterPoint = false, inExponent = false;
    for (size_t i = 0; i < s.size(); ++i) {
        char c = s[i];
        // Adjacent literal pieces merge into one item.
        auto literal = [&](std::string text) {
            if (!p.items.empty() && p.items.back().kind == NumberItem::Literal)
                p.items.back().text += text;
            else
                p.items.push_back({NumberItem::Literal, std::move(text)});
        };
        if (c == '"') {
            size_t close = s.find('"', i + 1);
            // An unclosed quote takes the rest of the section as literal text.
            if (close == std::string_view::npos) close = s.size();
            literal(std::string(s.substr(i + 1, close - i - 1)));
            i = close;
        } else if (c == '\\') {
            if (i + 1 < s.size()) literal(std::string(1, s[++i]));
        } else if (c == '0' || c == '#') {
            p.items.push_back({NumberItem::Digit, std::string(1, c)});
            (inExponent ? p.exponentPlaces : afterPoint ? p.decimalPlaces : p.integerPlaces) += c;
        } else if (c == '.' && !afterPoint && !inExponent) {
            afterPoint = true;
            p.items.push_back({NumberItem::Point, "."});
        } else if (c == ',' && !afterPoint && !inExponent) {
            // A comma followed by more integer placeholders groups; one at the end scales.
            size_t next = s.find_first_of("0#.", i + 1);
            // "#,##0" finds '#' after the comma and groups; "0," and "0,.00" find nothing or a
            // point and divide by 1000 instead. Commas never become items, and a comma among the
            // decimals falls through to literal text.
            if (next != std::string_view::npos && s[next] != '.')
                p.grouping = true;
            else
                ++p.scaling;
        } else if ((c == 'E' || c == 'e') && i + 1 < s.size() &&
                   (s[i + 1] == '+' || s[i + 1] == '-') && !inExponent) {
            inExponent = true;
            p.items.push_back({NumberItem::Exponent, std::string(s.substr(i, 2))});
            ++i;
        } else {
            if (c == '%') p.percent = true;
            literal(std::string(1, c));
        }
    }
    return p;
}

// What placeholder k of `places` shows of `digits`: digits go on the placeholders from the
// right, extra digits with the first one, and a missing digit shows as 0 under a 0.
std::string_view digitsAt(std::string_view digits, std::string_view places, size_t k) {
    // With integer "12345" and places "###0", extra is 1: place 0 shows "12", then "3", "4" and
    // "5".
    long long extra = static_cast<long long>(digits.size()) - static_cast<long long>(places.size());
    if (k == 0 && extra > 0) return digits.substr(0, static_cast<size_t>(extra + 1));
    long long from = static_cast<long long>(k) + extra;
    if (from >= 0) return digits.substr(static_cast<size_t>(from), 1);
    // Too few digits: a 0 place shows "0" and a # place shows nothing, so "" under "0" prints "0".
    return places[k] == '0' ? "0" : "";
}

std::string formatNumberSection(double x, const NumberPattern& p) {
    // The value is already non-negative here; percent is applied before the thousands scaling.
    if (p.percent) x *= 100;
    for (int k = 0; k < p.scaling; ++k) x /= 1000;
    const auto decimals = static_cast<int>(p.decimalPlaces.size());
    int exponent = 0;
    if (!p.exponentPlaces.empty() && x != 0) {
        int shift = std::max(static_cast<int>(p.integerPlaces.size()), 1);
        // The exponent leaves as many digits before the point as there are integer places: 12345
        // with "0.00E+00" gives exponent 4 and x = 1.2345, printed 1.23E+04.
        exponent = static_cast<int>(std::floor(std::log10(std::fabs(x)))) - (shift - 1);
        x /= std::pow(10.0, exponent);
        // Rounding can add a digit: 9.996 with "0.00E+00" rounds to "10", so x becomes 0.9996 and
        // the exponent 1, printing 1.00E+01.
        if (decimalDigits(x, decimals).first.size() > static_cast<size_t>(shift)) {
            x /= 10;
            ++exponent;
        }
    }
    auto [integer, fraction] = decimalDigits(x, decimals);
    // Only the size is kept here; the sign is written at the exponent item.
    std::string exponentText = std::to_string(std::abs(exponent));
    // Trailing zeros under # decimals are dropped.
    size_t decimalsShown = fraction.size();
    // Zeros are dropped from the right only while they stand under # places: "0.0#" turns 1.50
    // into "1.5", and a 0 place stops the drop.
    for (size_t k = p.decimalPlaces.size();
         k-- > 0 && p.decimalPlaces[k] == '#' && fraction[k] == '0';)
        decimalsShown = k;

    // The total of integer digits actually printed lets the grouping count how many remain after
    // each one.
    size_t integerDigitsTotal = 0;
    for (size_t k = 0; k < p.integerPlaces.size(); ++k)
        integerDigitsTotal += digitsAt(integer, p.integerPlaces, k).size();
    size_t integerDigitsDone = 0;
    std::string out;
    out.reserve(32);
    size_t integerIndex = 0, decimalIndex = 0, exponentIndex = 0;
    int section = 0;  // 0 integer, 1 decimals, 2 exponent
    for (const NumberItem& item : p.items) {
        switch (item.kind) {
            case NumberItem::Literal:
                out += item.text;
                break;
            case NumberItem::Point:
                section = 1;
                out += '.';
                break;
            case NumberItem::Exponent:
                section = 2;
                out += item.text[0];
                if (exponent < 0)
                    out += '-';
                else if (item.text[1] == '+')
                    out += '+';
                break;
            case NumberItem::Digit:
                if (section == 0) {
                    for (char d : digitsAt(integer, p.integerPlaces, integerIndex)) {
                        out += d;
                        ++integerDigitsDone;
                        size_t left = integerDigitsTotal - integerDigitsDone;
                        // A comma goes in while a multiple of three digits remains: "1234567"
                        // under "###0" prints 1, comma, 234, comma, 567.
                        if (p.grouping && left > 0 && left % 3 == 0) out += ',';
                    }
                    ++integerIndex;
                } else if (section == 1) {
                    // Decimal places past the shown count print nothing, but the literal items
                    // after them still print.
                    if (decimalIndex < decimalsShown) out += fraction[decimalIndex];
                    ++decimalIndex;
                } else {
                    // Exponent digits fill their places like integer digits, so 4 under "00"
                    // prints "04".
                    out += digitsAt(exponentText, p.exponentPlaces, exponentIndex++);
                }
                break;
        }
    }
    return out;
}

// A number pattern's sections read once: positive, negative, zero, Null; an empty one
// after the first stands for the first.
struct NumberFormat {
    explicit NumberFormat(std::string_view pattern) {
        for (const std::string& part : sections(pattern)) {
            parsed.push_back(parseNumberPattern(part));
            given.push_back(!part.empty());
        }
    }
    const NumberPattern& section(size_t k) const {
        // A missing or empty section falls back to the first.
        return k < parsed.size() && given[k] ? parsed[k] : parsed[0];
    }
    std::vector<NumberPattern> parsed;
    std::vector<bool> given;
};

std::string formatNumber(double x, const NumberFormat& format) {
    size_t count = format.parsed.size();
    // Zero uses the third section only when there are at least three sections; otherwise the
    // first.
    if (x == 0 && count >= 3) return formatNumberSection(0, format.section(2));
    // A negative with a second section is formatted from its magnitude with no minus sign, so the
    // section supplies the sign: Currency shows -5 as "($5.00)".
    if (x < 0 && count >= 2) return formatNumberSection(-x, format.section(1));
    std::string body = formatNumberSection(std::fabs(x), format.parsed[0]);
    // Without a negative section the first section is used and a minus sign is put in front.
    return x < 0 ? "-" + body : body;
}

// ---- text -----------------------------------------------------------------------------

std::string formatText(const std::string& text, std::string_view pattern) {
    std::vector<std::string> parts = sections(pattern);
    std::string_view s = parts[0];
    // Empty text uses the second section when one is given.
    if (text.empty() && parts.size() >= 2) s = parts[1];
    bool leftToRight = false;
    int caseMode = 0;  // 1 lower, 2 upper
    std::vector<char> places;
    for (size_t i = 0; i < s.size(); ++i) {
        if (s[i] == '\\' || s[i] == '"') {
            // Quoted text and escaped characters are skipped while collecting placeholders; the
            // loop's own increment steps past the closing quote or escaped character.
            size_t close = s[i] == '"' ? s.find('"', i + 1) : i + 1;
            i = close == std::string_view::npos ? s.size() : close;
        } else if (s[i] == '@' || s[i] == '&') {
            places.push_back(s[i]);
        } else if (s[i] == '!') {
            leftToRight = true;
        } else if (s[i] == '<') {
            caseMode = 1;
        } else if (s[i] == '>') {
            caseMode = 2;
        }
    }
    std::string source;
    for (char c : text)
        source += caseMode == 1   ? foldCase(c)
                  : caseMode == 2 ? static_cast<char>(std::toupper(static_cast<unsigned char>(c)))
                                  : c;
    // A pattern with only case or direction marks returns the converted text as it is.
    if (places.empty()) return source;  // only case or direction marks
    // Characters per placeholder: right to left unless !, a missing one shown as a space (@).
    std::vector<std::string> filled(places.size());
    // By default characters align to the right: "abc" under "@@@@@" fills "  abc", under "&&&&&"
    // just "abc", and with ! "abc  ".
    long long extra = static_cast<long long>(source.size()) - static_cast<long long>(places.size());
    for (size_t k = 0; k < places.size(); ++k) {
        long long from =
            leftToRight ? static_cast<long long>(k) : static_cast<long long>(k) + extra;
        if (from >= 0 && from < static_cast<long long>(source.size()))
            filled[k] = std::string(1, source[static_cast<size_t>(from)]);
        else if (places[k] == '@')
            filled[k].assign(1, ' ');
    }
    // Overflow characters join the first placeholder, or with ! the last: "abcdef" under "@@@"
    // gives "abcd", "e", "f", so nothing is lost.
    if (extra > 0) {
        if (leftToRight)
            filled.back() += source.substr(places.size());
        else
            filled[0] = source.substr(0, static_cast<size_t>(extra + 1));
    }
    std::string out;
    size_t k = 0;
    // The second pass prints literals and fills placeholders in order; the <, > and ! marks print
    // nothing.
    for (size_t i = 0; i < s.size(); ++i) {
        char c = s[i];
        if (c == '"') {
            size_t close = s.find('"', i + 1);
            if (close == std::string_view::npos) close = s.size();
            out += s.substr(i + 1, close - i - 1);
            i = close;
        } else if (c == '\\') {
            if (i + 1 < s.size()) out += s[++i];
        } else if (c == '@' || c == '&') {
            out += filled[k++];
        } else if (c != '<' && c != '>' && c != '!') {
            out += c;
        }
    }
    return out;
}

// ---- choosing the kind of pattern ------------------------------------------------------

bool isTextPattern(std::string_view pattern) {
    // Any one of these marks anywhere in the pattern makes it a text pattern, and this test is
    // made before the date test.
    return pattern.find_first_of("@&<>!") != std::string_view::npos;
}

bool isDatePattern(std::string_view pattern) {
    bool quoted = false;
    for (size_t i = 0; i < pattern.size(); ++i) {
        char c = foldCase(pattern[i]);
        if (pattern[i] == '"') quoted = !quoted;
        if (quoted) continue;
        if (c == '\\') {
            ++i;
            continue;
        }
        // The first significant unquoted character decides: a digit placeholder first means a
        // number pattern, so "0 d" is a number and "d 0" a date.
        if (c == '0' || c == '#') return false;
        if (std::string_view("dmyhnswqct").find(c) != std::string_view::npos) return true;
    }
    return false;
}

// The named formats. A date or number one is a pattern by another name; the Yes/No kind
// shows the word before the slash for a value not zero, the one after it for zero.
struct NamedFormat {
    enum Kind {
        GeneralDate,
        ShortDate,
        LongTime,
        DatePattern,
        GeneralNumber,
        NumberPattern,
        Words
    };
    // For the Words kind the name itself holds the two words around its slash.
    std::string_view name;
    Kind kind;
    std::string_view pattern = {};
};

// Medium and Short Time are plain date patterns; the Yes/No kinds need no pattern.
constexpr NamedFormat kNamedFormats[] = {
    {"General Date", NamedFormat::GeneralDate},
    {"Long Date", NamedFormat::DatePattern, kLongDatePattern},
    {"Medium Date", NamedFormat::DatePattern, "dd-mmm-yy"},
    {"Short Date", NamedFormat::ShortDate},
    {"Long Time", NamedFormat::LongTime},
    {"Medium Time", NamedFormat::DatePattern, "hh:nn AM/PM"},
    {"Short Time", NamedFormat::DatePattern, "hh:nn"},
    {"General Number", NamedFormat::GeneralNumber},
    {"Currency", NamedFormat::NumberPattern, "$#,##0.00;($#,##0.00)"},
    {"Fixed", NamedFormat::NumberPattern, "0.00"},
    {"Standard", NamedFormat::NumberPattern, "#,##0.00"},
    {"Percent", NamedFormat::NumberPattern, "0.00%"},
    {"Scientific", NamedFormat::NumberPattern, "0.00E+00"},
    {"Yes/No", NamedFormat::Words},
    {"True/False", NamedFormat::Words},
    {"On/Off", NamedFormat::Words},
};

const NamedFormat* findNamedFormat(std::string_view name) {
    // The search ignores case and returns nullptr for any pattern that is not a named format.
    for (const NamedFormat& named : kNamedFormats)
        if (equalsIgnoreCase(named.name, name)) return &named;
    return nullptr;
}

// A pattern as it is read once per statement: a named format, or which kind of custom
// pattern it is, with its parsed parts.
struct PreparedPattern {
    // The members are initialized in declaration order, so each initializer can use the ones above
    // it; reordering the declarations would read members before they are set.
    explicit PreparedPattern(std::string source)
        : pattern(std::move(source)),
          named(findNamedFormat(pattern)),
          text(!named && isTextPattern(pattern)),
          date(!named && !text && isDatePattern(pattern)),
          dateSection(date ? sections(pattern)[0] : std::string()),
          twelveHours(date && usesTwelveHours(dateSection)) {
        // A number format is parsed only for named number patterns and custom number patterns;
        // text, date and other named formats leave it empty.
        if (named && named->kind == NamedFormat::NumberPattern)
            number.emplace(named->pattern);
        else if (!named && !text && !date)
            number.emplace(pattern);
    }
    std::string pattern;
    const NamedFormat* named;
    bool text;
    bool date;
    std::string dateSection;
    bool twelveHours;
    std::optional<NumberFormat> number;
};

std::string formatNamed(const Value& v, double number, const PreparedPattern& prepared,
                        const DateFormatContext& ctx) {
    const NamedFormat& named = *prepared.named;
    switch (named.kind) {
        case NamedFormat::GeneralDate:
            // A date or text value becomes general-date text from its number; any other type
            // prints as its plain text.
            return v.type() == JetType::Date || v.type() == JetType::Text
                       ? formatGeneralDate(number)
                       : valueToText(v);
        case NamedFormat::ShortDate:
            return shortDate(number);
        case NamedFormat::LongTime:
            return longTime(number);
        case NamedFormat::DatePattern:
            return formatDatePattern(number, named.pattern, ctx);
        case NamedFormat::GeneralNumber:
            return formatFloatingNumber(number, 15);
        case NamedFormat::NumberPattern:
            return formatNumber(number, *prepared.number);
        case NamedFormat::Words: {
            // The word before the slash is chosen for any non-zero value and the one after it for
            // zero: "Yes/No" shows 5 as "Yes" and 0 as "No".
            size_t slash = named.name.find('/');
            return std::string(number != 0 ? named.name.substr(0, slash)
                                           : named.name.substr(slash + 1));
        }
    }
    return std::string();
}

Value formatWith(Arguments args, const PreparedPattern& prepared) {
    const Value& v = args[0];
    const std::string& pattern = prepared.pattern;
    DateFormatContext ctx;
    // The options are read before the Null check, so an out-of-range option fails even when the
    // value is Null.
    if (given(args, 2))
        ctx.firstDayOfWeek = static_cast<int>(wholeArgument(args[2], "Format", 0, 7));
    if (ctx.firstDayOfWeek == 0) ctx.firstDayOfWeek = 1;
    if (given(args, 3)) ctx.firstWeek = static_cast<int>(wholeArgument(args[3], "Format", 0, 3));
    if (ctx.firstWeek == 0) ctx.firstWeek = 1;

    // Null prints through a fourth number section, formatted as zero, so "0;-0;0;\"none\"" gives
    // "none"; otherwise the result is Null.
    if (v.isNull()) {
        std::vector<std::string> parts = sections(pattern);
        if (parts.size() >= 4 && !isTextPattern(pattern))
            return Value::text(formatNumberSection(0, parseNumberPattern(parts[3])));
        return Value::null();
    }
    // An empty pattern, also used when none is given, gives the value's plain text.
    if (pattern.empty()) return Value::text(valueToText(v));
    std::optional<double> number = numberIn(v);
    // A named format applies only when a number can be read from the value; otherwise the text
    // path below takes it.
    if (number && prepared.named) return Value::text(formatNamed(v, *number, prepared, ctx));
    bool text = v.type() == JetType::Text || v.type() == JetType::Memo;
    if (prepared.text || !number)
        return Value::text(formatText(text ? v.asString() : valueToText(v), pattern));
    if (prepared.date)
        return Value::text(
            formatDatePattern(*number, prepared.dateSection, ctx, prepared.twelveHours));
    // Here the pattern is neither named, text nor date, which is exactly when the prepared number
    // format was built.
    return Value::text(formatNumber(*number, *prepared.number));
}

Value format(Arguments args) {
    // Without a pattern argument a pattern is built from an empty string on every call.
    if (!given(args, 1)) return formatWith(args, PreparedPattern(std::string()));
    // The first lambda builds the pattern from argument 1's text; the second formats with the
    // PreparedPattern withPrepared hands back.
    return args.withPrepared<PreparedPattern>(
        1, [&] { return PreparedPattern(valueToText(args[1])); },
        [&](const PreparedPattern& prepared) { return formatWith(args, prepared); });
}

constexpr FunctionSpec kFormatFunctions[] = {
    {"Format", 1, 4, format, ResultRule::Fixed, JetType::Text},
};

}  // namespace

// The table is exposed as a read-only span.
std::span<const FunctionSpec> formatFunctions() { return kFormatFunctions; }

}  // namespace tavrix::engine::sql
