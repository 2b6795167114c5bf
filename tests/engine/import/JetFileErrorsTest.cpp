// Files the reader must refuse with a clear error, and stored values whose
// Null / empty distinction libmdb loses: each built as a patched copy of a
// real test file in a temporary folder.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "JetTestFiles.h"
#include "engine/EngineError.h"
#include "engine/import/JetFileHeader.h"

namespace tavrix::engine::jet::test {
namespace {

namespace fs = std::filesystem;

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

}  // namespace
}  // namespace tavrix::engine::jet::test
