#pragma once

#include "printing/ReportLayout.h"

namespace bazarnova {

// Where a printing screen sends its freshly laid-out pages. The program previews or
// prints them; tests keep them to read.
class ReportOutput {
public:
    virtual ~ReportOutput() = default;
    // A modal preview at this zoom (1.25 for 125 %), with printing and export from there.
    virtual void preview(const ReportPages &pages, double zoom) = 0;
    // The print dialog, then the pages to the printer.
    virtual void print(const ReportPages &pages) = 0;
};

} // namespace bazarnova
