// Jet files damaged or made to harm: each import is refused with an error, in bounded time
// and memory, leaves no file behind and prints nothing of the reader's on the terminal.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <random>

#include "../EngineTestSupport.h"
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

    // One byte of a data page of MSysObjects made 0xA1: libmdb then reads the catalogue
    // without end, printing a warning for each turn.
    std::vector<uint8_t> looping = jet3;
    looping[42916] = 0xa1;
    files.push_back({"a catalogue libmdb loops on", looping, 3049});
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

// A byte of a column's property record made an unknown record type (177): libmdb skips the
// record and says so. The import goes on, and its report says the file is damaged.
TEST(HostileJetFile, WhatTheReaderReportsIsANoteOnTheFile) {
    TempFolder folder;
    std::vector<uint8_t> bytes = bytesOf("testV1997.mdb");
    bytes[101972] = 177;
    const std::string source = folder.file("warned.mdb");
    std::ofstream(source, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()),
               static_cast<std::streamsize>(bytes.size()));
    ::testing::internal::CaptureStderr();
    const ImportReport report = importJetDatabase(source, folder.file("imported.mdb"));
    EXPECT_EQ(::testing::internal::GetCapturedStderr(), "");
    ASSERT_FALSE(report.notes.empty());
    EXPECT_EQ(report.notes.back().object, "warned.mdb");
    EXPECT_EQ(report.notes.back().reason,
              "the file is damaged: its reader reported \"Unknown record type 177\"; what could "
              "be read was brought over");
}

}  // namespace
}  // namespace tavrix::engine::jet::test
