// The main window's design: every control at its place and size in twips, with its caption,
// font, colours and starting state.

#include <QCheckBox>
#include <QPushButton>

#include "app/SqlHighlighter.h"
#include "app/frmMain.h"
#include "shared/Design.h"
#include "shared/PanelLabel.h"
#include "shared/TextBox.h"
#include "ui/Grid.h"
#include "ui/MeasureLabel.h"
#include "ui/Twips.h"

namespace tavrix::app {

namespace {

// The font shared by the form, the grids, the check boxes, the buttons, the message panel and the
// hidden measuring label.
const QString kSansSerif = QStringLiteral("MS Sans Serif");

QFont ControlFont() { return shared::DesignFont(kSansSerif, 8.25, true); }

// Names the control and sets its font, then places it in twips (left, top, width, height). It
// returns the same pointer, so a control can be built and placed in one expression.
template <class Control>
Control* place(Control* control, const char* name, const QFont& font, int left, int top, int width,
               int height) {
    shared::NameControl(*control, name, font);
    ui::placeTwips(*control, left, top, width, height);
    return control;
}

// A blue caption on the form's back colour.
shared::PanelLabel* makeCaption(QWidget* form, const char* name, const QString& caption, int left,
                                int top, int width, int height) {
    auto* label =
        place(new shared::PanelLabel(caption, shared::kSystemButtonFace, shared::kBlue, form), name,
              shared::DesignFont(QStringLiteral("Fixedsys"), 9), left, top, width, height);
    label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    return label;
}

ui::Grid* makeGrid(QWidget* form, const char* name, int cols, int left, int top, int width,
                   int height) {
    auto* grid = place(new ui::Grid(form), name, ControlFont(), left, top, width, height);
    // Every grid starts with two rows and with its first row and first column fixed; callers
    // choose only the number of columns.
    grid->setCols(cols);
    grid->setRows(2);
    grid->setFixedRows(1);
    grid->setFixedCols(1);
    return grid;
}

QCheckBox* makeCheckBox(QWidget* form, const char* name, const QString& caption, int left, int top,
                        int width) {
    // All check boxes share a design height of 192 twips.
    return place(new QCheckBox(caption, form), name, ControlFont(), left, top, width, 192);
}

// The defaults, 1032 by 372 twips, are the usual button size. Options, Template and Refresh pass
// 1095 by 375. RUN is 2115 by 795, tall enough to cover both the 5040 and the 5460 rows.
QPushButton* makeButton(QWidget* form, const char* name, const QString& caption, int left, int top,
                        int width = 1032, int height = 372, bool enabled = true) {
    auto* button =
        place(new QPushButton(caption, form), name, ControlFont(), left, top, width, height);
    button->setEnabled(enabled);
    return button;
}

// The same as makeButton, except that the button starts disabled.
QPushButton* makeDisabledButton(QWidget* form, const char* name, const QString& caption, int left,
                                int top, int width = 1032, int height = 372) {
    return makeButton(form, name, caption, left, top, width, height, false);
}

}  // namespace

void frmMain::BuildDesign() {
    setObjectName(QStringLiteral("frmMain"));
    setFont(ControlFont());
    // The design's size, taken as the working area inside the window's frame.
    ui::placeTwips(*this, 120, 330, 9285, 6405);

    // lblDB starts empty. Form_Activate treats an empty caption as the first start and runs Sel.
    // DB.
    lblDB = makeCaption(this, "lblDB", QString(), 60, 60, 6315, 255);
    grdQDefs = makeGrid(this, "grdQDefs", 8, 60, 420, 6495, 1455);
    txtSQL =
        place(new shared::TextBox(this), "txtSQL",
              shared::DesignFont(QStringLiteral("MS Serif"), 6.75, true), 60, 1980, 6492, 2532);
    // Form_Load removes this placeholder again.
    txtSQL->setText(QStringLiteral("Text1\n"));
    new SqlHighlighter(*txtSQL);  // owned by the window's document
    Label2 = makeCaption(this, "Label2", QStringLiteral("Tables ..."), 6780, 60, 1395, 255);
    chkTableComma =
        makeCheckBox(this, "chkTableComma", QStringLiteral("Paste Comma"), 6780, 360, 1452);
    grdTables = makeGrid(this, "grdTables", 5, 6780, 600, 2412, 1692);
    Label3 = makeCaption(this, "Label3", QStringLiteral("Columns ..."), 6780, 2400, 1512, 252);
    chkColumnComma =
        makeCheckBox(this, "chkColumnComma", QStringLiteral("Paste Comma"), 6780, 2700, 1452);
    chkTblPrefix =
        makeCheckBox(this, "chkTblPrefix", QStringLiteral("Paste Table Prefix"), 6780, 2940, 1692);
    grdColumns = makeGrid(this, "grdColumns", 2, 6780, 3180, 2412, 2652);

    // The buttons sit in three rows, with tops at 4620, 5040 and 5460, 420 twips apart. The left
    // edges run from 60 to 3300 in steps of 1080, which leaves 48 twips between 1032-wide buttons,
    // and then come 4380 and 5520.
    cmdSelDB = makeButton(this, "cmdSelDB", QStringLiteral("Sel. DB ..."), 60, 4620);
    cmdAdd = makeDisabledButton(this, "cmdAdd", QStringLiteral("ADD ..."), 1140, 4620);
    cmdChg = makeDisabledButton(this, "cmdChg", QStringLiteral("CHG ..."), 2220, 4620);
    cmdDel = makeDisabledButton(this, "cmdDel", QStringLiteral("DEL ..."), 3300, 4620);
    cmdOptions =
        makeButton(this, "cmdOptions", QStringLiteral("Options ..."), 4380, 4620, 1095, 375);
    cmdPrint = makeDisabledButton(this, "cmdPrint", QStringLiteral("PRINT ..."), 5520, 4620);
    // ToggleSqlWindowSize reads this caption to tell the window's size. "MAX SQL" matches neither
    // of the captions it sets, so the first click enlarges.
    cmdMaxSql = makeButton(this, "cmdMaxSql", QStringLiteral("MAX SQL"), 60, 5040);
    cmdPasteTbl = makeDisabledButton(this, "cmdPasteTbl", QStringLiteral("Paste Tbl"), 1140, 5040);
    cmdExecute =
        makeDisabledButton(this, "cmdExecute", QStringLiteral("RUN"), 2220, 5040, 2115, 795);
    cmdTemplate =
        makeButton(this, "cmdTemplate", QStringLiteral("Template..."), 4380, 5040, 1095, 375);
    cmdHelp = makeButton(this, "cmdHelp", QStringLiteral("HELP"), 5520, 5040);
    cmdClearSql = makeButton(this, "cmdClearSql", QStringLiteral("Clear SQL"), 60, 5460);
    cmdPasteCol = makeDisabledButton(this, "cmdPasteCol", QStringLiteral("Paste Col"), 1140, 5460);
    cmdRefresh = makeButton(this, "cmdRefresh", QStringLiteral("Refresh"), 4380, 5460, 1095, 375);
    cmdExit = makeButton(this, "cmdExit", QStringLiteral("EXIT"), 5520, 5460);

    // The message panel runs the form's width below the last row of buttons, in blue text on
    // yellow.
    pnlMsg = place(
        new shared::PanelLabel(QStringLiteral("Columns ..."), shared::kYellow, shared::kBlue, this),
        "pnlMsg", ControlFont(), 60, 5880, 9195, 495);
    pnlMsg->setFrameShape(QFrame::Box);
    pnlMsg->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    // A hint wider than the panel, as under a larger font, goes on onto the second line rather
    // than being cut at both ends.
    pnlMsg->setWordWrap(true);

    // Made with the control font and hidden at once, so it never appears on the form.
    lblSize = place(new ui::MeasureLabel(this), "lblSize", ControlFont(), 2760, 60, 60, 192);
    lblSize->hide();
}

}  // namespace tavrix::app
