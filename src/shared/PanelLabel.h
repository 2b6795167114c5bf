#pragma once
// PanelLabel: a label that paints its own background, with the colour and font members the
// display options set (the message panel, the window's blue captions).

#include <QLabel>

#include "shared/ColorMembers.h"
#include "ui/FontMembers.h"

namespace tavrix::shared {

class PanelLabel : public QLabel,
                   public ColorMembers<PanelLabel>,
                   public ui::FontMembers<PanelLabel> {
    Q_OBJECT
  public:
    static constexpr QPalette::ColorRole kBackRole = QPalette::Window;
    static constexpr QPalette::ColorRole kForeRole = QPalette::WindowText;

    PanelLabel(const QString& caption, ui::OleColor backColor, ui::OleColor foreColor,
               QWidget* parent);

    QString Caption() const { return text(); }
    void setCaption(const QString& caption) { setText(caption); }
};

}  // namespace tavrix::shared
