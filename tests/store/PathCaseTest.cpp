// Matching a path kept in upper case back to the file it names.

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>

#include "store/PathCase.h"
#include "support/ProgramDirTest.h"

namespace tavrix::testing {
namespace {

class PathCaseTest : public ProgramDirTest {
  protected:
    // Makes a file whose real name mixes letter case; the QFile closes it on leaving scope, so it
    // stays empty.
    void SetUp() override {
        ASSERT_TRUE(QDir(programDir()).mkpath("Data/Shop"));
        QFile file(programFile("Data/Shop/Orders.mdb"));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    }
};

// The result carries the spelling on disk of every part of the path, not the upper-case one.
TEST_F(PathCaseTest, AnUpperCasePathFindsTheFileItNames) {
    EXPECT_EQ(store::ResolvePathCase(programDir() + "/DATA/SHOP/ORDERS.MDB"),
              programFile("Data/Shop/Orders.mdb"));
}

TEST_F(PathCaseTest, ExistingAndUnmatchedPathsStayAsGiven) {
    EXPECT_EQ(store::ResolvePathCase(programFile("Data/Shop/Orders.mdb")),
              programFile("Data/Shop/Orders.mdb"));
    // A path with no matching file comes back unchanged, and so does an empty one.
    EXPECT_EQ(store::ResolvePathCase(programDir() + "/DATA/GONE.MDB"),
              programDir() + "/DATA/GONE.MDB");
    EXPECT_EQ(store::ResolvePathCase(""), "");
}

}  // namespace
}  // namespace tavrix::testing
