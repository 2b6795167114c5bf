// The tavrix program: the splash window on Qt, with the settings database, help file and demo
// database taken from the executable's own directory.

#include <QApplication>

#include "app/Design.h"
#include "app/Program.h"
#include "engine/Engine.h"
#include "ui/QtPlatform.h"

int main(int argc, char* argv[]) {
    QApplication application(argc, argv);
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
