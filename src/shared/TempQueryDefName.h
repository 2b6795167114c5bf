#pragma once
// The temporary QueryDef through which RUN, ADD and CHG try the SQL window's text: they create
// it, the QueryDef grid keeps its row, and the parameters dialog keeps sticky values under its
// name.

#include <QString>

namespace tavrix::shared {

// The temporary QueryDef's name; its grid row is the one whose name, stripped of spaces,
// equals it exactly, letter case included.
inline const QString kTempQueryDefName = QStringLiteral("TAVRIX_temp");

}  // namespace tavrix::shared
