// The message panel's hover hints and the main window's HELP button.

#include <QCheckBox>
#include <QCoreApplication>
#include <QMouseEvent>
#include <QPushButton>

#include "app/FrameFixture.h"
#include "shared/PanelLabel.h"
#include "shared/TextBox.h"
#include "ui/Grid.h"

namespace tavrix::testing {
namespace {

class HoverHintsTest : public FrameFixture {
  protected:
    void SetUp() override {
        FrameFixture::SetUp();
        form.Form_Load();
        form.pnlMsg->setCaption("Welcome to Tavrix.");
    }
    // The mouse moves over widget, as the window system reports it.
    static void moveOver(QWidget* widget) {
        QMouseEvent move(QEvent::MouseMove, QPointF(3, 3), widget->mapToGlobal(QPointF(3, 3)),
                         Qt::NoButton, Qt::NoButton, Qt::NoModifier);
        QCoreApplication::sendEvent(widget, &move);
    }
    QString panel() const { return form.pnlMsg->Caption(); }

    app::frmMain form{program};
};

TEST_F(HoverHintsTest, EachHintedControlShowsItsHintExactly) {
    const struct {
        QWidget* control;
        const char* hint;
    } hints[] = {
        {form.chkColumnComma, "Paste trailing comma after column name."},
        {form.cmdOptions, "Select colors and font for SQL window."},
        {form.chkTableComma, "Paste trailing comma after table name."},
        {form.chkTblPrefix, "Paste table name as a prefix to column name."},
        {form.cmdSelDB, "Select Jet database to load into tavrix."},
        {form.cmdAdd, "Add new querydef to the Jet database."},
        {form.cmdChg, "Replace selected QueryDef with the current contents of the SQL window."},
        {form.cmdClearSql, "Initialize SQL Window."},
        {form.cmdDel, "Delete selected QueryDef from Jet database."},
        {form.cmdExecute, "Run SQL statement in the current SQL window."},
        {form.cmdExit, "Shut down Tavrix."},
        {form.cmdHelp, "Start Tavrix on-line help."},
        {form.cmdMaxSql, "Expand/contract size of current SQL window."},
        {form.cmdPasteCol,
         "Paste selected column name into SQL window. SHORTCUT: Double-click column name."},
        {form.cmdPasteTbl,
         "Paste selected table name into SQL window. SHORTCUT: Double-click table name."},
        {form.cmdPrint,
         "Print current SQL statement, QueryDef list,  Column name list, or Table name list."},
        {form.cmdRefresh, "Reload Table and Column grids. Recommended after running action query."},
        {form.cmdTemplate,
         "Choose SELECT, UPDATE, DELETE, or INSERT template. Recommended when starting new query."},
    };
    for (const auto& h : hints) {
        h.control->setEnabled(true);
        moveOver(h.control);
        EXPECT_EQ(panel(), h.hint) << h.control->objectName().toStdString();
        EXPECT_EQ(program.State().LastMsgHwnd, h.control);
        EXPECT_TRUE(h.control->hasMouseTracking()) << h.control->objectName().toStdString();
    }
}

TEST_F(HoverHintsTest, TheWelcomeStaysUntilTheMouseReachesAHintedControl) {
    for (QWidget* other : std::initializer_list<QWidget*>{
             &form, form.grdQDefs, form.txtSQL, form.grdTables, form.grdColumns, form.lblDB}) {
        moveOver(other);
        EXPECT_EQ(panel(), "Welcome to Tavrix.") << other->objectName().toStdString();
    }
    moveOver(form.cmdExit);
    EXPECT_EQ(panel(), "Shut down Tavrix.");
}

TEST_F(HoverHintsTest, ThePanelIsRewrittenOnlyWhenTheMouseReachesAnotherHintedControl) {
    form.cmdPasteCol->setEnabled(true);
    form.cmdPasteTbl->setEnabled(true);
    moveOver(form.cmdPasteCol);
    // A text put into the panel meanwhile shows whether the hint is written again.
    form.pnlMsg->setCaption("kept");
    moveOver(form.cmdPasteCol);
    moveOver(&form);
    moveOver(form.cmdPasteCol);
    EXPECT_EQ(panel(), "kept");

    moveOver(form.cmdPasteTbl);
    moveOver(form.cmdPasteCol);
    EXPECT_TRUE(panel().startsWith("Paste selected column name"));
}

TEST_F(HoverHintsTest, ALongHintUnderALargerFontWrapsOntoTheSecondLine) {
    moveOver(form.cmdTemplate);
    const int room = form.pnlMsg->contentsRect().width();
    // The smallest larger font under which the longest hint no longer fits on one line.
    while (QFontMetrics(form.pnlMsg->font()).horizontalAdvance(panel()) <= room)
        form.pnlMsg->setFontSize(form.pnlMsg->FontSize() + 0.75f);
    const QFontMetrics metrics(form.pnlMsg->font());
    // Everything of the hint is within the panel's width, on two lines.
    EXPECT_LE(form.pnlMsg->minimumSizeHint().width(), form.pnlMsg->width());
    EXPECT_LT(form.pnlMsg->heightForWidth(form.pnlMsg->width()), 3 * metrics.lineSpacing());
}

TEST_F(HoverHintsTest, ADisabledButtonShowsNoHint) {
    ASSERT_FALSE(form.cmdExecute->isEnabled());
    moveOver(form.cmdExecute);
    EXPECT_EQ(panel(), "Welcome to Tavrix.");
    EXPECT_EQ(program.State().LastMsgHwnd, nullptr);
}

TEST_F(HoverHintsTest, HelpOpensTheContentsPage) {
    program.Start();  // sets the application's help file
    platform.expectHelp();
    form.cmdHelp->click();

    ASSERT_EQ(platform.calls().size(), 1u);
    const auto& request = std::get<ui::HelpRequest>(platform.calls()[0].request);
    EXPECT_EQ(request.helpFile, programDir() + "/tavrix.hlp");
    EXPECT_FALSE(request.topic.has_value());
}

}  // namespace
}  // namespace tavrix::testing
