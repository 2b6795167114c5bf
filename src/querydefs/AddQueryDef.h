#pragma once
// ADD: stores the SQL window's text as a new QueryDef of the open database. The text is first
// checked through the temporary QueryDef; only text the engine accepts reaches the prompt for
// the new name. The new QueryDef's row is appended to the QueryDef grid and selected, and the
// text then counts as saved (LoadedSql).

namespace tavrix::app {
class frmMain;
}

namespace tavrix::querydefs {

void AddQueryDef(app::frmMain& form);

}  // namespace tavrix::querydefs
