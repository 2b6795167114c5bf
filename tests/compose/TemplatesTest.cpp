// The templates dialog: every combination of clauses that changes a template's text or caret,
// the text as the SQL window shows it (CR LF line ends, trailing spaces) and its caret, CANCEL,
// and the unsaved-SQL guard in front of the dialog.

#include <QCheckBox>
#include <QGroupBox>
#include <QPushButton>

#include "catalogue/CatalogueFixture.h"
#include "compose/frmTemplate.h"
#include "shared/TextBox.h"

namespace tavrix::testing {
namespace {

using ui::MsgAnswer;

class TemplatesTest : public CatalogueFixture {
  protected:
    // Clicks Template... and, in the dialog, ticks the boxes named and clicks the button named.
    void useDialog(const std::vector<const char*>& ticked, const char* button) {
        platform.expectModal([&](QWidget& dialog) {
            for (const char* box : ticked) control<QCheckBox>(dialog, box).setChecked(true);
            control<QPushButton>(dialog, button).click();
        });
        form.cmdTemplate->click();
    }
    template <class Control>
    static Control& control(QWidget& form, const char* name) {
        auto* found = form.findChild<Control*>(QString::fromLatin1(name));
        if (!found) throw std::logic_error(std::string("no control ") + name);
        return *found;
    }
    // The text and the caret (after a bar) as the user sees them.
    QString shown() {
        const shared::TextBox& box = *form.txtSQL;
        EXPECT_EQ(box.SelLength(), 0);
        return box.Text().insert(box.SelStart(), QLatin1Char('|'));
    }
    // Text the guard lets go without a question.
    void loadedText(const QString& text) {
        form.txtSQL->setText(text);
        program.State().LoadedSql = form.txtSQL->Text();
    }
};

struct TemplateCase {
    const char* name;
    std::vector<const char*> ticked;
    const char* button;
    const char* expected;  // '|' marks the caret
};

class TemplateCases : public TemplatesTest, public ::testing::WithParamInterface<TemplateCase> {};

TEST_P(TemplateCases, ReplaceTheWholeTextAndPlaceTheCaret) {
    const TemplateCase& c = GetParam();
    loadedText(QStringLiteral("SELECT old FROM t"));
    useDialog(c.ticked, c.button);

    EXPECT_EQ(shown(), c.expected);
    EXPECT_EQ(program.State().LoadedSql, "SELECT old FROM t");
    EXPECT_TRUE(platform.scriptDone());
}

INSTANTIATE_TEST_SUITE_P(
    Cases, TemplateCases,
    ::testing::Values(
        TemplateCase{"Select", {}, "cmdSelOK", "SELECT |\r\nFROM \r\n"},
        TemplateCase{
            "SelectDistinct", {"chkDistinct"}, "cmdSelOK", "SELECT DISTINCT |\r\nFROM \r\n"},
        TemplateCase{"SelectParametersBeforeDistinct",
                     {"chkSelParameters", "chkDistinct"},
                     "cmdSelOK",
                     "PARAMETERS | ;\r\nSELECT DISTINCT \r\nFROM \r\n"},
        TemplateCase{"SelectWhere", {"chkSelWhere"}, "cmdSelOK", "SELECT |\r\nFROM \r\nWHERE \r\n"},
        TemplateCase{
            "SelectOrderBy", {"chkSelOrder"}, "cmdSelOK", "SELECT |\r\nFROM \r\nORDER BY \r\n"},
        TemplateCase{"SelectGroupByHaving",
                     {"chkSelGroup", "chkSelHaving"},
                     "cmdSelOK",
                     "SELECT |\r\nFROM \r\nGROUP BY \r\nHAVING \r\n"},
        TemplateCase{
            "SelectHavingWithoutGroupBy", {"chkSelHaving"}, "cmdSelOK", "SELECT |\r\nFROM \r\n"},
        TemplateCase{"SelectInnerJoin",
                     {"chkInnerJoin"},
                     "cmdSelOK",
                     "SELECT |\r\nFROM  INNER JOIN \r\nON \r\n"},
        TemplateCase{"SelectLeftJoin",
                     {"chkLeftJoin"},
                     "cmdSelOK",
                     "SELECT |\r\nFROM  LEFT JOIN \r\nON \r\n"},
        TemplateCase{"SelectRightJoin",
                     {"chkRightJoin"},
                     "cmdSelOK",
                     "SELECT |\r\nFROM  RIGHT JOIN \r\nON \r\n"},
        TemplateCase{"SelectEverything",
                     {"chkSelParameters", "chkDistinct", "chkSelWhere", "chkSelOrder",
                      "chkSelGroup", "chkSelHaving", "chkInnerJoin", "chkLeftJoin", "chkRightJoin"},
                     "cmdSelOK",
                     "PARAMETERS | ;\r\nSELECT DISTINCT \r\nFROM  INNER JOIN \r\nON  LEFT JOIN "
                     "\r\nON  RIGHT JOIN \r\nON \r\nWHERE \r\nORDER BY \r\nGROUP BY \r\nHAVING "
                     "\r\n"},
        TemplateCase{"Update", {}, "cmdUpdOK", "UPDATE |\r\nSET \r\n"},
        TemplateCase{"UpdateWhere", {"chkUpdWhere"}, "cmdUpdOK", "UPDATE |\r\nSET \r\nWHERE \r\n"},
        TemplateCase{"UpdateParameters",
                     {"chkUpdParameters"},
                     "cmdUpdOK",
                     "PARAMETERS | ;\r\nUPDATE \r\nSET \r\n"},
        TemplateCase{"Delete", {}, "cmdDelOK", "DELETE \r\nFROM |\r\n"},
        TemplateCase{"DeleteWhere", {"chkDelWhere"}, "cmdDelOK", "DELETE \r\nFROM |\r\nWHERE \r\n"},
        TemplateCase{"DeleteParameters",
                     {"chkDelParameters"},
                     "cmdDelOK",
                     "PARAMETERS | ;\r\nDELETE \r\nFROM \r\n"},
        TemplateCase{"Insert", {}, "cmdInsOK", "INSERT INTO | ( )\r\n"},
        TemplateCase{"InsertSelectFrom",
                     {"chkInsSelect"},
                     "cmdInsOK",
                     "INSERT INTO | ( )\r\nSELECT \r\nFROM \r\n"},
        TemplateCase{
            "InsertValues", {"chkInsValues"}, "cmdInsOK", "INSERT INTO | ( )\r\nVALUES ( )\r\n"},
        TemplateCase{"InsertSelectFromAndValues",
                     {"chkInsSelect", "chkInsValues"},
                     "cmdInsOK",
                     "INSERT INTO | ( )\r\nSELECT \r\nFROM \r\nVALUES ( )\r\n"},
        TemplateCase{"InsertParameters",
                     {"chkInsParameters"},
                     "cmdInsOK",
                     "PARAMETERS | ;\r\nINSERT INTO  ( )\r\n"},
        // Each OK reads only its own frame.
        TemplateCase{"OtherFramesBoxesAreIgnored",
                     {"chkSelParameters", "chkSelWhere", "chkUpdWhere", "chkInsValues"},
                     "cmdDelOK",
                     "DELETE \r\nFROM |\r\n"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(TemplatesTest, CancelLeavesTextAndCaretAndTheNextOpeningStartsUnticked) {
    loadedText(QStringLiteral("SELECT a\r\nFROM t"));
    form.txtSQL->setSelStart(8);
    useDialog({"chkDistinct", "chkDelWhere"}, "cmdCancel");
    EXPECT_EQ(shown(), "SELECT a|\r\nFROM t");

    platform.expectModal([](QWidget& dialog) {
        auto& templates = dynamic_cast<compose::frmTemplate&>(dialog);
        EXPECT_EQ(templates.windowTitle(), "Tavrix SQL Templates");
        for (QCheckBox* box : templates.findChildren<QCheckBox*>())
            EXPECT_FALSE(box->isChecked()) << box->objectName().toStdString();
        templates.cmdCancel->click();
    });
    form.cmdTemplate->click();
}

TEST_F(TemplatesTest, TheGuardComesFirstAndAChanceToSaveShowsNoDialog) {
    loadedText(QStringLiteral("SELECT a FROM t"));
    form.txtSQL->setText(QStringLiteral("SELECT b FROM t"));
    platform.expectMessageBox(MsgAnswer::Yes);
    form.cmdTemplate->click();
    EXPECT_EQ(form.txtSQL->Text(), "SELECT b FROM t");

    platform.expectMessageBox(MsgAnswer::No);
    useDialog({}, "cmdUpdOK");
    EXPECT_EQ(shown(), "UPDATE |\r\nSET \r\n");
    EXPECT_TRUE(platform.scriptDone());
}

}  // namespace
}  // namespace tavrix::testing
