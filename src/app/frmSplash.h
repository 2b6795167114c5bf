#pragma once
// frmSplash: the window the program starts at. Enter reads the last database path from the
// settings database and shows the main window; Cancel ends the program.

#include <QWidget>

class QPushButton;

namespace tavrix::app {

class PanelLabel;
class Program;

class frmSplash : public QWidget {
    Q_OBJECT
  public:
    explicit frmSplash(Program& program);

    PanelLabel* Label1;
    PanelLabel* Label2;
    PanelLabel* Label3;
    PanelLabel* lblVersion;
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
