#include "catalogue/ReloadGrids.h"

namespace tavrix::catalogue {

// The grid loaders (LoadQueryDefGrid, LoadTableGrid, LoadColumnGrid) are not written yet:
// until they are, the grids keep what they show.
void ReloadGrids(const QLabel&, ui::Grid&, ui::Grid&, ui::Grid&, ui::MeasureLabel&) {}

}  // namespace tavrix::catalogue
