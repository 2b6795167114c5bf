#pragma once
// ResultGridCommands: Copy and Save as CSV on the select results window's grid. Ctrl+C, and
// "Copy" on the grid's right-click menu, put the selected cells under their field names on the
// clipboard as tab-separated text (every record the grid holds while the user has picked no
// cells), Null as an empty field; the cells are read again from the run's snapshot, so a Null
// is told from a text that reads "{null}". "Save as CSV..." asks for a new file and writes
// every record of the query to it (ResultExport). The row number column is not data and is
// never copied.

#include <QObject>

namespace tavrix::shared {
struct AppState;
}
namespace tavrix::ui {
class Grid;
}

namespace tavrix::run {

class ResultGridCommands : public QObject {
    Q_OBJECT
  public:
    // grid is the results window's grdResult, filled from state's CurrentRs; the commands live
    // as long as the grid.
    ResultGridCommands(shared::AppState& state, ui::Grid& grid);

    void Copy();
    void SaveAsCsv();

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    void ShowMenu();
    template <class Handler>
    void RunHandler(Handler&& handler);

    shared::AppState& state_;
    ui::Grid& grid_;
    // Whether the user has picked cells with the mouse since the grid was filled.
    bool picked_ = false;
};

}  // namespace tavrix::run
