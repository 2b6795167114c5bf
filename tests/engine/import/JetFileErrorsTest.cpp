// Files the reader must refuse with a clear error, stored values whose Null /
// empty distinction libmdb loses, and a column of a type the engine cannot
// hold: each built as a patched copy of a real test file in a temporary folder.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>

#include "JetTestFiles.h"
#include "engine/base/EngineError.h"
#include "engine/import/JetImport.h"
#include "engine/jetformat/JetFileHeader.h"
#include "engine/jetformat/JetValueDecoder.h"

namespace tavrix::engine::jet::test {
namespace {

namespace fs = std::filesystem;

uint32_t littleEndian(const std::vector<uint8_t>& bytes, size_t at, int width) {
    uint32_t value = 0;
    for (int i = width - 1; i >= 0; --i) value = value << 8 | bytes[at + i];
    return value;
}

// Where a table definition page keeps its counts and how long its entries are. The column
// entries (type code first) follow the physical-index entries, then the column names in
// the same order.
struct DefinitionLayout {
    size_t pageSize;
    size_t columnCountAt;
    size_t physicalIndexCountAt;
    size_t entriesStart;
    size_t physicalIndexEntrySize;
    size_t columnEntrySize;
    bool wideNames;        // Jet 4: UCS-2 after a 2-byte length; Jet 3: single bytes after one
    size_t columnFlagsAt;  // in a column entry
};
constexpr DefinitionLayout kJet3Definition{2048, 25, 31, 43, 8, 18, false, 13};
constexpr DefinitionLayout kJet4Definition{4096, 45, 51, 63, 12, 25, true, 15};
constexpr uint8_t kDefinitionPage = 0x02;

// The column entries of a table definition: where the first one sits in the file and the
// column names, in entry order.
struct ColumnEntries {
    size_t at = 0;
    std::vector<std::string> names;
};

// Empty when the page does not start a table definition that fits in it.
ColumnEntries columnEntries(const std::vector<uint8_t>& bytes, size_t page,
                            const DefinitionLayout& layout) {
    const size_t start = page * layout.pageSize, end = start + layout.pageSize;
    if (bytes[start] != kDefinitionPage) return {};
    const size_t count = littleEndian(bytes, start + layout.columnCountAt, 2);
    ColumnEntries entries;
    entries.at =
        start + layout.entriesStart +
        littleEndian(bytes, start + layout.physicalIndexCountAt, 4) * layout.physicalIndexEntrySize;
    size_t at = entries.at + count * layout.columnEntrySize;
    const size_t lengthBytes = layout.wideNames ? 2 : 1;
    for (size_t i = 0; i < count; ++i) {
        if (at + lengthBytes > end) return {};
        const size_t length = littleEndian(bytes, at, static_cast<int>(lengthBytes));
        at += lengthBytes;
        if (at + length > end) return {};
        std::string name;  // the test tables' names are ASCII
        for (size_t b = 0; b < length; b += lengthBytes) name += static_cast<char>(bytes[at + b]);
        entries.names.push_back(name);
        at += length;
    }
    return entries;
}

// The file offset of the type code of `column` in the definition of `table`: the entry of
// that name on the page whose column names are the table's.
size_t columnTypeAt(const std::vector<uint8_t>& bytes, const DefinitionLayout& layout,
                    const JetTable& table, const std::string& column) {
    std::vector<std::string> wanted;
    for (const auto& c : table.columns) wanted.push_back(c.name);
    std::sort(wanted.begin(), wanted.end());
    for (size_t page = 1; page < bytes.size() / layout.pageSize; ++page) {
        const ColumnEntries entries = columnEntries(bytes, page, layout);
        std::vector<std::string> names = entries.names;
        std::sort(names.begin(), names.end());
        if (names != wanted) continue;
        const auto found = std::find(entries.names.begin(), entries.names.end(), column);
        return entries.at +
               static_cast<size_t>(found - entries.names.begin()) * layout.columnEntrySize;
    }
    throw std::runtime_error("no definition of " + table.name);
}

std::vector<std::string> described(const std::vector<JetImportNote>& notes) {
    std::vector<std::string> out;
    for (const auto& note : notes) out.push_back(note.object + ": " + note.reason);
    return out;
}

class PatchedJetFile : public ::testing::Test {
  protected:
    void SetUp() override {
        folder_ =
            fs::temp_directory_path() /
            ("tavrix-jet-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) +
             "-" + ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::create_directories(folder_);
    }
    void TearDown() override { fs::remove_all(folder_); }

    std::vector<uint8_t> bytesOf(const std::string& name) {
        std::ifstream in(jetFile(name), std::ios::binary);
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }
    std::string write(const std::string& name, const std::vector<uint8_t>& bytes) {
        const fs::path path = folder_ / name;
        std::ofstream out(path, std::ios::binary);
        out.write(reinterpret_cast<const char*>(bytes.data()),
                  static_cast<std::streamsize>(bytes.size()));
        return path.string();
    }
    // The header page with a password written in, as the writing program does it.
    std::string withPassword(const std::string& name) {
        std::vector<uint8_t> bytes = bytesOf(name);
        std::vector<uint8_t> header(bytes.begin(), bytes.begin() + 0x100);
        applyHeaderCipher(header);
        header[kHeaderPasswordOffset] ^= 'a';
        applyHeaderCipher(header);
        std::copy(header.begin(), header.end(), bytes.begin());
        return write("protected.mdb", bytes);
    }

    static int errorNumber(const std::string& path) {
        try {
            readJetFile(path);
        } catch (const EngineError& error) {
            EXPECT_FALSE(error.description().empty());
            return error.number();
        }
        return 0;
    }

    fs::path folder_;
};

TEST_F(PatchedJetFile, RefusesWhatIsNotAReadableJetFile) {
    EXPECT_EQ(errorNumber((folder_ / "missing.mdb").string()), 3024);
    EXPECT_EQ(errorNumber(write("text.mdb", std::vector<uint8_t>(5000, 'x'))), 3343);
    EXPECT_EQ(errorNumber(write("empty.mdb", {})), 3343);

    std::vector<uint8_t> later = bytesOf("testV2000.mdb");
    later[kHeaderVersionOffset] = 3;  // a later format
    EXPECT_EQ(errorNumber(write("later.mdb", later)), 3343);

    std::vector<uint8_t> cut = bytesOf("testV1997.mdb");
    cut.resize(cut.size() - 100);
    EXPECT_EQ(errorNumber(write("cut.mdb", cut)), 3049);

    std::vector<uint8_t> wiped = bytesOf("indexTestV1997.mdb");
    std::fill(wiped.begin() + 2048 * 2, wiped.begin() + 2048 * 3, 0);  // MSysObjects' definition
    EXPECT_EQ(errorNumber(write("wiped.mdb", wiped)), 3049);
}

TEST_F(PatchedJetFile, RefusesAPasswordProtectedFileOfEitherFormat) {
    EXPECT_EQ(errorNumber(withPassword("testV1997.mdb")), 3031);
    EXPECT_EQ(errorNumber(withPassword("testV2000.mdb")), 3031);
}

// delTestV2000's first row ("z", "y") sits on page 31 at 0x0ff1: two UCS-2
// values, the variable-column offsets 2, 4, 6 at row bytes 10, 8, 6 and the
// null mask in the last byte.
TEST_F(PatchedJetFile, KeepsNullApartFromEmptyText) {
    const size_t rowAt = 31 * 4096 + 0x0ff1;
    std::vector<uint8_t> bytes = bytesOf("delTestV2000.mdb");
    ASSERT_EQ(bytes[rowAt + 2], 'z');

    std::vector<uint8_t> empty = bytes;
    empty[rowAt + 8] = 2;  // column a ends where it starts: stored, zero characters
    const JetDatabase emptyDb = readJetFile(write("empty.mdb", empty));
    const JetTable& withEmpty = emptyDb.tables.at(0);
    EXPECT_EQ(withEmpty.rows[0][0], Value::text(""));
    EXPECT_EQ(withEmpty.rows[0][1], Value::text("zy"));

    std::vector<uint8_t> null = bytes;
    null[rowAt + 14] = 0x02;  // the null-mask bit of column a cleared
    const JetDatabase nullDb = readJetFile(write("null.mdb", null));
    const JetTable& withNull = nullDb.tables.at(0);
    EXPECT_TRUE(withNull.rows[0][0].isNull());
    EXPECT_EQ(withNull.rows[0][1], Value::text("y"));
}

// indexTest's Table1 is keyed on id (the primary key and the index "id"); its two other
// indexes back relationships on otherfk1 and otherfk2. With id's type code made one the
// engine has no type for, id and both indexes on it are left out and listed, and the
// rest of the table, the file and the import come through.
TEST_F(PatchedJetFile, LeavesOutAColumnOfAnUnknownTypeAndTheIndexesOnIt) {
    constexpr uint8_t kUnknownType = 0x0d;  // no Jet 3 / Jet 4 type has this code
    JetType unused;
    ASSERT_FALSE(engineTypeFor(kUnknownType, unused));
    const std::pair<std::string, DefinitionLayout> files[] = {
        {"indexTestV1997.mdb", kJet3Definition}, {"indexTestV2000.mdb", kJet4Definition}};
    for (const auto& [file, layout] : files) {
        SCOPED_TRACE(file);
        const JetDatabase& original = database(file);
        const JetTable& originalTable = table(original, "Table1");
        std::vector<uint8_t> bytes = bytesOf(file);
        const size_t typeAt = columnTypeAt(bytes, layout, originalTable, "id");
        ASSERT_EQ(bytes[typeAt], kFileLong);
        bytes[typeAt] = kUnknownType;
        const std::string path = write(file, bytes);
        const JetDatabase patched = readJetFile(path);
        const JetTable& patchedTable = table(patched, "Table1");

        const size_t id = columnIndex(originalTable, "id");
        std::vector<std::string> columns;
        for (const auto& column : patchedTable.columns) columns.push_back(column.name);
        EXPECT_EQ(columns, (std::vector<std::string>{"otherfk1", "otherfk2", "data", "otherfk3"}));
        ASSERT_EQ(patchedTable.rows.size(), originalTable.rows.size());
        for (size_t r = 0; r < originalTable.rows.size(); ++r) {
            std::vector<Value> expected = originalTable.rows[r];
            expected.erase(expected.begin() + static_cast<std::ptrdiff_t>(id));
            EXPECT_EQ(patchedTable.rows[r], expected) << "row " << r;
        }

        std::vector<std::string> indexes;
        for (const auto& index : patchedTable.indexes) {
            indexes.push_back(index.name + ":");
            for (const auto& column : index.columns) indexes.back() += " " + column.column;
        }
        EXPECT_EQ(indexes,
                  (std::vector<std::string>{"Table2Table1: otherfk1", "Table3Table1: otherfk2"}));
        std::vector<std::string> notes = described(patched.notes);
        std::sort(notes.begin(), notes.end());
        const std::string onIndex = "an index or key on a column of a type the engine cannot hold";
        EXPECT_EQ(notes,
                  (std::vector<std::string>{"Table1.PrimaryKey: " + onIndex,
                                            "Table1.id: a column of a type the engine cannot hold",
                                            "Table1.id: " + onIndex}));
        for (const char* other : {"Table2", "Table3"}) {
            EXPECT_EQ(table(patched, other).rows, table(original, other).rows) << other;
            EXPECT_EQ(table(patched, other).indexes.size(), table(original, other).indexes.size())
                << other;
        }

        const ImportReport report = importJetDatabase(path, (folder_ / (file + ".db")).string());
        const std::vector<std::string> reported = described(report.notes);
        const std::vector<std::string> read = described(patched.notes);
        ASSERT_GE(reported.size(), read.size());
        EXPECT_TRUE(std::equal(read.begin(), read.end(), reported.begin()));
        const auto imported =
            std::find_if(report.tables.begin(), report.tables.end(),
                         [](const ImportedTable& t) { return t.name == "Table1"; });
        ASSERT_NE(imported, report.tables.end());
        EXPECT_EQ(imported->rows, static_cast<int64_t>(originalTable.rows.size()));
        EXPECT_EQ(imported->indexes, 0);  // the relationships' indexes are not counted
        EXPECT_EQ(report.relationships.size(), 2u);
    }
}

// otherfk1 of Table1 is the field of the relationship Table2Table1 (and of its index): with
// its type made unknown, the relationship is listed as left out instead of failing to be made.
TEST_F(PatchedJetFile, LeavesOutARelationshipOnAColumnOfAnUnknownType) {
    const std::pair<std::string, DefinitionLayout> files[] = {
        {"indexTestV1997.mdb", kJet3Definition}, {"indexTestV2000.mdb", kJet4Definition}};
    for (const auto& [file, layout] : files) {
        SCOPED_TRACE(file);
        const JetDatabase& original = database(file);
        std::vector<uint8_t> bytes = bytesOf(file);
        const size_t typeAt = columnTypeAt(bytes, layout, table(original, "Table1"), "otherfk1");
        ASSERT_EQ(bytes[typeAt], kFileLong);
        bytes[typeAt] = 0x0d;
        const std::string path = write(file, bytes);
        const JetDatabase patched = readJetFile(path);
        std::vector<std::string> notes = described(patched.notes);
        EXPECT_NE(std::find(notes.begin(), notes.end(),
                            "Table2Table1: a relationship on a column of a type the engine "
                            "cannot hold"),
                  notes.end());
        ASSERT_EQ(patched.relationships.size() + 1, original.relationships.size());
        for (const JetRelationship& relation : patched.relationships)
            EXPECT_NE(relation.name, "Table2Table1");

        const ImportReport report = importJetDatabase(path, (folder_ / (file + ".db")).string());
        EXPECT_EQ(report.relationships.size(), patched.relationships.size());
        for (const std::string& reported : described(report.notes))
            EXPECT_EQ(reported.find("error"), std::string::npos) << reported;
    }
}

// Real files set the column flag that marks a GUID column as a Replication ID (0x40) on
// ordinary Text columns too; on them it means nothing the engine does, and the report does not
// name them as left out.
TEST_F(PatchedJetFile, OnlyAGuidColumnIsAReplicationId) {
    constexpr uint8_t kReplicationIdFlag = 0x40;
    const std::pair<std::string, DefinitionLayout> files[] = {{"testV1997.mdb", kJet3Definition},
                                                              {"testV2000.mdb", kJet4Definition}};
    for (const auto& [file, layout] : files) {
        SCOPED_TRACE(file);
        const JetDatabase& original = database(file);
        std::vector<uint8_t> bytes = bytesOf(file);
        for (const char* column : {"A", "G", "H"})  // Text, DateTime, Currency
            bytes[columnTypeAt(bytes, layout, table(original, "Table1"), column) +
                  layout.columnFlagsAt] |= kReplicationIdFlag;
        const std::string path = write(file, bytes);
        const JetDatabase patched = readJetFile(path);
        for (const JetColumn& column : table(patched, "Table1").columns)
            EXPECT_FALSE(column.autoGuid) << column.name;
        const JetTable& guids = table(patched, "Table4");
        EXPECT_TRUE(guids.columns[columnIndex(guids, "data")].autoGuid);

        const ImportReport report = importJetDatabase(path, (folder_ / (file + ".db")).string());
        std::vector<std::string> replicationIds;
        for (const JetImportNote& note : report.notes)
            if (note.reason.find("Replication ID") != std::string::npos)
                replicationIds.push_back(note.object);
        EXPECT_EQ(replicationIds, std::vector<std::string>{"Table4.data"});
    }
}

// Older design tools keep a cut or copy in a table named ~TMPCLP and a number: no user table.
TEST_F(PatchedJetFile, LeavesOutAClipboardTable) {
    const std::string file = "test2V1997.mdb", name = "MSP_PROJECTS", clipboard = "~TMPCLP35667";
    ASSERT_EQ(name.size(), clipboard.size());
    std::vector<uint8_t> bytes = bytesOf(file);
    for (auto at = std::search(bytes.begin(), bytes.end(), name.begin(), name.end());
         at != bytes.end(); at = std::search(at, bytes.end(), name.begin(), name.end()))
        at = std::copy(clipboard.begin(), clipboard.end(), at);
    const JetDatabase patched = readJetFile(write(file, bytes));
    EXPECT_EQ(patched.tables.size() + 1, database(file).tables.size());
    for (const JetTable& t : patched.tables) EXPECT_NE(t.name, clipboard);
    const std::vector<std::string> notes = described(patched.notes);
    EXPECT_EQ(notes, std::vector<std::string>{
                         clipboard + ": a temporary table of a cut or copy, not a user table"});
}

}  // namespace
}  // namespace tavrix::engine::jet::test
