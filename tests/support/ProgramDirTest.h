#pragma once
// A fixture that gives each test a program directory of its own: an empty temporary directory
// for the files the program keeps beside itself (settings database, help file), removed after
// the test. Files the build placed beside the real program can be copied in.

#include <gtest/gtest.h>

#include <QTemporaryDir>

namespace tavrix::testing {

class ProgramDirTest : public ::testing::Test {
  protected:
    QString programDir() const { return dir_.path(); }
    // The full path of a file in this test's program directory.
    QString programFile(const QString& name) const;
    // Copies the build's copy of name (e.g. "tavrix.hlp") into the program directory and
    // returns its new path.
    QString installBuiltFile(const QString& name) const;

  private:
    QTemporaryDir dir_;
};

// Where the build puts the program and the files it reads at run time.
QString builtProgramDir();

}  // namespace tavrix::testing
