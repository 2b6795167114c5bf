#pragma once
// AppState: the program-wide variables every window and procedure shares, created empty when
// the program starts and never saved (apart from LastDB, which EXIT writes back). It is also
// given what the program runs on: its data folders, the database engine and the Platform, so
// each test runs the program on its own directory and its own scripted Platform.

#include <QString>
#include <cstdint>
#include <memory>

#include "engine/api/Engine.h"
#include "shared/DataFolders.h"

class QWidget;

namespace tavrix::ui {
class Platform;
}

namespace tavrix::shared {

struct AppState {
    AppState(DataFolders folders, engine::DBEngine& dbEngine, ui::Platform& platform)
        : Folders(std::move(folders)), DBEngine(dbEngine), Platform(platform) {}
    // A recordset goes before the database it was read from.
    ~AppState() {
        CurrentRs.reset();
        CurrentDb.reset();
    }
    AppState(const AppState&) = delete;
    AppState& operator=(const AppState&) = delete;

    // What the program runs on.
    const DataFolders Folders;
    engine::DBEngine& DBEngine;
    ui::Platform& Platform;
    // The application's help file, set when the splash window loads.
    QString HelpFile;

    // Path of the user database chosen last, as the open dialog returned it; empty when none.
    QString LastDB;
    // Row of the QueryDef grid whose SQL was loaded last.
    int16_t SelectedQdRow = 0;
    // The print selection dialog was left with CANCEL rather than OK.
    bool PrintCancelled = true;
    // The print selection dialog's four check boxes (0 clear, 1 checked).
    int16_t PrintQdList = 0;
    int16_t PrintSql = 0;
    int16_t PrintTblList = 0;
    int16_t PrintColList = 0;
    // The control whose hint the message panel shows; only compared, never dereferenced.
    const QWidget* LastMsgHwnd = nullptr;
    // The result of the select query just run.
    std::unique_ptr<engine::Recordset> CurrentRs;
    // The user database held open for running, parameters, add, change and delete.
    std::unique_ptr<engine::Database> CurrentDb;
    // The default workspace, in which an action query's transaction runs.
    engine::Workspace* CurrentWs = nullptr;
    // Records affected by the last action query.
    int64_t AffectedCount = 0;
    // The query may run: it has no parameters, or the parameters dialog ended with RUN.
    bool ParmsEntered = false;
    // Time the last query took, "hh:mm:ss".
    QString ExecTime;
    // Name of the table whose columns the column grid shows.
    QString SelectedTable;
    // The SQL text last loaded into or saved from the SQL window: what the unsaved-SQL guard
    // compares the window's text with.
    QString LoadedSql;
    // The SQL window's place and size as designed, in twips.
    int16_t SqlHeight = 0;
    int16_t SqlWidth = 0;
    int16_t SqlLeft = 0;
    int16_t SqlTop = 0;
};

}  // namespace tavrix::shared
