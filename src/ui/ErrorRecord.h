#pragma once
// A failure as the program reports and keeps it: number, description, source.
//
// recordOf<Numbered...>(failure) turns a caught exception into a record. Every type in
// Numbered must offer number(), description() and source() (as the engine's EngineError and
// the ui layer's UiError do); UiError is always known. Any other std::exception becomes the
// classic internal error 51 with its what() text, anything else 51 with a plain description.
// The ui layer knows nothing of the engine, so the feature layer names the engine's error type
// once, in its own alias of ErrorState and BoundaryReporter. A type that also offers position()
// (EngineError does) has its place in the SQL text kept too.

#include <QString>
#include <exception>
#include <string>

#include "ui/UiError.h"

namespace tavrix::ui {

inline constexpr int kErrInternal = 51;

struct ErrorRecord {
    int number = 0;
    QString description;
    QString source;
    // Where in the SQL text the fault was found, when the failure points at one: a byte offset in
    // the text's UTF-8 form, as the engine counts; -1 when it does not.
    int position = -1;

    bool operator==(const ErrorRecord&) const = default;
};

namespace detail {
inline QString toQString(const std::string& text) { return QString::fromStdString(text); }
inline QString toQString(const QString& text) { return text; }

template <class Error>
ErrorRecord recordFromNumbered(const Error& error) {
    ErrorRecord record{error.number(), toQString(error.description()), toQString(error.source())};
    if constexpr (requires { error.position(); }) record.position = error.position();
    return record;
}

inline ErrorRecord recordFromOther(const std::exception_ptr& failure) {
    try {
        std::rethrow_exception(failure);
    } catch (const std::exception& error) {
        return {kErrInternal, QString::fromLocal8Bit(error.what()), QStringLiteral("Tavrix")};
    } catch (...) {
        return {kErrInternal, QStringLiteral("Unknown failure"), QStringLiteral("Tavrix")};
    }
}

template <class First, class... Rest>
ErrorRecord recordFromAny(const std::exception_ptr& failure) {
    try {
        std::rethrow_exception(failure);
    } catch (const First& error) {
        return recordFromNumbered(error);
    } catch (...) {
        if constexpr (sizeof...(Rest) > 0) {
            return recordFromAny<Rest...>(failure);
        } else {
            return recordFromOther(failure);
        }
    }
}
}  // namespace detail

template <class... Numbered>
ErrorRecord recordOf(const std::exception_ptr& failure) {
    return detail::recordFromAny<Numbered..., UiError>(failure);
}

}  // namespace tavrix::ui
