// The tavrix program: the splash window on Qt. The settings database, help file and demo
// database are found through DataFolders: beside the executable in a build tree, in
// ../share/tavrix and the user's data folder once installed.
//
//   tavrix                 starts the program
//   tavrix --check-start   starts it, opens the last database and quits (StartCheck.h)

#include <QApplication>
#include <clocale>

#include "app/Program.h"
#include "app/StartCheck.h"
#include "engine/api/Engine.h"
#include "shared/DataFolders.h"
#include "shared/Design.h"
#include "ui/QtPlatform.h"

int main(int argc, char* argv[]) {
    QApplication application(argc, argv);
    // Qt sets the C library to the system's locale; the engine reads and writes numbers in
    // SQL with the C functions, which must keep "." as the decimal point. The windows format
    // for the user's locale through QLocale, which this does not touch.
    std::setlocale(LC_NUMERIC, "C");
    // The program ends itself (EXIT, the control box, Cancel, a broken settings database);
    // the splash window stays loaded, hidden, after Enter.
    QApplication::setQuitOnLastWindowClosed(false);

    tavrix::shared::PreferDesignFontSubstitutes();

    using namespace tavrix::app;
    using namespace tavrix::shared;
    const DataFolders folders =
        ChooseDataFolders(QApplication::applicationDirPath(), DataEnvironment::OfProcess());
    tavrix::engine::DBEngine dbEngine;
    if (QApplication::arguments().contains(QStringLiteral("--check-start"))) {
        StartCheckPlatform platform;
        Program program(folders, dbEngine, platform, [] {});
        return RunStartCheck(program, platform);
    }
    tavrix::ui::QtPlatform platform;
    Program program(folders, dbEngine, platform, [] { QCoreApplication::quit(); });
    program.Start();
    return QApplication::exec();
}
