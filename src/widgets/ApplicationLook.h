#pragma once

class QApplication;

namespace bazarnova {

// What every window of the program shares: right-to-left layout, the Persian font,
// one widget style, and the focus colour of entry boxes.
void applyApplicationLook(QApplication &app);

} // namespace bazarnova
