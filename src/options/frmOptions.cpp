/*
 * Implements the Display Options dialog. Choosing one of the five radio options loads that area's
 * record onto the sample text, creating the record from the main window's object if needed. The
 * colour and font buttons edit only the sample. SAVE writes the sample back as the checked area's
 * record, applies it to the main window's object and refills that area's grid. ShowOptionsDialog
 * runs Form_Load before showing the dialog modally, so the SQL area's record is already on the
 * sample when it appears.
 */
#include "options/frmOptions.h"

#include "catalogue/QueryDefGrid.h"
#include "catalogue/TableGrids.h"
#include "shared/Design.h"
#include "shared/MainWindowParts.h"
#include "shared/PanelLabel.h"
#include "shared/TextBox.h"
#include "ui/Grid.h"
#include "ui/Platform.h"

namespace tavrix::options {

namespace {

constexpr int kHelpContext = 20;

// Calls use(key, object) with the area's key and the main window's object for it.
template <class Use>
void WithArea(shared::MainWindowParts& main, Area area, Use use) {
    // Maps each area to its settings key and object, so GetOptions and PutOptions are called with
    // matching pairs.
    switch (area) {
        case Area::SqlWindow:
            return use(shared::kSqlWindowKey, *main.txtSQL);
        case Area::HelpWindow:
            return use(shared::kHelpWindowKey, *main.pnlMsg);
        case Area::QdGrid:
            return use(shared::kQdGridKey, *main.grdQDefs);
        case Area::TablesGrid:
            return use(shared::kTblGridKey, *main.grdTables);
        case Area::ColumnsGrid:
            return use(shared::kColGridKey, *main.grdColumns);
    }
}

// A saved grid is filled again, so that its column widths fit its texts in the new font. The
// QueryDef grid's load skips its own failing steps, so with no database open it still writes
// its headings in the new font. The table and column loads give up on a database they cannot
// open; with none open they are not run and their grids keep the cells they have.
void RefillGrid(shared::MainWindowParts& main, Area area) {
    shared::AppState& state = main.State();
    // Whether a database is open is judged only from the caption of the database label, ignoring
    // surrounding spaces.
    const bool databaseOpen = !main.lblDB->Caption().trimmed().isEmpty();
    switch (area) {
        case Area::QdGrid:
            catalogue::LoadQueryDefGrid(state, *main.lblDB, *main.grdQDefs, *main.lblSize);
            break;
        case Area::TablesGrid:
            if (!databaseOpen) break;
            catalogue::LoadTableGrid(state, *main.lblDB, *main.grdTables, *main.lblSize);
            break;
        case Area::ColumnsGrid:
            if (!databaseOpen) break;
            catalogue::LoadColumnGrid(state, *main.lblDB, *main.grdTables, *main.grdColumns,
                                      *main.lblSize);
            break;
        case Area::SqlWindow:
        case Area::HelpWindow:
            break;
    }
}

// The colour dialog starts on the sample's colour; nothing when the user cancels.
std::optional<ui::OleColor> AskColor(shared::AppState& state, ui::OleColor initial) {
    // With CancelMode::AsResult, a cancel comes back as an empty optional rather than an
    // exception.
    return state.Platform.chooseColor(ui::ColorRequest{initial}, ui::CancelMode::AsResult);
}

}  // namespace

frmOptions::frmOptions(shared::MainWindowParts& main)
    : DialogForm(main.State(), "frmOptions", QStringLiteral("Display Options"), 1440, 1365, 7860,
                 3180),
      main_(main) {
    BuildDesign();
    ConnectHandlers();
}

void frmOptions::BuildDesign() {
    using shared::BoldSansSerif;
    using shared::Place;
    using shared::PlainSansSerif;
    Label1 = Place(new QLabel(QStringLiteral("Sample ..."), this), "Label1", BoldSansSerif(), 2220,
                   120, 1575, 255);
    txtSample =
        Place(new shared::TextBox(this), "txtSample", PlainSansSerif(), 2160, 540, 3375, 1695);
    txtSample->setText(QStringLiteral("Text1"));
    // Every button gets the bold font and is parented to the dialog.
    auto button = [this](const char* name, const QString& caption, int left, int top, int width,
                         int height) {
        return Place(new QPushButton(caption, this), name, BoldSansSerif(), left, top, width,
                     height);
    };
    cmdBackColor = button("cmdBackColor", QStringLiteral("BackColor ..."), 540, 540, 1455, 495);
    cmdForeColor = button("cmdForeColor", QStringLiteral("ForeColor ..."), 540, 1140, 1455, 495);
    cmdFont = button("cmdFont", QStringLiteral("Font ..."), 540, 1740, 1455, 495);

    Frame1 = Place(new QGroupBox(QStringLiteral("Apply To:"), this), "Frame1", BoldSansSerif(),
                   5700, 420, 1995, 2415);
    // The options are parented to Frame1, so Qt makes them one auto-exclusive group and at most
    // one is checked.
    auto option = [this](const char* name, const QString& caption, int top) {
        return Place(new QRadioButton(caption, Frame1), name, PlainSansSerif(), 240, top, 1455,
                     375);
    };
    optSqlWindow = option("optSqlWindow", QStringLiteral("SQL Window"), 360);
    optHelpWindow = option("optHelpWindow", QStringLiteral("Help Window"), 720);
    optQdGrid = option("optQdGrid", QStringLiteral("QueryDef Grid"), 1080);
    optTablesGrid = option("optTablesGrid", QStringLiteral("Tables Grid"), 1440);
    optColumnsGrid = option("optColumnsGrid", QStringLiteral("Columns Grid"), 1800);

    cmdSave = button("cmdSave", QStringLiteral("SAVE"), 2400, 2400, 912, 432);
    cmdHelp = button("cmdHelp", QStringLiteral("HELP"), 3420, 2400, 912, 432);
    cmdCancel = button("cmdCancel", QStringLiteral("EXIT"), 4440, 2400, 972, 432);
}

std::array<std::pair<QRadioButton*, Area>, 5> frmOptions::AreaOptions() const {
    return {{{optSqlWindow, Area::SqlWindow},
             {optHelpWindow, Area::HelpWindow},
             {optQdGrid, Area::QdGrid},
             {optTablesGrid, Area::TablesGrid},
             {optColumnsGrid, Area::ColumnsGrid}}};
}

void frmOptions::ConnectHandlers() {
    OnClick(cmdBackColor, this, &frmOptions::cmdBackColor_Click);
    OnClick(cmdForeColor, this, &frmOptions::cmdForeColor_Click);
    OnClick(cmdFont, this, &frmOptions::cmdFont_Click);
    OnClick(cmdSave, this, &frmOptions::cmdSave_Click);
    OnClick(cmdHelp, this, &frmOptions::cmdHelp_Click);
    OnClick(cmdCancel, this, &frmOptions::cmdCancel_Click);
    // An option's Click: choosing the area shows its record on the sample. Setting the option
    // from code runs it too, as a click of the user does.
    for (const auto& areaOption : AreaOptions()) {
        const Area area = areaOption.second;
        // toggled also fires when an option loses its check, so only the newly checked option
        // loads its record.
        connect(areaOption.first, &QRadioButton::toggled, this, [this, area](bool chosen) {
            if (!chosen) return;
            RunHandler([&] {
                WithArea(main_, area, [this](const char* key, const auto& obj) {
                    GetOptions(QString::fromLatin1(key), obj);
                });
            });
        });
    }
}

// The sample text is set before the option is checked; the check fires toggled, which then
// overwrites the sample's colours and font with the SQL area's record.
void frmOptions::Form_Load() {
    CentreOnScreen();
    const QString sql = main_.txtSQL->Text();
    txtSample->setText(sql.isEmpty() ? QStringLiteral("SELECT any_column FROM any_table") : sql);
    optSqlWindow->setChecked(true);
}

void frmOptions::ShowRecord(const QString& sKey,
                            const std::function<store::DisplayOptionRecord()>& made) {
    // The settings database is opened again on every call; nothing is cached between calls.
    store::SettingsDatabase settings = shared::OpenSettingsDatabase(State());
    const std::string key = sKey.toStdString();
    std::optional<store::DisplayOptionRecord> record = settings.SelectOptions(key);
    if (!record) {
        // Inserting and then selecting again means the sample shows what the database holds. If
        // nothing is found even then, value() throws std::bad_optional_access.
        settings.InsertOptions(key, made());
        record = settings.SelectOptions(key);
    }
    shared::ApplyDisplayOption(*txtSample, record.value());
}

store::DisplayOptionRecord frmOptions::StoreSample(const QString& sKey) {
    // The record is read from the sample before the update, and it is returned only if
    // UpdateOptions completes.
    const store::DisplayOptionRecord record = DisplayOptionOf(*txtSample);
    shared::OpenSettingsDatabase(State()).UpdateOptions(sKey.toStdString(), record);
    return record;
}

void frmOptions::cmdBackColor_Click() {
    // A cancel leaves the sample's colour as it was.
    if (auto chosen = AskColor(State(), txtSample->BackColor())) txtSample->setBackColor(*chosen);
}

void frmOptions::cmdForeColor_Click() {
    if (auto chosen = AskColor(State(), txtSample->ForeColor())) txtSample->setForeColor(*chosen);
}

void frmOptions::cmdFont_Click() {
    // The dialog starts from the sample's current font.
    const ui::FontRequest request{ui::FontChoice::fromFont(txtSample->font())};
    const auto chosen = State().Platform.chooseFont(request, ui::CancelMode::AsResult);
    if (!chosen) return;
    // Only the font is taken: a colour the font dialog may offer is not used.
    txtSample->setFontBold(chosen->bold);
    txtSample->setFontItalic(chosen->italic);
    txtSample->setFontName(chosen->name);
    txtSample->setFontSize(chosen->size);
    txtSample->setFontStrikethru(chosen->strikethru);
    txtSample->setFontUnderline(chosen->underline);
}

void frmOptions::cmdSave_Click() {
    // Only the first checked option is saved; with none checked, SAVE does nothing.
    for (const auto& [option, area] : AreaOptions()) {
        if (!option->isChecked()) continue;
        WithArea(main_, area,
                 [this](const char* key, auto& obj) { PutOptions(QString::fromLatin1(key), obj); });
        // Refilled after the record is applied, so the column widths are measured in the new font.
        RefillGrid(main_, area);
        return;
    }
}

void frmOptions::cmdHelp_Click() { ShowHelpTopic(kHelpContext); }

void frmOptions::cmdCancel_Click() { Unload(); }

void ShowOptionsDialog(shared::MainWindowParts& main) {
    // The dialog lives on the stack and is destroyed when this function returns, after the modal
    // loop ends.
    frmOptions dialog(main);
    dialog.Form_Load();
    main.State().Platform.showModal(dialog);
}

}  // namespace tavrix::options
