#pragma once
// What each modal request of Platform carries. The scripted Platform of the tests records
// these as they come.

#include <QFont>
#include <QString>
#include <QStringList>
#include <optional>

#include "ui/OleColor.h"

namespace tavrix::ui {

// The program's own title, shown by message and input boxes that name no title of their own.
inline const QString kProgramTitle = QStringLiteral("Tavrix");

enum class MsgButtons { Ok, OkCancel, YesNo, YesNoCancel, RetryCancel };
enum class MsgIcon { None, Question, Information, Warning, Critical };
enum class MsgAnswer { Ok, Cancel, Yes, No, Retry };

// How the caller wants Cancel in a dialog reported.
enum class CancelMode { AsResult, AsError };

struct MessageBoxRequest {
    QString text{};
    MsgButtons buttons = MsgButtons::Ok;
    MsgIcon icon = MsgIcon::None;
    QString title = kProgramTitle;
};

struct InputBoxRequest {
    QString prompt{};
    QString title = kProgramTitle;
    QString defaultText{};
};

struct HelpRequest {
    QString helpFile{};
    // No topic: the contents page.
    std::optional<int> topic{};
};

struct OpenFileRequest {
    // "Description|pattern" pairs joined by '|', e.g. "Jet DB (*.MDB)|*.MDB".
    QString filter{};
    // Without the dot, e.g. "MDB"; added to a name typed without an extension.
    QString defaultExtension{};
    QString fileName{};
    bool fileMustExist = false;
    bool noReadOnlyFile = false;
    // A Help button that opens this topic; none when unset.
    std::optional<HelpRequest> help{};
};

// A new file's name: the dialog refuses a file that exists already.
struct SaveFileRequest {
    QString filter{};
    QString defaultExtension{};
    QString fileName{};
};

// A window shown while long work runs: a line of text that the work keeps up to date and one
// button ("Stop", "Cancel") that asks the work to end.
struct ProgressRequest {
    QString title = kProgramTitle;
    QString text{};
    QString buttonText{};
};

// A right-click menu: the entries, in order, shown where the mouse is.
struct PopupMenuRequest {
    QStringList entries{};
};

struct ColorRequest {
    OleColor initial = 0;
};

// A font as the font dialog hands it over: the members every control's font has.
struct FontChoice {
    QString name{};
    float size = 8.25f;
    bool bold = false;
    bool italic = false;
    bool underline = false;
    bool strikethru = false;

    QFont toFont() const;
    static FontChoice fromFont(const QFont& font);
    bool operator==(const FontChoice&) const = default;
};

struct FontRequest {
    FontChoice initial;
};

}  // namespace tavrix::ui
