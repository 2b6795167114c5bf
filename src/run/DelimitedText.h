#pragma once
// Result rows as delimited text: CSV (RFC 4180) for Save as CSV and tab-separated text for the
// clipboard. A field that holds the separator, a double quote, CR or LF goes in double quotes
// with its quotes doubled; Null is an empty field and an empty text "" so the two stay apart.

#include <QString>
#include <optional>
#include <vector>

namespace tavrix::engine {
class FieldCollection;
}

namespace tavrix::run {

// A field's text as the results grid shows it; nothing for Null.
using FieldText = std::optional<QString>;

// The fields joined by separator, without a line end.
QString DelimitedRow(const std::vector<FieldText>& fields, QChar separator);

// The names of fields first to last (indexes from 0).
std::vector<FieldText> FieldNames(engine::FieldCollection& fields, int first, int last);
// The current record's values of fields first to last, converted as the grid's cells are.
std::vector<FieldText> FieldValues(engine::FieldCollection& fields, int first, int last);

}  // namespace tavrix::run
