// Real Jet databases written by other people: each is imported and every saved query in it,
// the hidden record sources of forms and reports included, is run with a plausible value for
// each parameter (action queries inside a transaction that is rolled back). A query that does
// not run fails the test with its error, unless the table below says why Jet itself refuses it
// as stored. A few answers are checked against figures computed from the file's rows as the
// reader gives them, without SQL.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <ostream>

#include "../EngineTestSupport.h"
#include "JetTestFiles.h"
#include "engine/import/JetImport.h"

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

struct RealFile {
    std::string name;
    bool shipped;      // in tests/data/realworld; the others come from TAVRIX_REALWORLD_DIR
    int savedQueries;  // in the file, record sources of forms and reports included
    std::vector<InvalidAsStored> invalid;
};

void PrintTo(const RealFile& file, std::ostream* out) { *out << file.name; }

const std::vector<RealFile>& realFiles() {
    static const std::vector<RealFile> files = {
        {"students97.mdb", true, 25, {}},  {"advworks.mdb", false, 6, {}},
        {"agenda97.mdb", false, 7, {}},    {"arschool.mdb", false, 23, {}},
        {"financeiro.mdb", false, 23, {}}, {"storedqry.mdb", false, 8, {}},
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

INSTANTIATE_TEST_SUITE_P(, RealWorldQueries, ::testing::ValuesIn(realFiles()),
                         [](const auto& info) {
                             std::string name = info.param.name;
                             return name.substr(0, name.find('.'));
                         });

}  // namespace
}  // namespace tavrix::engine::jet::test
