/*
 * Applies each main-window display area's stored colours and font once. For every area, the design
 * font and colours are captured before the record is applied. A refusal of a property value
 * restores them and shows a warning, and the next area is then tried. Any other UiError propagates
 * and stops the sequence.
 */
#include "options/VideoOptions.h"

#include "shared/DisplayOption.h"
#include "shared/MainWindowParts.h"
#include "shared/PanelLabel.h"
#include "shared/TextBox.h"
#include "ui/BoundaryReporter.h"
#include "ui/Grid.h"
#include "ui/Platform.h"

namespace tavrix::options {

namespace {

// Puts an explanation naming the area ahead of the standard failure text and lowers the icon to a
// warning.
void ReportRefusedRecord(ui::Platform& platform, const char* key, const ui::UiError& refused) {
    ui::MessageBoxRequest report =
        ui::uncaughtFailureMessage({refused.number(), QString::fromStdString(refused.description()),
                                    QString::fromStdString(refused.source())});
    report.text = QStringLiteral(
                      "The display options stored for the area \"%1\" could not be applied, so "
                      "it keeps its design colours and font. Choose them again through the "
                      "Options ... button.\n\n")
                      .arg(QLatin1String(key)) +
                  report.text;
    report.icon = ui::MsgIcon::Warning;
    platform.messageBox(report);
}

template <class Obj>
void ApplyArea(shared::MainWindowParts& form, const char* key, Obj& obj) {
    // Captured before SetVideoOption, because a refusal can come after some properties were
    // already set.
    const QFont designFont = obj.font();
    const ui::OleColor designBack = obj.BackColor();
    const ui::OleColor designFore = obj.ForeColor();
    try {
        form.SetVideoOption(QString::fromLatin1(key), obj);
    } catch (const ui::UiError& refused) {
        // Only a refused property value is absorbed here; database or other failures still reach
        // the caller.
        if (refused.number() != ui::kErrInvalidPropertyValue) throw;
        // The values assigned before the refused one go too: the area is skipped whole.
        obj.setBackColor(designBack);
        obj.setForeColor(designFore);
        obj.setFont(designFont);
        ReportRefusedRecord(form.State().Platform, key, refused);
    }
}

}  // namespace

// If an area fails with an error other than a refused value, the areas after it are not applied.
void SetVideoOptions(shared::MainWindowParts& form) {
    ApplyArea(form, shared::kSqlWindowKey, *form.txtSQL);
    ApplyArea(form, shared::kHelpWindowKey, *form.pnlMsg);
    ApplyArea(form, shared::kQdGridKey, *form.grdQDefs);
    ApplyArea(form, shared::kTblGridKey, *form.grdTables);
    ApplyArea(form, shared::kColGridKey, *form.grdColumns);
}

}  // namespace tavrix::options
