/*
 * Builds the action results window, fills it in Form_Load from AppState (LoadedSql, ExecTime,
 * AffectedCount) and ends the run's transaction in cmdOK_Click. Form_Load decides the choice:
 * COMMIT is preselected when records were affected or the query was data-definition; otherwise
 * both options are disabled with neither checked. cmdOK_Click reads optCommit, commits or rolls
 * back through the workspace held in CurrentWs, and on a failure rolls back what is still pending
 * before reporting. The window closes after OK whatever happened.
 */
#include "run/frmResult2.h"

#include "shared/Design.h"
#include "shared/TextBox.h"
#include "ui/OleColor.h"

namespace tavrix::run {

using shared::BoldSansSerif;
using shared::FixedsysFont;
using shared::Place;

namespace {

constexpr int kActionResultsHelpContext = 60;
// The ROLLBACK option's text colour, given as an OLE colour and converted by colorFromOle.
constexpr ui::OleColor kRed = 0x000000FF;

QFont CaptionFont() {
    // Bold italic for the blue captions; OptionFont is the same size, italic but not bold.
    QFont font = shared::DesignFont(QStringLiteral("MS Sans Serif"), 12, true);
    font.setItalic(true);
    return font;
}

QFont OptionFont() {
    QFont font = shared::DesignFont(QStringLiteral("MS Sans Serif"), 12);
    font.setItalic(true);
    return font;
}

template <class Control>
Control* Coloured(Control* control, ui::OleColor color) {
    // Only the WindowText role changes, the one a label's or radio button's text is drawn in; the
    // control is returned so the call can wrap Place.
    QPalette palette = control->palette();
    palette.setColor(QPalette::WindowText, ui::colorFromOle(color));
    control->setPalette(palette);
    return control;
}

QLabel* BlueLabel(QWidget* form, const char* name, const QString& caption, int left, int top,
                  int width, Qt::Alignment alignment) {
    auto* label =
        Coloured(Place(new QLabel(caption, form), name, CaptionFont(), left, top, width, 372),
                 shared::kBlue);
    // AlignTop is added to whatever horizontal alignment the caller asks for.
    label->setAlignment(alignment | Qt::AlignTop);
    return label;
}

engine::Workspace& CurrentWorkspace(shared::AppState& state) {
    // Without a held workspace OK has no transaction to end; this error takes cmdOK_Click's
    // failure path.
    if (!state.CurrentWs)
        throw engine::EngineError(engine::err::kNoTransaction,
                                  "No transaction is pending: no workspace is held.",
                                  engine::kSourceWorkspace);
    return *state.CurrentWs;
}

}  // namespace

frmResult2::frmResult2(shared::AppState& state, bool dataDefinition)
    : DialogForm(state, "frmResult2", QStringLiteral("Action Query Results"), 1200, 2430, 7605,
                 4230),
      dataDefinition_(dataDefinition) {
    BuildDesign();
    OnClick(cmdOK, this, &frmResult2::cmdOK_Click);
    OnClick(cmdHelp, this, &frmResult2::cmdHelp_Click);
}

void frmResult2::BuildDesign() {
    BlueLabel(this, "Label1", QStringLiteral("Query ..."), 2880, 180, 1392, Qt::AlignRight);
    txtSQL = Place(new shared::TextBox(this), "txtSQL", FixedsysFont(), 240, 600, 7092, 1512);
    // A placeholder that Form_Load replaces with LoadedSql; the box is disabled, so the SQL is
    // shown but cannot be edited.
    txtSQL->setText(QStringLiteral("Text1"));
    txtSQL->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    txtSQL->setEnabled(false);
    BlueLabel(this, "Label2", QStringLiteral("Run Time =>"), 1800, 2280, 1872, Qt::AlignRight);
    lblExecTime = BlueLabel(this, "lblExecTime", QString(), 3720, 2280, 1872, Qt::AlignLeft);
    BlueLabel(this, "Label3", QStringLiteral("Records Affected=>"), 780, 2640, 2892,
              Qt::AlignRight);
    lblRecsAffected =
        BlueLabel(this, "lblRecsAffected", QString(), 3720, 2640, 1872, Qt::AlignLeft);
    optCommit = Coloured(Place(new QRadioButton(QStringLiteral("COMMIT"), this), "optCommit",
                               OptionFont(), 1920, 3180, 1692, 372),
                         shared::kBlue);
    optRollback = Coloured(Place(new QRadioButton(QStringLiteral("ROLLBACK"), this), "optRollback",
                                 OptionFont(), 1920, 3540, 2232, 372),
                           kRed);
    cmdHelp = Place(new QPushButton(QStringLiteral("HELP"), this), "cmdHelp", BoldSansSerif(), 5880,
                    2580, 972, 612);
    cmdOK = Place(new QPushButton(QStringLiteral("OK"), this), "cmdOK", BoldSansSerif(), 5880, 3300,
                  972, 612);
    // Tab order runs COMMIT, ROLLBACK, OK, HELP.
    setTabOrder(optCommit, optRollback);
    setTabOrder(optRollback, cmdOK);
    setTabOrder(cmdOK, cmdHelp);
}

void frmResult2::Form_Load() {
    CentreOnScreen();
    const shared::AppState& state = State();
    txtSQL->setText(state.LoadedSql);
    lblExecTime->setText(state.ExecTime);
    lblRecsAffected->setText(QString::number(state.AffectedCount));
    // A data-definition query counts no records but has changed the file all the same.
    if (state.AffectedCount != 0 || dataDefinition_) {
        optCommit->setChecked(true);
        optCommit->setFocus();
    } else {
        // Nothing to keep: no choice, and OK rolls back.
        optCommit->setEnabled(false);
        // Neither option is checked here, so cmdOK_Click reads optCommit as false: with 0 records
        // affected by a query that is not data-definition, OK calls Rollback.
        optRollback->setEnabled(false);
        cmdOK->setFocus();
    }
}

void frmResult2::cmdOK_Click() {
    shared::AppState& state = State();
    // An unchecked pair, as Form_Load leaves it when nothing was affected, counts as rollback.
    const bool commit = optCommit->isChecked();
    store::ErrorState ending;
    ending.run([&] {
        engine::Workspace& ws = CurrentWorkspace(state);
        commit ? ws.CommitTrans() : ws.Rollback();
    });
    if (ending.failed()) {
        // Whatever failed, no transaction outlives the window: what is still pending is undone.
        QString what = commit ? QStringLiteral("The changes could not be committed.")
                              : QStringLiteral("The changes could not be rolled back.");
        // CurrentWs is null when CurrentWorkspace threw; then there is nothing to undo and only
        // the first message is reported.
        if (state.CurrentWs && state.CurrentWs->inTransaction()) {
            store::ErrorState undoing;
            // The outcome of this second rollback is added to the message, while the error
            // reported stays the first one, from ending.
            what += undoing.run([&] { state.CurrentWs->Rollback(); })
                        ? QStringLiteral(" They have been rolled back.")
                        : QStringLiteral(" They could not be rolled back either.");
        }
        ReportFailure(what, *ending.latest());
    }
    // Unload is reached on every path, whether the transaction ended or not.
    Unload();
}

void frmResult2::cmdHelp_Click() { ShowHelpTopic(kActionResultsHelpContext); }

}  // namespace tavrix::run
