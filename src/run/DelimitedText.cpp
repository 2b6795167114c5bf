/*
 * Turns recordset fields into delimited lines. FieldNames and FieldValues read an inclusive range
 * of fields into optional texts, and DelimitedRow joins them, passing each through DelimitedField,
 * which quotes only where the text needs it.
 */
#include "run/DelimitedText.h"

#include "engine/api/Engine.h"
#include "shared/CellValues.h"

namespace tavrix::run {

namespace {

QString DelimitedField(const FieldText& field, QChar separator) {
    // Null gives an empty field with no quotes, while an empty text is quoted below, so the two
    // stay apart.
    if (!field) return {};
    const QString& text = *field;
    // For example, with ',' as the separator, a,b becomes "a,b" and an empty text becomes "".
    const bool quoted = text.isEmpty() || text.contains(separator) || text.contains(u'"') ||
                        text.contains(u'\r') || text.contains(u'\n');
    if (!quoted) return text;
    const QString quote = QStringLiteral("\"");
    // Works on a copy because text is const. For example, say "hi" becomes "say ""hi""".
    return quote + QString(text).replace(quote, quote + quote) + quote;
}

}  // namespace

QString DelimitedRow(const std::vector<FieldText>& fields, QChar separator) {
    QString row;
    for (size_t i = 0; i < fields.size(); ++i) {
        // The separator goes only between fields, so n fields give n-1 separators and an empty
        // vector gives an empty row.
        if (i > 0) row += separator;
        row += DelimitedField(fields[i], separator);
    }
    return row;
}

std::vector<FieldText> FieldNames(engine::FieldCollection& fields, int first, int last) {
    std::vector<FieldText> names;
    // The range is inclusive, so first > last gives no names.
    for (int i = first; i <= last; ++i)
        names.emplace_back(QString::fromStdString(fields.Item(i).Name()));
    return names;
}

std::vector<FieldText> FieldValues(engine::FieldCollection& fields, int first, int last) {
    std::vector<FieldText> values;
    for (int i = first; i <= last; ++i) {
        const engine::Value& value = fields.Item(i).Value();
        values.push_back(value.isNull() ? FieldText() : shared::ValueText(value));
    }
    return values;
}

}  // namespace tavrix::run
