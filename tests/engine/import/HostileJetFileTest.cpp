// Jet files damaged or made to harm: each import is refused with an error, in bounded time
// and memory, leaves no file behind and prints nothing of the reader's on the terminal.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <random>

#include "EngineTestSupport.h"
#include "JetTestFiles.h"
#include "engine/import/JetImport.h"

namespace tavrix::engine::jet::test {
namespace {

namespace fs = std::filesystem;
using engine::testing::TempFolder;

std::vector<uint8_t> bytesOf(const std::string& name) {
    std::ifstream in(jetFile(name), std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

struct Hostile {
    std::string name;
    std::vector<uint8_t> bytes;
    int error;
};

std::vector<Hostile> hostileFiles() {
    const std::vector<uint8_t> jet3 = bytesOf("delTestV1997.mdb");
    const std::vector<uint8_t> jet4 = bytesOf("testV2000.mdb");
    std::vector<Hostile> files;
    // Without the Jet signature a file is of another format, however it was damaged.
    files.push_back({"zero-length", {}, 3343});
    files.push_back({"all 0xFF", std::vector<uint8_t>(4096 * 8, 0xff), 3343});

    files.push_back({"header cut short", {jet4.begin(), jet4.begin() + 100}, 3049});
    std::vector<uint8_t> firstPageOnly(jet4.begin(), jet4.begin() + 4096);
    firstPageOnly.resize(4096 * 8, 0xff);
    files.push_back({"a header page, then 0xFF", firstPageOnly, 3049});

    std::mt19937 random(20261214);  // fixed, so a failure can be replayed
    for (const auto& [name, source, pageSize] :
         {std::tuple{"random catalogue page, Jet 3", jet3, 2048},
          std::tuple{"random catalogue page, Jet 4", jet4, 4096}}) {
        std::vector<uint8_t> bytes = source;
        std::generate(bytes.begin() + pageSize * 2, bytes.begin() + pageSize * 3,
                      [&] { return static_cast<uint8_t>(random()); });
        files.push_back({name, bytes, 3049});
    }

    return files;
}

TEST(HostileJetFile, IsRefusedLeavingNothingAndPrintingNothing) {
    TempFolder folder;
    ImportLimits limits;
    limits.silence = std::chrono::milliseconds(1500);
    for (const Hostile& file : hostileFiles()) {
        SCOPED_TRACE(file.name);
        const std::string source = folder.file("hostile.mdb");
        std::ofstream(source, std::ios::binary | std::ios::trunc)
            .write(reinterpret_cast<const char*>(file.bytes.data()),
                   static_cast<std::streamsize>(file.bytes.size()));
        const std::string target = folder.file("imported.mdb");

        ::testing::internal::CaptureStdout();
        ::testing::internal::CaptureStderr();
        int number = 0;
        std::string description;
        try {
            importJetDatabase(source, target, limits);
        } catch (const EngineError& error) {
            number = error.number();
            description = error.description();
        }
        const std::string printed =
            ::testing::internal::GetCapturedStdout() + ::testing::internal::GetCapturedStderr();

        EXPECT_EQ(number, file.error) << description;
        EXPECT_NE(description.find(source), std::string::npos) << description;
        EXPECT_EQ(printed, "");
        std::vector<std::string> left;
        for (const auto& entry : fs::directory_iterator(fs::path(source).parent_path()))
            left.push_back(entry.path().filename().string());
        EXPECT_EQ(left, std::vector<std::string>{"hostile.mdb"});
    }
}

// Damage the reader can step round: the import goes on, and its report names what was
// damaged. In the first two a property block of MSysObjects is broken (libmdb, left to parse
// them, loops on the zero length of the first and skips the unknown record of the second);
// in the third a row's value lies outside the row; in the fourth a page pointer leads past
// the end of the file, which libmdb reports.
TEST(HostileJetFile, DamageSteppedRoundIsNotedInTheReport) {
    const std::string damagedProperties =
        "its properties are damaged; they were not read (a column's Required, default value "
        "and the like)";
    struct Case {
        std::string file;
        size_t at;
        uint8_t value;
        std::vector<std::string> notes;
    };
    const Case cases[] = {
        {"delTestV1997.mdb", 42916, 0xa1, {"SummaryInfo: " + damagedProperties}},
        {"testV1997.mdb", 101972, 177, {"Table2: " + damagedProperties}},
        // The first row of delTestV2000 (page 31 at 0x0ff1) with its first variable column
        // starting past the row's end.
        {"delTestV2000.mdb",
         31 * 4096 + 0x0ff1 + 10,
         0xff,
         {"Table: 1 of its rows are damaged: a row that could not be found is left out, a value "
          "that could not be read is Null"}},
        {"delColTestV1997.mdb",
         14296,
         18,
         {"damaged.mdb: the file is damaged: its reader reported \"offset 1443840 is beyond "
          "EOF; error: reading page 705 failed.\"; what could be read was brought over"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        TempFolder folder;
        std::vector<uint8_t> bytes = bytesOf(c.file);
        bytes[c.at] = c.value;
        const std::string source = folder.file("damaged.mdb");
        std::ofstream(source, std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()),
                   static_cast<std::streamsize>(bytes.size()));
        ::testing::internal::CaptureStderr();
        const ImportReport report = importJetDatabase(source, folder.file("imported.mdb"));
        EXPECT_EQ(::testing::internal::GetCapturedStderr(), "");
        std::vector<std::string> notes;
        for (const JetImportNote& note : report.notes)
            if (note.reason.find("damaged") != std::string::npos)
                notes.push_back(note.object + ": " + note.reason);
        EXPECT_EQ(notes, c.notes);
    }
}

}  // namespace
}  // namespace tavrix::engine::jet::test
