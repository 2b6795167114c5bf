// Real Jet databases written by other people: each is imported and every saved query in it,
// the hidden record sources of forms and reports included, is run with a plausible value for
// each parameter (action queries inside a transaction that is rolled back). A query that does
// not run fails the test with its error, unless the table below says why Jet itself refuses it
// as stored. A few answers are checked against figures computed from the file's rows as the
// reader gives them, without SQL.

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <map>
#include <ostream>
#include <set>

#include "EngineTestSupport.h"
#include "JetTestFiles.h"
#include "engine/import/JetImport.h"
#include "engine/jetfile/JetFileReader.h"

namespace tavrix::engine::jet::test {
namespace {

namespace fs = std::filesystem;
using engine::testing::TempFolder;

// A saved query that Jet refuses as it is stored, with the reason and the error it gives here.
struct InvalidAsStored {
    std::string query;
    int error;
    std::string reason;
};

// The rows of a query as text, one line per row: the values of the columns checked as the grid
// shows them, joined by " | ". Compared as a set, order aside.
using Answer = std::multiset<std::string>;

// A saved query's answer worked out from the file's rows as the reader gives them, with no SQL.
struct SpotCheck {
    std::string query;
    std::vector<std::pair<std::string, std::string>> parameters;  // name, value as text
    std::vector<std::string> columns;                             // of the query, in this order
    std::function<Answer(const JetDatabase&)> expected;
};

struct RealFile {
    std::string name;
    bool shipped;      // in tests/data/realworld; the others come from TAVRIX_REALWORLD_DIR
    int savedQueries;  // in the file, record sources of forms and reports included
    std::vector<InvalidAsStored> invalid;
    std::vector<SpotCheck> spotChecks;
};

// The reader's rows of a table, each as a map from column name to value.
std::vector<std::map<std::string, Value>> rowsOf(const JetDatabase& db, const std::string& name) {
    for (const JetTable& table : db.tables) {
        if (table.name != name) continue;
        std::vector<std::map<std::string, Value>> rows;
        for (const auto& values : table.rows) {
            std::map<std::string, Value> row;
            for (size_t c = 0; c < table.columns.size(); ++c)
                row[table.columns[c].name] = values[c];
            rows.push_back(std::move(row));
        }
        return rows;
    }
    throw std::runtime_error("the file has no table " + name);
}

double numberOf(const Value& v) {
    switch (v.type()) {
        case JetType::Currency:
            return static_cast<double>(v.asInt64()) / 10000;
        case JetType::Single:
        case JetType::Double:
            return v.asDouble();
        default:
            return static_cast<double>(v.asInt64());
    }
}

std::string textOf(const Value& v) { return v.isNull() ? "" : v.asString(); }

// Numbers printed as the grid shows a Double, so both sides read alike.
std::string shown(double d) { return valueToText(Value::doubleValue(d)); }

// Per class and student, the weighted percentage of the maximum points of every scored
// assignment of the class.
Answer classPercentiles(const JetDatabase& db) {
    std::map<std::pair<int64_t, int64_t>, double> sums;
    auto assignments = rowsOf(db, "Assignments");
    auto enrolments = rowsOf(db, "Students And Classes");
    for (auto& result : rowsOf(db, "Results"))
        for (auto& assignment : assignments) {
            if (assignment["AssignmentID"].asInt64() != result["AssignmentID"].asInt64()) continue;
            for (auto& enrolment : enrolments)
                if (enrolment["StudentID"].asInt64() == result["StudentID"].asInt64() &&
                    enrolment["ClassID"].asInt64() == assignment["ClassID"].asInt64())
                    sums[{result["StudentID"].asInt64(), assignment["ClassID"].asInt64()}] +=
                        numberOf(result["Score"]) / numberOf(assignment["MaximumPoints"]) *
                        numberOf(assignment["PercentOfGrade"]);
        }
    Answer answer;
    for (auto& [key, sum] : sums)
        answer.insert(std::to_string(key.first) + " | " + std::to_string(key.second) + " | " +
                      shown(sum));
    return answer;
}

// Per product sold, the units sold.
Answer unitsPerProduct(const JetDatabase& db) {
    std::map<std::string, double> units;
    auto products = rowsOf(db, "Products");
    for (auto& line : rowsOf(db, "Order_Details"))
        for (auto& product : products)
            if (product["ProductID"].asInt64() == line["ProductID"].asInt64())
                units[textOf(product["ProductName"])] += numberOf(line["Quantity"]);
    Answer answer;
    for (auto& [name, count] : units) answer.insert(name + " | " + shown(count));
    return answer;
}

// Every student with the name written out as last, first and middle initial.
Answer studentNames(const JetDatabase& db) {
    Answer answer;
    for (auto& student : rowsOf(db, "tblStudent"))
        answer.insert(valueToText(student["ID"]) + " | " + textOf(student["LastName"]) + ", " +
                      textOf(student["FirstName"]) + " " + textOf(student["MI"]) + ".");
    return answer;
}

// The years in which movements fall due, each once.
Answer dueYears(const JetDatabase& db) {
    std::set<std::string> years;
    for (auto& movement : rowsOf(db, "Movimentos")) {
        if (movement["DataDeVencimento"].isNull()) continue;
        using namespace std::chrono;
        const auto day =
            sys_days(1899y / December / 30) +
            days(static_cast<int64_t>(std::floor(movement["DataDeVencimento"].asDouble())));
        years.insert(std::to_string(static_cast<int>(year_month_day(day).year())));
    }
    Answer answer;
    for (const std::string& year : years) answer.insert(year + " | " + year);
    return answer;
}

// The agenda's dates, one row each.
Answer agendaDates(const JetDatabase& db) {
    Answer answer;
    for (auto& date : rowsOf(db, "tblDatasAgenda")) answer.insert(valueToText(date["dtData"]));
    return answer;
}

// The customer ALFKI, looked up by its key.
Answer customerAlfki(const JetDatabase& db) {
    Answer answer;
    for (auto& customer : rowsOf(db, "Customers"))
        if (textOf(customer["CustomerID"]) == "ALFKI")
            answer.insert("ALFKI | " + textOf(customer["CompanyName"]));
    return answer;
}

void PrintTo(const RealFile& file, std::ostream* out) { *out << file.name; }

const std::vector<RealFile>& realFiles() {
    static const std::vector<RealFile> files = {
        {"students97.mdb",
         true,
         25,
         {},
         {{"Cumulative Class Percentiles",
           {},
           {"StudentID", "ClassID", "Grade (%)"},
           classPercentiles}}},
        {"advworks.mdb",
         false,
         6,
         {},
         {{"SalesByProduct", {}, {"ProductName", "Total Units"}, unitsPerProduct}}},
        {"agenda97.mdb", false, 7, {}, {{"~sq_ffrmAgendaStudio", {}, {"dtData"}, agendaDates}}},
        {"arschool.mdb", false, 23, {}, {{"qryStudentList", {}, {"ID", "Name"}, studentNames}}},
        {"financeiro.mdb",
         false,
         23,
         // The combo boxes' row sources were saved with a statement where a table name belongs.
         {{"~sq_cDespesas~sq_ccodDefinicao", 3078,
           "its FROM names the statement 'Select Definicao ...' as a table"},
          {"~sq_cReceitas~sq_ccodDefinicao", 3078,
           "its FROM names the statement 'Select Definicao ...' as a table"}},
         {{"qryAnosDespesas", {}, {"codigo", "Descricao"}, dueYears}}},
        {"storedqry.mdb",
         false,
         8,
         {},
         {{"qry_sel_Customers",
           {{"pCustomerID", "ALFKI"}},
           {"CustomerID", "CompanyName"},
           customerAlfki}}},
    };
    return files;
}

std::string folderOf(const RealFile& file) {
    if (file.shipped) return TAVRIX_REALWORLD_TESTDATA_DIR;
    const char* dir = std::getenv("TAVRIX_REALWORLD_DIR");
    return dir ? dir : "";
}

// A value of the parameter's type that a query of such a database could be asked for.
Value plausibleValue(JetType type) {
    switch (type) {
        case JetType::Boolean:
            return Value::boolean(true);
        case JetType::Byte:
        case JetType::Integer:
        case JetType::Long:
            return Value::longValue(1);
        case JetType::Currency:
        case JetType::Single:
        case JetType::Double:
            return Value::doubleValue(1);
        case JetType::Date:
            return Value::text("1/1/2005");
        default:
            return Value::text("1");
    }
}

// Runs one saved query to its end; gives back the error text when it fails, empty otherwise.
std::string runSavedQuery(Workspace& workspace, QueryDef& query) {
    try {
        for (Parameter& parameter : query.Parameters().items())
            parameter.SetValue(plausibleValue(parameter.Type()));
        if (query.ReturnsRecords()) {
            auto recordset = query.OpenRecordset();
            while (!recordset->Eof()) recordset->MoveNext();
            return "";
        }
        workspace.BeginTrans();
        try {
            query.Execute();
        } catch (...) {
            workspace.Rollback();
            throw;
        }
        workspace.Rollback();
        return "";
    } catch (const EngineError& e) {
        return "error " + std::to_string(e.number()) + ": " + e.description();
    }
}

class RealWorldQueries : public ::testing::TestWithParam<RealFile> {
  protected:
    void SetUp() override {
        const RealFile& file = GetParam();
        const std::string folder = folderOf(file);
        if (folder.empty())
            GTEST_SKIP() << "did not run " << file.name
                         << ": TAVRIX_REALWORLD_DIR names no folder of real databases";
        const std::string source = folder + "/" + file.name;
        ASSERT_TRUE(fs::exists(source)) << "the real database " << source << " is missing";
        path_ = scratch_.file(file.name);
        report_ = importJetDatabase(source, path_);
        database_ = engine_.Workspaces(0).OpenDatabase(path_);
    }

