#pragma once
// Shared helpers for the tests on the real Jet files: reading a file once,
// finding a table, a column and a row by key.

#include <gtest/gtest.h>

#include <map>
#include <string>

#include "engine/jetfile/JetFileReader.h"
#include "support/TestFiles.h"

namespace tavrix::engine::jet::test {

inline std::string jetFile(const std::string& name) {
    return tavrix::testing::existingTestFile(std::string(TAVRIX_JET_TESTDATA_DIR) + "/" + name);
}

// The folder of the Jet files, for the tests that go through all of them.
inline std::string jetFolder() {
    return tavrix::testing::existingTestFile(TAVRIX_JET_TESTDATA_DIR);
}

// Each file is read once per test run; the model is not changed by the tests.
inline const JetDatabase& database(const std::string& name) {
    static std::map<std::string, JetDatabase> cache;
    auto found = cache.find(name);
    if (found == cache.end()) found = cache.emplace(name, readJetFile(jetFile(name))).first;
    return found->second;
}

inline const JetTable& table(const JetDatabase& db, const std::string& name) {
    for (const auto& candidate : db.tables)
        if (candidate.name == name) return candidate;
    throw std::runtime_error("no table " + name);
}

inline size_t columnIndex(const JetTable& t, const std::string& name) {
    for (size_t i = 0; i < t.columns.size(); ++i)
        if (t.columns[i].name == name) return i;
    throw std::runtime_error("no column " + name + " in " + t.name);
}

// The row whose `keyColumn` holds the text `key`.
inline const std::vector<Value>& row(const JetTable& t, const std::string& keyColumn,
                                     const std::string& key) {
    const size_t k = columnIndex(t, keyColumn);
    for (const auto& candidate : t.rows)
        if (!candidate[k].isNull() && candidate[k].asString() == key) return candidate;
    throw std::runtime_error("no row " + key + " in " + t.name);
}

inline const Value& cell(const JetTable& t, const std::string& keyColumn, const std::string& key,
                         const std::string& column) {
    return row(t, keyColumn, key)[columnIndex(t, column)];
}

}  // namespace tavrix::engine::jet::test
