#pragma once
// ADD: stores the SQL window's text as a new QueryDef of the open database. The text is first
// checked through the temporary QueryDef; only text the engine accepts reaches the prompt for
// the new name. The new QueryDef's row is appended to the QueryDef grid and selected, and the
// text then counts as saved (LoadedSql).

namespace tavrix::shared {
class MainWindowParts;
}

namespace tavrix::querydefs {

void AddQueryDef(shared::MainWindowParts& form);

}  // namespace tavrix::querydefs
