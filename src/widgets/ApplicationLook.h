#pragma once

class QApplication;
class QCoreApplication;

namespace bazarnova {

// What every window of the program shares: right-to-left layout, the Persian font,
// one widget style, the focus colour of entry boxes, the placing of windows and the
// program's keyboard layout.
void applyApplicationLook(QApplication &app);

// Qt's own dialogs (saving a PDF, printing, page set-up) in Persian: Qt's Persian
// translations, from the folder Qt was installed with. False when they are missing.
bool loadQtTranslations(QCoreApplication &app);

} // namespace bazarnova
