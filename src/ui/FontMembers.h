#pragma once
// The font members every control with a font offers (grid, measuring label, printer):
// FontName, FontBold, FontItalic, FontSize, FontUnderline and FontStrikethru, each read from
// and written to the owner's QFont. Owner must have font() and setFont(const QFont&).
// An empty font name and a size that is no font size are refused (error 380, invalid property
// value) and the font stays as it was: a display option record holding one must not blank a
// control's font.

#include <QFont>
#include <QString>

#include "ui/UiError.h"

namespace tavrix::ui {

template <class Owner>
class FontMembers {
  public:
    QString FontName() const { return owner().font().family(); }
    void setFontName(const QString& name) {
        if (name.trimmed().isEmpty()) refuse("The font name is empty.");
        change([&](QFont& f) { f.setFamily(name); });
    }
    bool FontBold() const { return owner().font().bold(); }
    void setFontBold(bool on) {
        change([&](QFont& f) { f.setBold(on); });
    }
    bool FontItalic() const { return owner().font().italic(); }
    void setFontItalic(bool on) {
        change([&](QFont& f) { f.setItalic(on); });
    }
    // Points, fractions allowed (8.25).
    float FontSize() const { return static_cast<float>(owner().font().pointSizeF()); }
    void setFontSize(float points) {
        if (!(points > 0 && points <= kMaxFontSize)) refuse("The font size is out of range.");
        change([&](QFont& f) { f.setPointSizeF(points); });
    }
    bool FontUnderline() const { return owner().font().underline(); }
    void setFontUnderline(bool on) {
        change([&](QFont& f) { f.setUnderline(on); });
    }
    bool FontStrikethru() const { return owner().font().strikeOut(); }
    void setFontStrikethru(bool on) {
        change([&](QFont& f) { f.setStrikeOut(on); });
    }

    // The largest size a control takes, in points.
    static constexpr float kMaxFontSize = 2160;

  private:
    [[noreturn]] static void refuse(const char* why) {
        throw UiError(kErrInvalidPropertyValue, std::string("Invalid property value. ") + why,
                      "Tavrix.Font");
    }
    const Owner& owner() const { return static_cast<const Owner&>(*this); }
    template <class Edit>
    void change(Edit edit) {
        QFont font = owner().font();
        edit(font);
        static_cast<Owner&>(*this).setFont(font);
    }
};

}  // namespace tavrix::ui
