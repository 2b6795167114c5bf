#pragma once
// CHG: replaces the SQL of the QueryDef selected in the QueryDef grid with the SQL window's
// text, after a question and the same check through the temporary QueryDef as ADD. The
// QueryDef keeps its name and its grid row, which is written again in place; a confirmation
// names it, and the text then counts as saved (LoadedSql). The QueryDef replaced and confirmed
// is always the one named in the question, and a replacement the engine refuses is reported,
// never confirmed.

namespace tavrix::shared {
class MainWindowParts;
}

namespace tavrix::querydefs {

void ChangeQueryDef(shared::MainWindowParts& form);

}  // namespace tavrix::querydefs
