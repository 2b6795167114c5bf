/*
 * Each engine step runs inside error_.run, so once a step fails the later steps are skipped and
 * the failure stays in error_.latest() for Fail to report. The database is opened through db_.make
 * and also held in state_.CurrentDb. CloseDb and the destructor both empty CurrentDb.
 */
#include "querydefs/TempQueryDefCheck.h"

#include "catalogue/QueryDefGrid.h"
#include "querydefs/QueryErrorBox.h"
#include "shared/AppState.h"
#include "shared/MainWindowParts.h"
#include "shared/PanelLabel.h"
#include "shared/SqlErrorSelection.h"
#include "shared/TempQueryDefName.h"
#include "shared/TextBox.h"
#include "store/UserDatabase.h"
#include "ui/Platform.h"

namespace tavrix::querydefs {

namespace {

std::string TempName() { return shared::kTempQueryDefName.toStdString(); }

}  // namespace

TempQueryDefCheck::TempQueryDefCheck(shared::MainWindowParts& form)
    : form_(form), state_(form.State()), sql_(form.txtSQL->Text()) {}

TempQueryDefCheck::~TempQueryDefCheck() { state_.CurrentDb.reset(); }

void TempQueryDefCheck::OpenDb() {
    error_.run([&] {
        db_.make([&] {
            state_.CurrentDb = store::OpenUserDatabase(state_.DBEngine, form_.lblDB->Caption());
            return state_.CurrentDb.get();
        });
    });
}

void TempQueryDefCheck::CloseDb() {
    error_.run([&] { Db().Close(); });
    // db_ and CurrentDb are reset even when Close fails, so a later OpenDb starts afresh.
    db_.reset();
    state_.CurrentDb.reset();
}

void TempQueryDefCheck::OpenAndDropTemp() {
    OpenDb();
    error_.run([&] { Db().QueryDefs().Delete(TempName()); });
    error_.run([&] { catalogue::RemoveTempRow(*form_.grdQDefs); });
    error_.clear();
}

std::unique_ptr<engine::QueryDef> TempQueryDefCheck::CreateTemp() {
    std::unique_ptr<engine::QueryDef> created;
    error_.run([&] { created = Db().CreateQueryDef(TempName(), sql_.toStdString()); });
    return created;
}

void TempQueryDefCheck::CountTempParameters() {
    // The count is thrown away; what matters is only whether fetching the QueryDef or reading its
    // parameters fails.
    error_.run([&] { Db().QueryDefs().Item(TempName()).Parameters().Count(); });
}

void TempQueryDefCheck::ShowTempRow(engine::QueryDef& temp) {
    error_.run(
        [&] { catalogue::ShowTempRow(state_.Platform, *form_.grdQDefs, *form_.lblSize, temp); });
}

void TempQueryDefCheck::Fail(const QString& lead) {
    // latest() is dereferenced unchecked, so Fail may only be called after a step has failed.
    state_.Platform.messageBox(QueryErrorBox(lead, *error_.latest()));
    shared::SelectErrorPosition(*form_.txtSQL, sql_, *error_.latest());
    CloseDb();
    form_.txtSQL->setFocus();
}

}  // namespace tavrix::querydefs
