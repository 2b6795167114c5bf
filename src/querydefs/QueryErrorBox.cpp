#include "querydefs/QueryErrorBox.h"

namespace tavrix::querydefs {

namespace {

// The number as decimal text with a place for its sign: a space before 0 or a positive
// number, the minus sign before a negative one.
QString SignedNumberText(int number) {
    return number < 0 ? QString::number(number) : QLatin1Char(' ') + QString::number(number);
}

}  // namespace

QString QueryErrorText(const QString& lead, const ui::ErrorRecord& error) {
    return lead + QStringLiteral("Number: ") + SignedNumberText(error.number) +
           QStringLiteral(" ") + QStringLiteral("Desc: ") + error.description +
           QStringLiteral(" ") + QStringLiteral("Source: ") + error.source;
}

ui::MessageBoxRequest QueryErrorBox(const QString& lead, const ui::ErrorRecord& error) {
    ui::MessageBoxRequest box;
    box.text = QueryErrorText(lead, error);
    box.buttons = ui::MsgButtons::Ok;
    box.icon = ui::MsgIcon::None;
    return box;
}

}  // namespace tavrix::querydefs
