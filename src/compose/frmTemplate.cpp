/*
 * Builds and runs the templates dialog. It has four frames of check boxes, each frame with its own
 * OK button, plus CANCEL. Each OK reads its frame's boxes through Ticked, passes them to the
 * matching builder in SqlTemplates, and hands the result to PutTemplate. PutTemplate writes the
 * text into the main window's SQL window, places the caret and unloads. ShowTemplates builds a
 * fresh dialog on every call, so every box starts unticked. The constructor must run BuildDesign
 * before ConnectHandlers, because the handlers are attached to the button pointers the design
 * fills in.
 */
#include "compose/frmTemplate.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QPushButton>

#include "compose/SqlTemplates.h"
#include "compose/Ticked.h"
#include "shared/Design.h"
#include "shared/MainWindowParts.h"
#include "shared/TextBox.h"
#include "ui/Platform.h"

namespace tavrix::compose {

namespace {

using shared::BoldSansSerif;
using shared::Place;
using shared::PlainSansSerif;

// The frames' own font, given by name and size; the check boxes inside do not take it.
QFont FrameFont() { return shared::DesignFont(QStringLiteral("MS Sans Serif"), 12, true); }

// Each widget goes through Place, which gives it its object name, font, position and size and
// returns it, so the result can be stored in the member at once.
QGroupBox* makeFrame(QWidget* form, const char* name, const QString& caption, int left, int top,
                     int width, int height) {
    return Place(new QGroupBox(caption, form), name, FrameFont(), left, top, width, height);
}

// A check box keeps the form's font, not its frame's.
QCheckBox* makeCheckBox(QGroupBox* frame, const char* name, const QString& caption, int left,
                        int top, int width, int height = 252) {
    // The font is set explicitly because a child widget would otherwise inherit its frame's font.
    return Place(new QCheckBox(caption, frame), name, PlainSansSerif(), left, top, width, height);
}

QPushButton* makeButton(QWidget* parent, const char* name, const QString& caption, int left,
                        int top, int width = 852, int height = 372) {
    // Buttons default to one common size; only CANCEL passes its own.
    return Place(new QPushButton(caption, parent), name, BoldSansSerif(), left, top, width, height);
}

}  // namespace

// The dialog is parented to the main window, and txtSQL_ keeps a reference to that window's SQL
// text box. The dialog must therefore not outlive the main window.
frmTemplate::frmTemplate(shared::MainWindowParts& form)
    : DialogForm(form.State(), "frmTemplate", QStringLiteral("Tavrix SQL Templates"), 870, 1380,
                 5790, 5880, shared::DialogFrame::FixedWithoutControlBox, &form.Window()),
      txtSQL_(*form.txtSQL) {
    // Creates every widget before any handler is connected.
    BuildDesign();
    ConnectHandlers();
}

void frmTemplate::BuildDesign() {
    fraSelect = makeFrame(this, "fraSelect", QStringLiteral("SELECT"), 480, 300, 2292, 3972);
    chkSelParameters =
        makeCheckBox(fraSelect, "chkSelParameters", QStringLiteral("PARAMETERS"), 360, 480, 1572);
    chkDistinct =
        makeCheckBox(fraSelect, "chkDistinct", QStringLiteral("DISTINCT"), 360, 780, 1632);
    chkSelWhere = makeCheckBox(fraSelect, "chkSelWhere", QStringLiteral("WHERE"), 360, 1080, 972);
    chkSelOrder =
        makeCheckBox(fraSelect, "chkSelOrder", QStringLiteral("ORDER BY"), 360, 1380, 1272);
    chkSelGroup =
        makeCheckBox(fraSelect, "chkSelGroup", QStringLiteral("GROUP BY"), 360, 1680, 1212);
    // HAVING, INNER JOIN and RIGHT JOIN are taller than the 252 default.
    chkSelHaving =
        makeCheckBox(fraSelect, "chkSelHaving", QStringLiteral("HAVING"), 360, 1920, 1032, 312);
    chkInnerJoin =
        makeCheckBox(fraSelect, "chkInnerJoin", QStringLiteral("INNER JOIN"), 360, 2220, 1332, 312);
    chkLeftJoin =
        makeCheckBox(fraSelect, "chkLeftJoin", QStringLiteral("LEFT JOIN"), 360, 2580, 1332);
    chkRightJoin =
        makeCheckBox(fraSelect, "chkRightJoin", QStringLiteral("RIGHT JOIN"), 360, 2880, 1272, 312);
    cmdSelOK = makeButton(fraSelect, "cmdSelOK", QStringLiteral("OK"), 780, 3420);

    fraDelete = makeFrame(this, "fraDelete", QStringLiteral("DELETE"), 3120, 300, 2292, 1632);
    chkDelParameters =
        makeCheckBox(fraDelete, "chkDelParameters", QStringLiteral("PARAMETERS"), 360, 360, 1572);
    chkDelWhere = makeCheckBox(fraDelete, "chkDelWhere", QStringLiteral("WHERE"), 360, 660, 972);
    cmdDelOK = makeButton(fraDelete, "cmdDelOK", QStringLiteral("OK"), 720, 1020);

    fraInsert = makeFrame(this, "fraInsert", QStringLiteral("INSERT"), 3120, 2040, 2292, 1932);
    chkInsParameters =
        makeCheckBox(fraInsert, "chkInsParameters", QStringLiteral("PARAMETERS"), 360, 360, 1572);
    chkInsSelect =
        makeCheckBox(fraInsert, "chkInsSelect", QStringLiteral("SELECT FROM"), 360, 660, 1632);
    chkInsValues =
        makeCheckBox(fraInsert, "chkInsValues", QStringLiteral("VALUES"), 360, 960, 1572);
    cmdInsOK = makeButton(fraInsert, "cmdInsOK", QStringLiteral("OK"), 720, 1320);

    fraUpdate = makeFrame(this, "fraUpdate", QStringLiteral("UPDATE"), 3180, 4080, 2292, 1632);
    chkUpdParameters =
        makeCheckBox(fraUpdate, "chkUpdParameters", QStringLiteral("PARAMETERS"), 360, 360, 1572);
    chkUpdWhere = makeCheckBox(fraUpdate, "chkUpdWhere", QStringLiteral("WHERE"), 360, 660, 972);
    cmdUpdOK = makeButton(fraUpdate, "cmdUpdOK", QStringLiteral("OK"), 720, 1020);

    cmdCancel = makeButton(this, "cmdCancel", QStringLiteral("CANCEL"), 900, 4740, 1512, 552);
}

void frmTemplate::ConnectHandlers() {
    OnClick(cmdSelOK, this, &frmTemplate::cmdSelOK_Click);
    OnClick(cmdUpdOK, this, &frmTemplate::cmdUpdOK_Click);
    OnClick(cmdDelOK, this, &frmTemplate::cmdDelOK_Click);
    OnClick(cmdInsOK, this, &frmTemplate::cmdInsOK_Click);
    OnClick(cmdCancel, this, &frmTemplate::cmdCancel_Click);
}

// ShowTemplates calls this itself before showing the dialog.
void frmTemplate::Form_Load() { CentreOnScreen(); }

void frmTemplate::PutTemplate(const SqlTemplate& sqlTemplate) {
    // The whole text is replaced before the caret is set, so the offset counts from the start of
    // the new template.
    txtSQL_.setText(sqlTemplate.text);
    txtSQL_.setSelStart(sqlTemplate.caret);
    // Closing here means a single OK writes exactly one template.
    Unload();
}

void frmTemplate::cmdCancel_Click() { Unload(); }

void frmTemplate::cmdSelOK_Click() {
    SelectClauses clauses;
    clauses.parameters = Ticked(*chkSelParameters);
    clauses.distinct = Ticked(*chkDistinct);
    clauses.where = Ticked(*chkSelWhere);
    clauses.orderBy = Ticked(*chkSelOrder);
    clauses.groupBy = Ticked(*chkSelGroup);
    // Passed even when GROUP BY is not ticked; SelectTemplate writes HAVING only together with
    // GROUP BY.
    clauses.having = Ticked(*chkSelHaving);
    clauses.innerJoin = Ticked(*chkInnerJoin);
    clauses.leftJoin = Ticked(*chkLeftJoin);
    clauses.rightJoin = Ticked(*chkRightJoin);
    PutTemplate(SelectTemplate(clauses));
}

void frmTemplate::cmdUpdOK_Click() {
    PutTemplate(UpdateTemplate(Ticked(*chkUpdParameters), Ticked(*chkUpdWhere)));
}

void frmTemplate::cmdDelOK_Click() {
    PutTemplate(DeleteTemplate(Ticked(*chkDelParameters), Ticked(*chkDelWhere)));
}

void frmTemplate::cmdInsOK_Click() {
    PutTemplate(
        InsertTemplate(Ticked(*chkInsParameters), Ticked(*chkInsSelect), Ticked(*chkInsValues)));
}

void ShowTemplates(shared::MainWindowParts& form) {
    // When the guard refuses, no dialog is built and the SQL window keeps its text.
    if (!form.OkToReplaceSql()) return;
    frmTemplate dialog(form);
    dialog.Form_Load();
    // Modal, so `dialog` stays alive on this stack frame until the user picks OK or CANCEL.
    form.State().Platform.showModal(dialog);
}

}  // namespace tavrix::compose
