#pragma once
// frmOptions: the Display Options dialog. The user picks one of the five display areas of the
// main window, sees its stored colours and font on a sample text, changes them through the
// colour and font dialogs and saves them: SAVE writes the area's record and applies it to the
// main window's object at once, refilling a grid so its column widths fit the new font. An
// area without a record gets one, made from the object's current colours and font, the moment
// the dialog shows it.

#include <QGroupBox>
#include <QLabel>
#include <QRadioButton>
#include <array>
#include <functional>
#include <utility>

#include "options/OptionRecord.h"
#include "shared/DialogForm.h"
#include "shared/DisplayOption.h"
#include "shared/Settings.h"

namespace tavrix::shared {
class MainWindowParts;
class TextBox;
}  // namespace tavrix::shared

namespace tavrix::options {

// The five display areas, in the order of the dialog's options.
enum class Area { SqlWindow, HelpWindow, QdGrid, TablesGrid, ColumnsGrid };

class frmOptions : public shared::DialogForm {
    Q_OBJECT
  public:
    explicit frmOptions(shared::MainWindowParts& main);

    QLabel* Label1;
    shared::TextBox* txtSample;
    QPushButton* cmdBackColor;
    QPushButton* cmdForeColor;
    QPushButton* cmdFont;
    QGroupBox* Frame1;
    QRadioButton* optSqlWindow;
    QRadioButton* optHelpWindow;
    QRadioButton* optQdGrid;
    QRadioButton* optTablesGrid;
    QRadioButton* optColumnsGrid;
    QPushButton* cmdSave;
    QPushButton* cmdHelp;
    QPushButton* cmdCancel;

    void Form_Load();

    // Shows the record of area sKey on the sample, first creating it from obj (the main
    // window's object for the area) when there is none. obj itself is never changed. A failure
    // goes to the caller.
    template <class Obj>
    bool GetOptions(const QString& sKey, const Obj& obj) {
        ShowRecord(sKey, [&obj] { return DisplayOptionOf(obj); });
        return true;
    }
    // Stores the sample's colours and font as the record of area sKey, then applies them to
    // obj. A failure goes to the caller; a failed update applies nothing.
    template <class Obj>
    bool PutOptions(const QString& sKey, Obj& obj) {
        shared::ApplyDisplayOption(obj, StoreSample(sKey));
        return true;
    }

  private:
    void BuildDesign();
    void ConnectHandlers();
    // The options in the order SAVE tests them, each with its area.
    std::array<std::pair<QRadioButton*, Area>, 5> AreaOptions() const;
    void ShowRecord(const QString& sKey, const std::function<store::DisplayOptionRecord()>& made);
    store::DisplayOptionRecord StoreSample(const QString& sKey);

    void cmdBackColor_Click();
    void cmdForeColor_Click();
    void cmdFont_Click();
    void cmdSave_Click();
    void cmdHelp_Click();
    void cmdCancel_Click();

    shared::MainWindowParts& main_;
};

// The Options ... command: shows the dialog modally and returns once it is closed.
void ShowOptionsDialog(shared::MainWindowParts& main);

}  // namespace tavrix::options
