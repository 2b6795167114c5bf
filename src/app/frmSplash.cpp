/*
 * Builds the frameless blue and yellow splash window, then hands the start on to Program.
 * Form_Load records the help file's path in the shared state, fills in the version and centres the
 * window. Enter hides the splash, reads the last database into the state and shows the main
 * window. Cancel, like any other close, ends the program.
 */
#include "app/frmSplash.h"

#include <QCloseEvent>
#include <QDir>
#include <QPushButton>

#include "app/Program.h"
#include "app/Version.h"
#include "shared/Design.h"
#include "shared/PanelLabel.h"
#include "shared/Settings.h"
#include "ui/ScreenPlacement.h"
#include "ui/Twips.h"

namespace tavrix::app {

namespace {

const QString kSplashFont = QStringLiteral("Old English Text MT");

shared::PanelLabel* makeLabel(QWidget* form, const char* name, const QString& caption, int left,
                              int top, int width, int height, const QFont& font) {
    // Yellow text on blue, the same colours as the form's background and the buttons.
    auto* label = new shared::PanelLabel(caption, shared::kBlue, shared::kYellow, form);
    shared::NameControl(*label, name, font);
    label->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    ui::placeTwips(*label, left, top, width, height);
    return label;
}

QPushButton* makeButton(QWidget* form, const char* name, const QString& caption, int left) {
    auto* button = new QPushButton(caption, form);
    shared::NameControl(*button, name, shared::DesignFont(kSplashFont, 19.5));
    // Only the button face and its text are recoloured; every other role keeps the palette the
    // button already had.
    QPalette palette = button->palette();
    palette.setColor(QPalette::Button, ui::colorFromOle(shared::kBlue));
    palette.setColor(QPalette::ButtonText, ui::colorFromOle(shared::kYellow));
    button->setPalette(palette);
    // All buttons share one row at 3480 twips and a size of 2532 by 1092; only the left edge
    // differs.
    ui::placeTwips(*button, left, 3480, 2532, 1092);
    return button;
}

}  // namespace

frmSplash::frmSplash(Program& program)
    : QWidget(nullptr, Qt::SplashScreen | Qt::FramelessWindowHint), program_(program) {
    setObjectName(QStringLiteral("frmSplash"));
    setAutoFillBackground(true);
    QPalette palette = this->palette();
    palette.setColor(QPalette::Window, ui::colorFromOle(shared::kBlue));
    setPalette(palette);
    ui::placeTwips(*this, 870, 1380, 6750, 6210);

    Label1 = makeLabel(this, "Label1", QStringLiteral("Tavrix"), 1320, 300, 4032, 972,
                       shared::DesignFont(kSplashFont, 36, true));
    Label2 = makeLabel(this, "Label2", QStringLiteral("Vb4 / Jet 3.0 "), 2100, 1320, 2592, 492,
                       shared::DesignFont(kSplashFont, 18));
    Label3 = makeLabel(this, "Label3", QStringLiteral("QueryDef Development Tool"), 1620, 1800,
                       3492, 432, shared::DesignFont(kSplashFont, 13.5));
    lblVersion = makeLabel(this, "lblVersion", QStringLiteral("Version"), 1680, 2400, 3492, 432,
                           shared::DesignFont(kSplashFont, 13.5));
    cmdEnter = makeButton(this, "cmdEnter", QStringLiteral("Enter"), 600);
    cmdCancel = makeButton(this, "cmdCancel", QStringLiteral("Cancel"), 3660);

    connect(cmdEnter, &QPushButton::clicked, this, [this] { cmdEnter_Click(); });
    connect(cmdCancel, &QPushButton::clicked, this, [this] { cmdCancel_Click(); });
}

void frmSplash::Form_Load() {
    shared::AppState& state = program_.State();
    state.HelpFile = QDir(state.Folders.Shipped).filePath(shared::kHelpFileName);
    lblVersion->setCaption(QStringLiteral("Version ") + kVersionText);
    ui::centreOnScreen(*this);
}

void frmSplash::cmdEnter_Click() {
    // The splash stays loaded, hidden, until the program ends.
    hide();
    shared::AppState& state = program_.State();
    // If RunOrEnd returns false, the main window is not shown and the splash stays hidden.
    if (!program_.RunOrEnd([&] { state.LastDB = shared::ReadLastDB(state); })) return;
    program_.ShowMain();
}

// Cancel goes through closeEvent, so it ends the program exactly as closing the window does.
void frmSplash::cmdCancel_Click() { close(); }

void frmSplash::closeEvent(QCloseEvent* event) {
    event->accept();
    program_.End();
}

}  // namespace tavrix::app
