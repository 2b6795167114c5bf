/*
 * Parses a .sqlcase file into a list of SqlCase records. readCaseFile makes a Reader for one path,
 * and read feeds each trimmed line to readLine while counting line numbers. The Reader shares
 * three pieces of state across lines: the cases read so far, the current case (always the last
 * one) and the current section. A === line starts a new case, a key line sets a field or opens a
 * section, and any other line is added to whatever the open section collects. Every error thrown
 * names the path and line number.
 */
#include "engine/cases/SqlCaseFile.h"

#include <fstream>
#include <sstream>
#include <stdexcept>

namespace tavrix::engine::cases {

namespace {

// Strips spaces, tabs and carriage returns from both ends, so CRLF files read like LF files; a
// line of only blanks gives empty text.
std::string trim(const std::string& text) {
    size_t first = text.find_first_not_of(" \t\r");
    if (first == std::string::npos) return {};
    return text.substr(first, text.find_last_not_of(" \t\r") - first + 1);
}

// Splits a line on '|' and trims each cell, so "a | b" gives {"a", "b"}. An empty line gives no
// cells.
std::vector<std::string> cells(const std::string& line) {
    std::vector<std::string> out;
    std::stringstream stream(line);
    std::string cell;
    while (std::getline(stream, cell, '|')) out.push_back(trim(cell));
    // getline yields no final empty field, so a trailing '|' is restored here: "a | b |" gives
    // {"a", "b", ""}.
    if (!line.empty() && line.back() == '|') out.push_back("");
    return out;
}

// Reads the cases of one file line by line; the section a line belongs to is the last
// keyword seen.
class Reader {
  public:
    explicit Reader(std::string path) : path_(std::move(path)) {}

    std::vector<SqlCase> read() {
        std::ifstream in(path_);
        if (!in) throw std::runtime_error(path_ + ": cannot be read");
        std::string raw;
        while (std::getline(in, raw)) {
            ++number_;
            readLine(trim(raw));
        }
        return std::move(cases_);
    }

  private:
    // The whole text must be read by stoll: "12x" stops after 2 of its 3 characters and is
    // rejected. stoll's invalid_argument and out_of_range both derive from logic_error, so they
    // fall through to the same located error.
    long long numberIn(const std::string& text) const {
        try {
            size_t used = 0;
            long long n = std::stoll(text, &used);
            if (used == text.size()) return n;
        } catch (const std::logic_error&) {
        }
        throw std::runtime_error(path_ + ":" + std::to_string(number_) + ": \"" + text +
                                 "\" is not a number");
    }

    void readLine(const std::string& line) {
        if (line.rfind("===", 0) == 0) {
            SqlCase next;
            next.file = path_;
            next.line = number_;
            next.name = trim(line.substr(3));
            cases_.push_back(std::move(next));
            section_.clear();
            return;
        }
        bool freeText = section_ == "sql" || section_ == "then";
        // Inside sql: and then: a # line is kept as part of the text. Anywhere else, blank and #
        // lines are skipped, and so is every line before the first ===.
        if (cases_.empty() || (!freeText && (line.empty() || line[0] == '#'))) return;
        SqlCase& current = cases_.back();
        size_t colon = line.find(':');
        // The key is the untrimmed text before the first colon, so "rows :" matches no key. A line
        // without a colon gets an empty key and goes to the open section.
        std::string key = colon == std::string::npos ? "" : line.substr(0, colon);
        std::string rest = colon == std::string::npos ? "" : trim(line.substr(colon + 1));
        auto append = [](std::string& text, const std::string& more) {
            // Joins pieces with newlines and skips empty ones, so blank lines never reach sql or
            // then.
            if (!more.empty()) text += (text.empty() ? "" : "\n") + more;
        };
        if (key == "setup" || key == "sql" || key == "params" || key == "then") {
            section_ = key;
            // Text after "sql:" or "then:" on the same line becomes the first line of that text.
            if (key == "sql") append(current.sql, rest);
            if (key == "then") append(current.then, rest);
        } else if (key == "rows" || key == "rows in any order") {
            section_ = "rows";
            // A second rows: key replaces the first table. The next line read into it is the
            // header.
            current.rows = Table{};
            current.anyOrder = key != "rows";
        } else if (key == "types") {
            section_.clear();
            // "1 | 2" gives {1, 2}; an empty rest gives no cells and adds nothing. The section is
            // closed above, so a following line without a key throws.
            for (const std::string& code : cells(rest))
                current.types.push_back(static_cast<int>(numberIn(code)));
        } else if (key == "type" || key == "affected" || key == "error") {
            section_.clear();
            // An empty value also fails here, since stoll reads nothing from it.
            long long n = numberIn(rest);
            if (key == "type") current.type = static_cast<int>(n);
            if (key == "affected") current.affected = n;
            if (key == "error") current.error = static_cast<int>(n);
        } else if (section_ == "setup") {
            current.setup.push_back(line);
        } else if (section_ == "sql") {
            append(current.sql, line);
        } else if (section_ == "then") {
            append(current.then, line);
        } else if (section_ == "params") {
            // Only the first '=' splits the line, so a value may itself contain '='.
            size_t equals = line.find('=');
            if (equals == std::string::npos)
                throw std::runtime_error(path_ + ":" + std::to_string(number_) +
                                         ": a parameter line is NAME = VALUE");
            current.params.emplace_back(trim(line.substr(0, equals)),
                                        trim(line.substr(equals + 1)));
        } else if (section_ == "rows") {
            // Every line is one row, the header included. Blank lines never get here because rows
            // is not a free-text section.
            current.rows->push_back(cells(line));
        } else {
            // A misspelt key would otherwise drop its expectation without a word.
            throw std::runtime_error(path_ + ":" + std::to_string(number_) +
                                     ": a line outside any section: " + line);
        }
    }

    std::string path_;
    int number_ = 0;
    std::string section_;
    std::vector<SqlCase> cases_;
};

}  // namespace

// A fresh Reader per call, so no state carries over from one file to the next.
std::vector<SqlCase> readCaseFile(const std::string& path) { return Reader(path).read(); }

}  // namespace tavrix::engine::cases