    TempFolder scratch_;
    std::string path_;
    ImportReport report_;
    DBEngine engine_;
    std::unique_ptr<Database> database_;
};

TEST_P(RealWorldQueries, EverySavedQueryImportsAndRuns) {
    const RealFile& file = GetParam();
    std::vector<std::string> dropped;
    for (const JetImportNote& note : report_.notes)
        if (note.reason.find("query") != std::string::npos &&
            std::find(report_.queries.begin(), report_.queries.end(), note.object) ==
                report_.queries.end())
            dropped.push_back(note.object + ": " + note.reason);
    EXPECT_EQ(report_.queries.size(), static_cast<size_t>(file.savedQueries))
        << "queries left out: " << ::testing::PrintToString(dropped);

    std::map<std::string, const InvalidAsStored*> invalid;
    for (const InvalidAsStored& known : file.invalid) invalid[known.query] = &known;
    std::vector<std::string> failures;
    QueryDefCollection& queries = database_->QueryDefs();
    for (int i = 0; i < queries.Count(); ++i) {
        QueryDef& query = queries.Item(i);
        const std::string error = runSavedQuery(engine_.Workspaces(0), query);
        auto known = invalid.find(query.Name());
        if (known != invalid.end()) {
            EXPECT_NE(error.find("error " + std::to_string(known->second->error) + ":"),
                      std::string::npos)
                << query.Name() << " is refused by Jet as stored (" << known->second->reason
                << ") but here gives: " << (error.empty() ? "no error" : error);
        } else if (!error.empty()) {
            failures.push_back(query.Name() + ": " + error + "\n    " + query.SQL());
        }
    }
    std::string list;
    for (const std::string& failure : failures) list += "\n  " + failure;
    EXPECT_TRUE(failures.empty()) << failures.size() << " saved queries do not run:" << list;
}

TEST_P(RealWorldQueries, AnswersAgreeWithTheFilesRows) {
    const JetDatabase source = readJetFile(folderOf(GetParam()) + "/" + GetParam().name);
    for (const SpotCheck& check : GetParam().spotChecks) {
        SCOPED_TRACE(check.query);
        QueryDef& query = database_->QueryDefs().Item(check.query);
        for (const auto& [name, value] : check.parameters)
            query.Parameters().Item(name).SetValue(Value::text(value));
        Answer answer;
        auto recordset = query.OpenRecordset();
        for (; !recordset->Eof(); recordset->MoveNext()) {
            std::string line;
            for (const std::string& column : check.columns) {
                const Value& value = recordset->Fields().Item(column).Value();
                line +=
                    (line.empty() ? "" : " | ") + (value.isNull() ? "<Null>" : valueToText(value));
            }
            answer.insert(line);
        }
        EXPECT_FALSE(answer.empty());
        EXPECT_EQ(answer, check.expected(source));
    }
}

INSTANTIATE_TEST_SUITE_P(, RealWorldQueries, ::testing::ValuesIn(realFiles()),
                         [](const auto& info) {
                             std::string name = info.param.name;
                             return name.substr(0, name.find('.'));
                         });

}  // namespace
}  // namespace tavrix::engine::jet::test
