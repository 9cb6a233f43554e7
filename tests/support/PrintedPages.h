#pragma once

#include "printing/ReportLayout.h"

namespace bazarnova::test {

// The text of the one box of this name on a page, or "<n boxes>" when there are n of them.
QString onlyText(const ReportPage &page, const QString &box);

// Writes pages as a PDF under the test output folder, and its pages as PNGs beside it
// when pdftoppm is there, for a person to look at. False when the PDF was not written.
bool writePdfToLookAt(const QList<ReportPage> &pages, const QString &name);

} // namespace bazarnova::test
