// tavrix-sql and Ctrl+C: SIGINT during a long statement stops it, undoes what it had changed and
// ends the program with status 130. The program is sent SIGINT once its first statement has
// printed, so the signal lands while (or just before) the long one runs, however fast the
// machine; the long one would run for many seconds if the signal were lost.

#include <gtest/gtest.h>

#include <QProcess>
#include <QTemporaryDir>
#include <csignal>

#include "engine/api/Engine.h"
#include "run/RunFixture.h"

namespace tavrix::testing {
namespace {

TEST(TavrixSqlInterrupt, CtrlCStopsTheRunningStatementUndoesItAndExits130) {
    QTemporaryDir folder;
    const std::string path = folder.filePath(QStringLiteral("shop.mdb")).toStdString();
    {
        engine::DBEngine dbEngine;
        auto db = dbEngine.Workspaces(0).CreateDatabase(path);
        AddNumberedTable(*db, "numbers", 200);
        db->Execute("CREATE TABLE copies (label TEXT(30))");
    }
    QProcess program;
    program.start(QStringLiteral(TAVRIX_SQL_PROGRAM),
                  {QString::fromStdString(path),
                   QStringLiteral("SELECT 'started' AS state; INSERT INTO copies (label) SELECT "
                                  "a.label FROM numbers AS a, numbers AS b, numbers AS c")});
    QByteArray output;
    while (!output.contains("started") && program.waitForReadyRead(60000))
        output += program.readAllStandardOutput();
    ASSERT_TRUE(output.contains("started")) << program.readAllStandardError().toStdString();
    ::kill(static_cast<pid_t>(program.processId()), SIGINT);
    ASSERT_TRUE(program.waitForFinished(60000));

    EXPECT_EQ(program.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(program.exitCode(), 130);
    EXPECT_TRUE(program.readAllStandardError().startsWith("Error 3059: "));
    engine::DBEngine reader;
    auto db = reader.Workspaces(0).OpenDatabase(path);
    auto count = db->OpenRecordset("SELECT Count(*) FROM copies");
    EXPECT_EQ(engine::valueToText(count->Fields().Item(0).Value()), "0");
}

}  // namespace
}  // namespace tavrix::testing
