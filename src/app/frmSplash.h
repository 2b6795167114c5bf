#pragma once
// frmSplash: the window the program starts at. Enter reads the last database path from the
// settings database and shows the main window; Cancel ends the program.

#include <QWidget>

class QPushButton;

namespace tavrix::shared {
class PanelLabel;
}

namespace tavrix::app {

class Program;

class frmSplash : public QWidget {
    Q_OBJECT
  public:
    explicit frmSplash(Program& program);

    shared::PanelLabel* Label1;
    shared::PanelLabel* Label2;
    shared::PanelLabel* Label3;
    shared::PanelLabel* lblVersion;
    QPushButton* cmdEnter;
    QPushButton* cmdCancel;

    void Form_Load();

  protected:
    // Unload: the program ends.
    void closeEvent(QCloseEvent* event) override;

  private:
    void cmdEnter_Click();
    void cmdCancel_Click();

    Program& program_;
};

}  // namespace tavrix::app
