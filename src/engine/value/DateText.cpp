/*
 * Turns date and time text into Jet day numbers and formats day numbers back as text.
 * parseDateText splits the text into number, word and colon tokens. takeTime then removes the
 * first time it finds and turns it into a fraction of a day. readDate reads the remaining tokens
 * as a month, day and year, and JetDate's dayNumberOf and withTimeOfDay combine the date and time
 * into one value. formatGeneralDate goes the other way: it takes the calendar parts from splitDate
 * and writes m/d/yyyy h:nn:ss AM/PM, leaving out the date on day 0 and the time at midnight.
 */
#include "engine/value/DateText.h"

#include <cctype>
#include <charconv>
#include <cmath>
#include <ctime>
#include <vector>

#include "engine/value/JetDate.h"

namespace tavrix::engine {

namespace {

struct CivilDate {
    long long year;
    unsigned month;
    unsigned day;
};

// Gregorian rule: 1900 is not a leap year but 2000 is.
bool isLeapYear(long long y) { return (y % 4 == 0 && y % 100 != 0) || y % 400 == 0; }

unsigned daysInMonth(long long y, unsigned m) {
    static const unsigned kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    // m must be 1-12. The valid lambda in readDate checks the month before calling this, and its
    // && short-circuits, so the table is never indexed out of range.
    return m == 2 && isLeapYear(y) ? 29 : kDays[m - 1];
}

// Used when the text gives no year. It reads the local time zone through the POSIX localtime_r.
int currentYear() {
    std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    return local.tm_year + 1900;
}

// digits counts every digit as typed, leading zeros included, so "05" has 2 digits and "0095" has
// 4. Year expansion and year detection depend on this count, not on the value.
struct Token {
    enum Kind { Number, Word, Colon } kind;
    long long number = 0;
    size_t digits = 0;
    std::string word;  // lower case
};

// Splits into numbers, words and colons; every other punctuation and space only separates.
std::optional<std::vector<Token>> tokenize(std::string_view text) {
    std::vector<Token> tokens;
    size_t i = 0;
    while (i < text.size()) {
        unsigned char c = static_cast<unsigned char>(text[i]);
        if (std::isdigit(c)) {
            Token t{Token::Number, 0, 0, {}};
            while (i < text.size() && std::isdigit(static_cast<unsigned char>(text[i]))) {
                // Only the first nine digits are accumulated, so number cannot overflow. Texts
                // with longer runs are rejected just below.
                if (t.digits++ < 9) t.number = t.number * 10 + (text[i] - '0');
                ++i;
            }
            if (t.digits > 9) return std::nullopt;
            tokens.push_back(t);
        } else if (std::isalpha(c)) {
            Token t{Token::Word, 0, 0, {}};
            while (i < text.size() && std::isalpha(static_cast<unsigned char>(text[i])))
                t.word += static_cast<char>(std::tolower(static_cast<unsigned char>(text[i++])));
            tokens.push_back(t);
        } else if (c == ':') {
            tokens.push_back(Token{Token::Colon, 0, 0, {}});
            ++i;
        } else if (c == '/' || c == '-' || c == ',' || c == '.' || c == ' ' || c == '\t') {
            ++i;
        } else {
            // Any other character, such as '#' or '+', rejects the whole text.
            return std::nullopt;
        }
    }
    return tokens;
}

// 1-12 for a month name or its abbreviation of three letters or more; 0 otherwise.
unsigned monthFromWord(const std::string& word) {
    static const char* kMonths[] = {"january",   "february", "march",    "april",
                                    "may",       "june",     "july",     "august",
                                    "september", "october",  "november", "december"};
    // Words shorter than three letters never match, so "ju" is rejected while "jun" gives June.
    // This also makes a leftover "am" or "pm" with no time in front of it fail in readDate.
    if (word.size() < 3) return 0;
    for (unsigned m = 0; m < 12; ++m)
        if (std::string_view(kMonths[m]).substr(0, word.size()) == word) return m + 1;
    return 0;
}

enum class Meridiem { None, Am, Pm };

Meridiem meridiemFromWord(const std::string& word) {
    if (word == "am" || word == "a") return Meridiem::Am;
    if (word == "pm" || word == "p") return Meridiem::Pm;
    return Meridiem::None;
}

// Finds the time in the tokens (h:nn[:ss] [AM|PM], or h AM|PM), removes it and gives
// its fraction of a day; nullopt for a malformed time; -1 when there is no time.
std::optional<double> takeTime(std::vector<Token>& tokens) {
    // Looks for the first number that starts a time: one followed by up to two ":number" groups,
    // by an AM/PM word, or by both.
    for (size_t i = 0; i < tokens.size(); ++i) {
        if (tokens[i].kind != Token::Number) continue;
        size_t end = i + 1;
        long long parts[3] = {tokens[i].number, 0, 0};
        int count = 1;
        while (count < 3 && end + 1 < tokens.size() && tokens[end].kind == Token::Colon &&
               tokens[end + 1].kind == Token::Number) {
            parts[count++] = tokens[end + 1].number;
            end += 2;
        }
        Meridiem meridiem = Meridiem::None;
        if (end < tokens.size() && tokens[end].kind == Token::Word)
            meridiem = meridiemFromWord(tokens[end].word);
        // A bare number with neither a colon nor AM/PM belongs to the date, so the search goes on
        // to the next token.
        if (count == 1 && meridiem == Meridiem::None) continue;  // a plain number: part of the date
        if (meridiem != Meridiem::None) ++end;

        long long hour = parts[0];
        if (meridiem != Meridiem::None) {
            // In 12-hour form the hour must be 0-12: 12 AM becomes 0, 12 PM becomes 12 and 1 PM
            // becomes 13.
            if (hour > 12) return std::nullopt;
            if (hour == 12) hour = 0;
            if (meridiem == Meridiem::Pm) hour += 12;
        }
        if (hour > 23 || parts[1] > 59 || parts[2] > 59) return std::nullopt;
        // A colon after the time taken here would mean a second time or a stray colon, so the text
        // is rejected.
        for (size_t k = end; k < tokens.size(); ++k)
            if (tokens[k].kind == Token::Colon) return std::nullopt;
        tokens.erase(tokens.begin() + static_cast<long>(i),
                     tokens.begin() + static_cast<long>(end));
        // For example, "1:45 PM" gives (13*3600 + 45*60) / 86400 = 49500 / 86400, about 0.5729.
        return (hour * 3600 + parts[1] * 60 + parts[2]) / 86400.0;
    }
    for (const Token& t : tokens)
        if (t.kind == Token::Colon) return std::nullopt;
    // -1 tells "no time" apart from midnight, which is 0.
    return -1.0;
}

long long expandYear(const Token& t) {
    // A two-digit year is expanded by a window: "29" becomes 2029, "30" becomes 1930 and "05"
    // becomes 2005. Three or more digits stand as written, so "095" stays 95 and is later rejected
    // by the range check.
    if (t.digits <= 2) return t.number < 30 ? 2000 + t.number : 1900 + t.number;
    return t.number;
}

// A number with three or more digits, or one above 31, cannot be a day, so it is taken as the
// year.
bool looksLikeYear(const Token& t) { return t.digits >= 3 || t.number > 31; }

// Reads the date part; nullopt when it is not a date. Month first always; an impossible
// month/day pair is read day first.
std::optional<CivilDate> readDate(const std::vector<Token>& tokens) {
    std::vector<Token> numbers;
    unsigned namedMonth = 0;
    for (const Token& t : tokens) {
        if (t.kind == Token::Number) {
            numbers.push_back(t);
        } else if (t.kind == Token::Word) {
            unsigned m = monthFromWord(t.word);
            // A second month name, or any word that is not a month, means the text is not a date.
            if (m == 0 || namedMonth != 0) return std::nullopt;
            namedMonth = m;
        }
    }

    long long year = 0;
    unsigned month = 0, day = 0;
    if (namedMonth != 0) {
        month = namedMonth;
        if (numbers.size() == 2) {
            // Day comes first unless only the first number looks like a year. "Jan 5, 1995" and "5
            // January 1995" both give day 5 with year 1995; "1995 Jan 5" sees 1995 as the year and
            // 5 as the day.
            bool firstIsYear = looksLikeYear(numbers[0]) && !looksLikeYear(numbers[1]);
            const Token& dayToken = firstIsYear ? numbers[1] : numbers[0];
            const Token& yearToken = firstIsYear ? numbers[0] : numbers[1];
            day = static_cast<unsigned>(dayToken.number);
            year = expandYear(yearToken);
        } else if (numbers.size() == 1 && looksLikeYear(numbers[0])) {
            day = 1;
            year = expandYear(numbers[0]);
        } else if (numbers.size() == 1) {
            day = static_cast<unsigned>(numbers[0].number);
            year = currentYear();
        } else {
            return std::nullopt;
        }
    } else if (numbers.size() == 3) {
        // Three or more digits in the first number select year-month-day order. Otherwise the
        // order is month/day/year.
        if (numbers[0].digits >= 3) {  // yyyy-mm-dd
            year = numbers[0].number;
            month = static_cast<unsigned>(numbers[1].number);
            day = static_cast<unsigned>(numbers[2].number);
        } else {
            month = static_cast<unsigned>(numbers[0].number);
            day = static_cast<unsigned>(numbers[1].number);
            year = expandYear(numbers[2]);
        }
    } else if (numbers.size() == 2) {
        month = static_cast<unsigned>(numbers[0].number);
        day = static_cast<unsigned>(numbers[1].number);
        year = currentYear();
    } else {
        return std::nullopt;
    }

    // Years outside 100-9999 are rejected, so a year can be typed with 2 digits or with 3 to 4
    // digits, but never as 95 written with three digits.
    if (year < 100 || year > 9999) return std::nullopt;
    auto valid = [&](unsigned m, unsigned d) {
        return m >= 1 && m <= 12 && d >= 1 && d <= daysInMonth(year, m);
    };
    if (valid(month, day)) return CivilDate{year, month, day};
    // Day first is tried only for all-numeric dates. "13/5/2020" fails as month 13 and is read as
    // May 13, while a named month is never swapped.
    if (namedMonth == 0 && valid(day, month)) return CivilDate{year, day, month};
    return std::nullopt;
}

}  // namespace

std::optional<double> parseDateText(std::string_view text) {
    auto tokens = tokenize(text);
    if (!tokens || tokens->empty()) return std::nullopt;
    auto time = takeTime(*tokens);
    if (!time) return std::nullopt;
    bool hasTime = *time >= 0;
    // A time with no date is returned as a bare fraction, which is that time on day 0.
    if (tokens->empty()) return hasTime ? std::optional<double>(*time) : std::nullopt;

    auto date = readDate(*tokens);
    if (!date) return std::nullopt;
    long long day =
        dayNumberOf(date->year, static_cast<int>(date->month), static_cast<int>(date->day));
    // withTimeOfDay counts the time forward from midnight even before day 0, matching how
    // splitDate reads the value back.
    return withTimeOfDay(day, hasTime ? *time : 0.0);
}

std::string formatGeneralDate(double days) {
    if (!std::isfinite(days)) return {};
    DateParts parts = splitDate(days);
    // On day 0 (12/30/1899) the date is left out and the time is always written, even at midnight
    // ("12:00:00 AM"). A text that would otherwise be empty therefore never results.
    bool dayZero = parts.year == 1899 && parts.month == 12 && parts.day == 30;
    bool midnight = parts.hour == 0 && parts.minute == 0 && parts.second == 0;

    // Written by hand: every date a results window shows comes through here.
    std::string out;
    const auto number = [&out](long long n) {
        // 24 characters hold any long long, sign included.
        char digits[24];
        out.append(digits, std::to_chars(digits, digits + sizeof digits, n).ptr);
    };
    // Expects n in 0-99; minutes and seconds from splitDate are always 0-59.
    const auto twoDigits = [&out](int n) {
        out += static_cast<char>('0' + n / 10);
        out += static_cast<char>('0' + n % 10);
    };
    if (!dayZero) {
        number(parts.month);
        out += '/';
        number(parts.day);
        out += '/';
        number(parts.year);
    }
    if (!midnight || dayZero) {
        if (!out.empty()) out += ' ';
        // Converts to a 12-hour clock: hour 0 becomes 12 and hour 13 becomes 1.
        number(parts.hour % 12 == 0 ? 12 : parts.hour % 12);
        out += ':';
        twoDigits(parts.minute);
        out += ':';
        twoDigits(parts.second);
        out += parts.hour < 12 ? " AM" : " PM";
    }
    return out;
}

}  // namespace tavrix::engine
