#pragma once
// What ADD and CHG share: the user database held in CurrentDb while the command runs, the
// command's error state (the latest failure of its steps, kept under the skip-on-error rule),
// and the check of the SQL window's text through the temporary QueryDef "TAVRIX_temp": the old
// one and its grid row go, the text is stored as a new one, and its parameter count is read.
// The temporary QueryDef is left in the database either way.

#include <QString>
#include <memory>

#include "shared/StepResult.h"
#include "store/Errors.h"

namespace tavrix::shared {
struct AppState;
class MainWindowParts;
}  // namespace tavrix::shared
namespace tavrix::engine {
class Database;
class QueryDef;
}  // namespace tavrix::engine

namespace tavrix::querydefs {

class TempQueryDefCheck {
  public:
    // Keeps the SQL window's text as it is now: every step of the command stores this text.
    explicit TempQueryDefCheck(shared::MainWindowParts& form);
    // A way out that did not close the database closes it.
    ~TempQueryDefCheck();
    TempQueryDefCheck(const TempQueryDefCheck&) = delete;
    TempQueryDefCheck& operator=(const TempQueryDefCheck&) = delete;

    const QString& Sql() const { return sql_; }
    store::ErrorState& Error() { return error_; }
    // The database held open; using it when it could not be opened raises that failure again.
    engine::Database& Db() const { return db_.get(); }

    // Opens CurrentDb, deletes the temporary QueryDef and removes its grid row, then clears
    // the error state: a missing temporary QueryDef is no failure.
    void OpenAndDropTemp();
    // Stores the text as the temporary QueryDef; null when the engine refused it.
    std::unique_ptr<engine::QueryDef> CreateTemp();
    // Fetches the stored temporary QueryDef by name and reads its parameter count.
    void CountTempParameters();
    // Writes the temporary QueryDef's row again, as the grid's last row.
    void ShowTempRow(engine::QueryDef& temp);

    // Shows the query error box with lead and the latest failure, selects the text it points at
    // in the SQL window, closes the database and hands the focus to the SQL window.
    void Fail(const QString& lead);
    void OpenDb();
    void CloseDb();

  private:
    shared::MainWindowParts& form_;
    shared::AppState& state_;
    const QString sql_;
    store::ErrorState error_;
    shared::StepResult<engine::Database> db_;
};

}  // namespace tavrix::querydefs
