#pragma once
// Applying the stored display options to the five display areas of the main window, once, at
// its first activation.

namespace tavrix::shared {
class MainWindowParts;
}

namespace tavrix::options {

// Applies the records of the five areas in order: "SQL Window", "Help Window", "QD Grid",
// "TBL Grid", "COL Grid". A record holding a value its object refuses (an empty font name, a
// size of 0) is reported and that area keeps its design colours and font, so a damaged record
// never keeps the program from starting; the other areas are applied. Any other failure (the
// settings database or its stored query) goes to the caller.
void SetVideoOptions(shared::MainWindowParts& form);

}  // namespace tavrix::options
