// The ESC/POS commands a thermal receipt printer takes: the receipt as a raster picture, the cut, the drawer pulse.
#pragma once

#include "printing/ReportLayout.h"

#include <QByteArray>
#include <QImage>

namespace bazarnova::EscPos {

// The printable width in dots of the two rolls at 203 dpi: 58 mm and 80 mm.
inline constexpr int kDots58 = 384;
inline constexpr int kDots80 = 576;

// The pages painted one under the other across `dots` dots, black on white, one bit a dot:
// the printer cannot shape Persian itself, so the text goes as the report painter draws it.
// A reprint carries the mark above the receipt.
QImage receiptImage(const QList<ReportPage> &pages, int dots, const QString &reprintMark = {});

// Initialise, the picture as GS v 0 bands, then feed (and cut when asked).
QByteArray receipt(const QImage &image, bool cut);
// ESC p: the pulse on the drawer's pin 2.
QByteArray drawerPulse();

} // namespace bazarnova::EscPos
