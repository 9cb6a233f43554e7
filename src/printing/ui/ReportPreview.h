#pragma once

#include "printing/ReportOutput.h"

class QWidget;

namespace bazarnova {

namespace PreviewTexts {
inline const QString Caption = QStringLiteral("پيش نمايش");
inline const QString Print = QStringLiteral("چاپ (Ctrl+P)");
inline const QString SavePdf = QStringLiteral("ذخيره به صورت PDF (Ctrl+S)");
inline const QString SaveSheet = QStringLiteral("ذخيره در صفحه گسترده (F12)");
inline const QString SavePdfCaption = QStringLiteral("ذخيره به صورت PDF");
inline const QString ZoomIn = QStringLiteral("بزرگ نمايي (Ctrl++)");
inline const QString ZoomOut = QStringLiteral("كوچك نمايي (Ctrl+-)");
inline const QString FirstPage = QStringLiteral("صفحه اول (Home)");
inline const QString PreviousPage = QStringLiteral("صفحه قبل (Page Up)");
inline const QString NextPage = QStringLiteral("صفحه بعد (Page Down)");
inline const QString LastPage = QStringLiteral("صفحه آخر (End)");
inline const QString Close = QStringLiteral("بستن (Esc)");
// "صفحه 3 از 12"
QString pageOf(int page, int pages);
} // namespace PreviewTexts

// The program's report output: a preview of our own that paints only the pages in sight
// (page navigation, zoom, print, export to PDF), and direct printing through the print
// dialog. Printing and export lay the pages out one at a time as they go.
class ReportPreview : public ReportOutput {
public:
    explicit ReportPreview(QWidget *parent = nullptr) : m_parent(parent) {}
    void preview(const ReportPages &pages, double zoom) override;
    void print(const ReportPages &pages) override;

    // The PDF file proposed for a report: its title and today's date, in the user's
    // Documents folder (characters a file name cannot hold become "-").
    static QString proposedPdfPath(const QString &title, const QString &today);
    // The report's rows as a list's export writes them (XLSX or CSV, the file asked for):
    // the printed columns right to left, under the report's title and period.
    static void exportRows(const ReportPages &pages);

private:
    QWidget *m_parent;
};

} // namespace bazarnova
