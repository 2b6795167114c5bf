#pragma once
// The colour members of a control whose colours live in its palette: BackColor and ForeColor as
// 32-bit colour values, kept as given (a system colour stays a system colour) and painted
// through the palette roles the owner names (Owner::kBackRole, Owner::kForeRole).

#include <QPalette>
#include <QWidget>

#include "ui/OleColor.h"

namespace tavrix::shared {

template <class Owner>
class ColorMembers {
  public:
    ui::OleColor BackColor() const { return backColor_; }
    void setBackColor(ui::OleColor color) {
        backColor_ = color;
        paint(Owner::kBackRole, color);
    }
    ui::OleColor ForeColor() const { return foreColor_; }
    void setForeColor(ui::OleColor color) {
        foreColor_ = color;
        paint(Owner::kForeRole, color);
    }

  private:
    void paint(QPalette::ColorRole role, ui::OleColor color) {
        QWidget& widget = static_cast<Owner&>(*this);
        QPalette palette = widget.palette();
        palette.setColor(role, ui::colorFromOle(color));
        widget.setPalette(palette);
    }

    ui::OleColor backColor_ = 0;
    ui::OleColor foreColor_ = 0;
};

}  // namespace tavrix::shared
