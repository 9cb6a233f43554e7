#pragma once

#include "printing/ReportOutput.h"

class QWidget;

namespace bazarnova {

// The program's report output: Qt's print preview (page navigation, zoom, page setup,
// print) with an export to PDF, and direct printing through the print dialog.
class ReportPreview : public ReportOutput {
public:
    explicit ReportPreview(QWidget *parent = nullptr) : m_parent(parent) {}
    void preview(const QList<ReportPage> &pages, double zoom) override;
    void print(const QList<ReportPage> &pages) override;

private:
    QWidget *m_parent;
};

} // namespace bazarnova
