/*
 * runImportCommand checks that it has exactly two paths and imports the first database into the
 * second. It then prints the report and returns 0, or writes an engine error to err and returns 1.
 * printImportReport prints a heading, then a table of row and index counts per table, then totals
 * summed over all tables, then the lists of names, and finally any notes.
 */
#include "ImportCommand.h"

#include "ResultPrinter.h"
#include "engine/base/EngineError.h"
#include "engine/import/JetImport.h"

namespace tavrix::tools {
namespace {

using engine::jet::ImportReport;

// Joins the names with ", "; an empty list gives an empty string.
std::string joined(const std::vector<std::string>& names) {
    std::string text;
    for (const auto& name : names) text += (text.empty() ? "" : ", ") + name;
    return text;
}

std::string counted(size_t count, const std::string& one, const std::string& many) {
    // Only a count of exactly 1 takes the singular: "1 table", but "0 tables".
    return std::to_string(count) + " " + (count == 1 ? one : many);
}

}  // namespace

void printImportReport(const ImportReport& report, const std::string& source,
                       const std::string& target, std::ostream& out) {
    // Any format other than Jet3 is printed as "Jet 4".
    const char* format = report.format == engine::jet::JetFormat::Jet3 ? "Jet 3" : "Jet 4";
    out << "Imported the " << format << " database '" << source << "' into '" << target << "'.\n\n";

    std::vector<std::vector<std::string>> tables;
    // Rows are summed as int64_t and converted to size_t only for the count line.
    int64_t rows = 0;
    size_t indexes = 0;
    for (const auto& table : report.tables) {
        tables.push_back({table.name, std::to_string(table.rows), std::to_string(table.indexes)});
        rows += table.rows;
        indexes += static_cast<size_t>(table.indexes);
    }
    // With no tables the table is left out, but the totals line is still printed, as "0 tables".
    if (!tables.empty()) {
        printTable({"Table", "Rows", "Indexes"}, tables, {false, true, true}, out);
        out << '\n';
    }
    out << counted(report.tables.size(), "table", "tables") << ", "
        << counted(static_cast<size_t>(rows), "row", "rows") << ", "
        << counted(indexes, "index", "indexes") << ", "
        << counted(report.relationships.size(), "relationship", "relationships") << ", "
        << counted(report.queries.size(), "query", "queries") << ".\n";
    if (!report.relationships.empty())
        out << "Relationships: " << joined(report.relationships) << "\n";
    if (!report.queries.empty()) out << "Queries: " << joined(report.queries) << "\n";
    if (!report.attached.empty()) out << "Attached tables: " << joined(report.attached) << "\n";

    // With no notes, the report ends with one closing line; otherwise it prints the number of
    // notes and one indented line per note.
    if (report.notes.empty()) {
        out << "Everything was brought over.\n";
        return;
    }
    out << "\nNot brought over, or not exactly (" << report.notes.size() << "):\n";
    for (const auto& note : report.notes) out << "  " << note.object << ": " << note.reason << '\n';
}

int runImportCommand(const std::vector<std::string>& arguments, std::ostream& out,
                     std::ostream& err) {
    // Anything other than exactly two arguments gives a usage message and exit status 2.
    if (arguments.size() != 2) {
        err << "tavrix-sql: import takes SOURCE.mdb TARGET.mdb\n";
        return 2;
    }
    try {
        const ImportReport report = engine::jet::importJetDatabase(arguments[0], arguments[1]);
        printImportReport(report, arguments[0], arguments[1], out);
        return 0;
    } catch (const engine::EngineError& e) {
        err << "Error " << e.number() << ": " << e.description() << '\n';
        return 1;
    }
}

}  // namespace tavrix::tools
