#pragma once

#include "printing/ReportLayout.h"

namespace bazarnova::test {

// Writes the pages as <name>.pdf in the test output folder and turns each page into
// <name>-<n>.png with pdftoppm, to be looked at; false when the PDF was not written.
// Without pdftoppm only the PDF is made.
bool writePdfAndPictures(const QList<ReportPage> &pages, const QString &name, int dotsPerInch = 60);

} // namespace bazarnova::test
