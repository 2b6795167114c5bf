#pragma once
// The program's help file "tavrix.hlp": an HTML file in which every topic is a
// <section id="..."> element, the contents page under id "contents" and each topic under its
// context number (id "10", "20", ...). Links between topics are "#<id>".

#include <QHash>
#include <QString>
#include <optional>

namespace tavrix::ui {

class HelpFile {
  public:
    // Reads and splits the file; a file that can't be read gives a help file that isn't there.
    static HelpFile load(const QString& path);

    bool exists() const { return exists_; }
    const QString& path() const { return path_; }
    // The HTML of the contents page or of a topic; nothing when the file lacks it.
    std::optional<QString> contents() const;
    std::optional<QString> topic(int contextNumber) const;

  private:
    std::optional<QString> section(const QString& id) const;

    QString path_;
    bool exists_ = false;
    QHash<QString, QString> sections_;
};

}  // namespace tavrix::ui
