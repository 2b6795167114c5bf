/*
 * Builds paths inside a test's own temporary program directory and copies files from the build's
 * program directory into it. installBuiltFile looks up its source through existingTestFile and
 * copies it to programFile(name).
 */
#include "support/ProgramDirTest.h"

#include <QDir>
#include <QFile>

#include "support/TestFiles.h"

namespace tavrix::testing {

QString builtProgramDir() { return QStringLiteral(TAVRIX_PROGRAM_BUILD_DIR); }

QString ProgramDirTest::programFile(const QString& name) const {
    return QDir(programDir()).filePath(name);
}

QString ProgramDirTest::installBuiltFile(const QString& name) const {
    const QString target = programFile(name);
    const QString source = QString::fromStdString(
        existingTestFile(QDir(builtProgramDir()).filePath(name).toStdString()));
    if (!QFile::copy(source, target)) {
        // A failed copy, for instance onto a file already there, marks the test failed but still
        // returns the target path, so the caller carries on.
        ADD_FAILURE() << "could not copy " << source.toStdString() << " into the program directory";
    }
    return target;
}

}  // namespace tavrix::testing
