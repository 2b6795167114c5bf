// Runs the SQL case files (cases/*.sqlcase) through the object API end to end. A case:
//
//   === name of the case
//   setup:            statements run with Execute, one per line
//   sql:              the SQL under test (may span lines), run through a temporary QueryDef
//   params:           NAME = VALUE lines, each value given as text
//   type: N           the QueryDef type expected (optional)
//   affected: N       RecordsAffected expected after an action query (optional)
//   then:             a query run after an action; the rows below are its rows
//   rows:             header line "a | b", then one line per row in order
//   rows in any order:  the same, compared as a set
//   types: N | N      the type code of each result column (optional)
//   error: N          the error number expected instead of a result
//
// Values are written as valueToText shows them; <Null> is Null and <empty> empty text.

#include <algorithm>
#include <fstream>
#include <sstream>

#include "EngineTestSupport.h"

namespace tavrix::engine::testing {
namespace {

using Table = std::vector<std::vector<std::string>>;

struct SqlCase {
    std::string file;
    int line = 0;
    std::string name;
    std::vector<std::string> setup;
    std::string sql;
    std::vector<std::pair<std::string, std::string>> params;
    std::optional<int> type;
    std::optional<int64_t> affected;
    std::string then;
    std::optional<Table> rows;  // header first
    bool anyOrder = false;
    std::optional<int> error;
    std::vector<int> types;
};

std::string trim(const std::string& text) {
    size_t first = text.find_first_not_of(" \t\r");
    if (first == std::string::npos) return {};
    return text.substr(first, text.find_last_not_of(" \t\r") - first + 1);
}

std::vector<std::string> cells(const std::string& line) {
    std::vector<std::string> out;
    std::stringstream stream(line);
    std::string cell;
    while (std::getline(stream, cell, '|')) out.push_back(trim(cell));
    if (!line.empty() && line.back() == '|') out.push_back("");
    return out;
}

std::vector<SqlCase> readCases(const std::string& path) {
    std::vector<SqlCase> cases;
    std::ifstream in(path);
    std::string raw;
    std::string section;
    int number = 0;
    auto append = [](std::string& text, const std::string& line) {
        text += (text.empty() ? "" : "\n") + line;
    };
    while (std::getline(in, raw)) {
        ++number;
        std::string line = trim(raw);
        if (line.rfind("===", 0) == 0) {
            SqlCase next;
            next.file = path;
            next.line = number;
            next.name = trim(line.substr(3));
            cases.push_back(std::move(next));
            section.clear();
            continue;
        }
        if (cases.empty() ||
            (section != "sql" && section != "then" && (line.empty() || line[0] == '#')))
            continue;
        SqlCase& current = cases.back();
        size_t colon = line.find(':');
        std::string key = colon == std::string::npos ? "" : line.substr(0, colon);
        std::string rest = colon == std::string::npos ? "" : trim(line.substr(colon + 1));
        if (key == "setup" || key == "sql" || key == "params" || key == "then") {
            section = key;
            if (key == "sql" && !rest.empty()) current.sql = rest;
            if (key == "then" && !rest.empty()) current.then = rest;
        } else if (key == "rows" || key == "rows in any order") {
            section = "rows";
            current.rows = Table{};
            current.anyOrder = key != "rows";
        } else if (key == "types") {
            section.clear();
            for (const std::string& code : cells(rest)) current.types.push_back(std::stoi(code));
        } else if (key == "type" || key == "affected" || key == "error") {
            section.clear();
            if (key == "type") current.type = std::stoi(rest);
            if (key == "affected") current.affected = std::stoll(rest);
            if (key == "error") current.error = std::stoi(rest);
        } else if (section == "setup") {
            current.setup.push_back(line);
        } else if (section == "sql") {
            if (!line.empty()) append(current.sql, line);
        } else if (section == "then") {
            if (!line.empty()) append(current.then, line);
        } else if (section == "params") {
            size_t equals = line.find('=');
            current.params.emplace_back(trim(line.substr(0, equals)),
                                        trim(line.substr(equals + 1)));
        } else if (section == "rows") {
            current.rows->push_back(cells(line));
        }
    }
    return cases;
}

std::vector<int> columnTypes(Recordset& recordset) {
    std::vector<int> types;
    for (const Field& field : recordset.Fields().items())
        types.push_back(static_cast<int>(field.Type()));
    return types;
}

Table readTable(Recordset& recordset) {
    Table table;
    std::vector<std::string> header;
    for (const Field& field : recordset.Fields().items()) header.push_back(field.Name());
    table.push_back(header);
    for (; !recordset.Eof(); recordset.MoveNext()) {
        std::vector<std::string> row;
        for (const Field& field : recordset.Fields().items()) {
            const Value& value = field.Value();
            std::string text = valueToText(value);
            row.push_back(value.isNull() ? "<Null>" : text.empty() ? "<empty>" : text);
        }
        table.push_back(row);
    }
    return table;
}

void runCase(const SqlCase& c) {
    TempFolder folder;
    DBEngine engine;
    auto db = engine.Workspaces(0).CreateDatabase(folder.file("case.mdb"));
    for (const std::string& statement : c.setup) db->Execute(statement);

    try {
        auto query = db->CreateQueryDef("", c.sql);
        if (c.type) {
            EXPECT_EQ(static_cast<int>(query->Type()), *c.type);
        }
        for (const auto& [name, value] : c.params)
            query->Parameters().Item(name).SetValue(Value::text(value));
        Table actual;
        if (query->ReturnsRecords()) {
            auto recordset = query->OpenRecordset();
            if (!c.types.empty()) {
                EXPECT_EQ(columnTypes(*recordset), c.types);
            }
            actual = readTable(*recordset);
        } else {
            query->Execute();
            if (c.affected) {
                EXPECT_EQ(query->RecordsAffected(), *c.affected);
            }
            if (!c.then.empty()) actual = readTable(*db->OpenRecordset(c.then));
        }
        if (c.error) {
            ADD_FAILURE() << "expected error " << *c.error << " but the query ran";
            return;
        }
        if (!c.rows) return;
        Table expected = *c.rows;
        if (c.anyOrder && !actual.empty()) {
            std::sort(actual.begin() + 1, actual.end());
            std::sort(expected.begin() + 1, expected.end());
        }
        EXPECT_EQ(actual, expected);
    } catch (const EngineError& e) {
        if (c.error) {
            EXPECT_EQ(e.number(), *c.error) << e.description();
        } else {
            ADD_FAILURE() << "error " << e.number() << ": " << e.description();
        }
    }
}

TEST(SqlCases, EveryCaseFileRuns) {
    std::vector<std::string> files;
    for (const auto& entry : std::filesystem::directory_iterator(TAVRIX_ENGINE_CASES_DIR))
        if (entry.path().extension() == ".sqlcase") files.push_back(entry.path().string());
    std::sort(files.begin(), files.end());
    ASSERT_FALSE(files.empty());
    for (const std::string& file : files) {
        auto cases = readCases(file);
        EXPECT_FALSE(cases.empty()) << file;
        for (const SqlCase& c : cases) {
            SCOPED_TRACE(c.file + ":" + std::to_string(c.line) + " " + c.name);
            runCase(c);
        }
    }
}

}  // namespace
}  // namespace tavrix::engine::testing
