/*
 * Formats recordsets for the terminal. CSV rows go straight to the stream as each record is read.
 * The table form first collects every record as text, so that printTable can size each column to
 * its widest cell. Column width counts UTF-8 characters, and numeric field types are
 * right-aligned.
 */
#include "ResultPrinter.h"

#include <algorithm>

namespace tavrix::tools {

namespace {

using engine::JetType;

// Characters, not bytes: UTF-8 continuation bytes take no column.
size_t displayWidth(const std::string& text) {
    // Counts every byte except continuation bytes of the form 10xxxxxx: "café" is five bytes and
    // four columns.
    return static_cast<size_t>(std::count_if(text.begin(), text.end(), [](char c) {
        return (static_cast<unsigned char>(c) & 0xC0) != 0x80;
    }));
}

bool isNumeric(JetType type) {
    switch (type) {
        case JetType::Byte:
        case JetType::Integer:
        case JetType::Long:
        case JetType::Currency:
        case JetType::Single:
        case JetType::Double:
            return true;
        default:
            return false;
    }
}

// Null yields an empty field; any other value is quoted only when it holds a comma, a quote, CR or
// LF, with each quote doubled: a"b becomes "a""b".
std::string csvField(const engine::Value& value) {
    if (value.isNull()) return {};
    std::string text = engine::valueToText(value);
    bool isText = value.type() == JetType::Text || value.type() == JetType::Memo;
    // Empty text is quoted so that it stays apart from Null.
    if (!(isText && text.empty()) && text.find_first_of(",\"\r\n") == std::string::npos)
        return text;
    std::string quoted = "\"";
    for (char c : text) quoted += c == '"' ? std::string("\"\"") : std::string(1, c);
    return quoted + "\"";
}

// Field names go through the Text rule, so an empty name prints as "".
std::string csvName(const std::string& name) { return csvField(engine::Value::text(name)); }

}  // namespace

void printTable(const std::vector<std::string>& header,
                const std::vector<std::vector<std::string>>& rows,
                const std::vector<bool>& rightAligned, std::ostream& out) {
    std::vector<size_t> widths;
    // Header widths are the starting minimum; cells beyond the header's column count widen
    // nothing.
    for (const std::string& name : header) widths.push_back(displayWidth(name));
    for (const auto& row : rows)
        for (size_t i = 0; i < row.size() && i < widths.size(); ++i)
            widths[i] = std::max(widths[i], displayWidth(row[i]));

    auto writeRow = [&](const std::vector<std::string>& cells) {
        // Cells are joined by two spaces, and trailing blanks, such as the padding of a
        // left-aligned last column, are trimmed before the line is written.
        std::string line;
        for (size_t i = 0; i < cells.size(); ++i) {
            std::string padding(widths[i] - displayWidth(cells[i]), ' ');
            if (i > 0) line += "  ";
            line += rightAligned[i] ? padding + cells[i] : cells[i] + padding;
        }
        while (!line.empty() && line.back() == ' ') line.pop_back();
        out << line << '\n';
    };
    writeRow(header);
    std::vector<std::string> rule;
    for (size_t width : widths) rule.push_back(std::string(width, '-'));
    // The rule row is dashes to each column's width, written through the same padding as the data.
    writeRow(rule);
    for (const auto& row : rows) writeRow(row);
}

void printRecordset(engine::Recordset& recordset, bool csv, std::ostream& out) {
    const auto& fields = recordset.Fields().items();
    if (csv) {
        for (size_t i = 0; i < fields.size(); ++i)
            out << (i ? "," : "") << csvName(fields[i].Name());
        out << '\n';
        // CSV streams: each row is written as it is read.
        for (; !recordset.Eof(); recordset.MoveNext()) {
            for (size_t i = 0; i < fields.size(); ++i)
                out << (i ? "," : "") << csvField(fields[i].Value());
            out << '\n';
        }
        return;
    }
    std::vector<std::string> header;
    std::vector<bool> rightAligned;
    for (const auto& field : fields) {
        header.push_back(field.Name());
        rightAligned.push_back(isNumeric(field.Type()));
    }
    std::vector<std::vector<std::string>> rows;
    // Every record is held in memory before anything is written, since the widths depend on all of
    // them.
    for (; !recordset.Eof(); recordset.MoveNext()) {
        std::vector<std::string> row;
        for (const auto& field : fields) row.push_back(engine::valueToText(field.Value()));
        rows.push_back(std::move(row));
    }
    printTable(header, rows, rightAligned, out);
}

}  // namespace tavrix::tools
