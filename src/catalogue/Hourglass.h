#pragma once
// The hourglass mouse pointer while a database is loaded or a query runs, and the arrow again
// when the scope ends, also when it ends by a failure. Scopes nest: the arrow comes back when
// the outermost one ends.

#include <QCursor>
#include <QGuiApplication>

namespace tavrix::catalogue {

class Hourglass {
  public:
    Hourglass() { QGuiApplication::setOverrideCursor(Qt::WaitCursor); }
    ~Hourglass() { QGuiApplication::restoreOverrideCursor(); }
    Hourglass(const Hourglass&) = delete;
    Hourglass& operator=(const Hourglass&) = delete;
};

}  // namespace tavrix::catalogue
