// A scrolling view of a report's pages that paints only the pages in sight.
#pragma once

#include "printing/ReportLayout.h"

#include <QAbstractScrollArea>
#include <QImage>
#include <QList>

namespace bazarnova {

// The pages one under another at a zoom (1.0 is the paper's own size on the screen).
// A page is laid out and painted by the same painter as the printer and PDF use when it
// comes into sight, and kept as a picture while it is near, so a report of any length
// shows its first page at once and holds only a few pages at a time. Page Up and Page
// Down turn the pages, Home and End go to the first and last. On a chart, the bar under
// the pointer or chosen with the arrow keys names its value (barChosen).
class ReportPageView : public QAbstractScrollArea {
    Q_OBJECT
public:
    explicit ReportPageView(ReportPages pages, QWidget *parent = nullptr);

    int pageCount() const { return m_pages.count(); }
    double zoomFactor() const { return m_zoom; }
    void setZoomFactor(double zoom);
    // The page at the top of the view, from 0.
    int currentPage() const;
    void setCurrentPage(int page);
    // How many pages are held as pictures at this moment (a few, whatever the report).
    int heldPages() const { return int(m_held.size()); }
    // The text shown for the chosen bar: its label and amount, empty when none.
    QString chosenBar() const { return m_chosenBar; }

signals:
    void currentPageChanged(int page);
    void barChosen(const QString &text);

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void scrollContentsBy(int dx, int dy) override;
    void keyPressEvent(QKeyEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;

private:
    struct Held {
        int page;
        double zoom;
        ReportPage laidOut;
        QImage picture;
    };
    const Held &held(int page);
    double pixelsPerMm() const;
    QSizeF slot() const; // one page with its gap, in pixels
    QRectF pageRect(int page) const;
    void updateScrollBars();
    void chooseBar(int page, int bar);

    ReportPages m_pages;
    QSizeF m_paper;
    double m_zoom = 1;
    QList<Held> m_held; // most recently used first
    int m_lastPage = -1;
    int m_barPage = -1;
    int m_bar = -1;
    QString m_chosenBar;
};

} // namespace bazarnova
