#pragma once
// The font members every control with a font offers (grid, measuring label, printer):
// FontName, FontBold, FontItalic, FontSize, FontUnderline and FontStrikethru, each read from
// and written to the owner's QFont. Owner must have font() and setFont(const QFont&).

#include <QFont>
#include <QString>

namespace tavrix::ui {

template <class Owner>
class FontMembers {
  public:
    QString FontName() const { return owner().font().family(); }
    void setFontName(const QString& name) {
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

  private:
    const Owner& owner() const { return static_cast<const Owner&>(*this); }
    template <class Edit>
    void change(Edit edit) {
        QFont font = owner().font();
        edit(font);
        static_cast<Owner&>(*this).setFont(font);
    }
};

}  // namespace tavrix::ui
