// The tavrix program: the splash window on Qt, with the settings database, help file and demo
// database taken from the executable's own directory.

#include <QApplication>
#include <clocale>

#include "app/Design.h"
#include "app/Program.h"
#include "engine/Engine.h"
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

    tavrix::app::PreferDesignFontSubstitutes();

    tavrix::engine::DBEngine dbEngine;
    tavrix::ui::QtPlatform platform;
    tavrix::app::Program program(QApplication::applicationDirPath(), dbEngine, platform,
                                 [] { QCoreApplication::quit(); });
    program.Start();
    return QApplication::exec();
}
