// The pages of a report in a scrolling view, each painted when it comes into sight.
#include "printing/ui/ReportPageView.h"

#include "printing/ReportPainter.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>
#include <QToolTip>

#include <cmath>

namespace bazarnova {

namespace {

// Scrolling, resizing and zooming all end in a repaint, where paintEvent works out from the scroll
// bar which pages show and asks held for each one's picture. held lays a page out and paints it
// when it has no picture of it, and keeps the last few; the key and mouse handlers take chart data
// from the same store. Places on screen come from pixelsPerMm, slot and pageRect, which give every
// page the paper size of the first. The chosen bar changes in chooseBar alone, which repaints and
// signals.
constexpr double kGap = 12;   // pixels between pages and around them
constexpr int kHeldPages = 6; // pictures kept: those in sight and the last few seen

} // namespace

ReportPageView::ReportPageView(ReportPages pages, QWidget *parent)
    : QAbstractScrollArea(parent), m_pages(std::move(pages))
{
    m_paper = m_pages.isEmpty() ? QSizeF(210, 297) : m_pages.page(0).paper;
    setFocusPolicy(Qt::StrongFocus);
    // Without tracking, moves would arrive just while a button is down, and bars could not answer
    // to hovering.
    viewport()->setMouseTracking(true);
    // The pages keep their own left and right: the program's direction does not mirror them.
    setLayoutDirection(Qt::LeftToRight);
    updateScrollBars();
}

double ReportPageView::pixelsPerMm() const
{
    return logicalDpiX() / 25.4 * m_zoom;
}

QSizeF ReportPageView::slot() const
{
    // The width counts a gap on both sides, the height just the one above the page; the gap under
    // the last page is added in updateScrollBars.
    return QSizeF(m_paper.width() * pixelsPerMm() + 2 * kGap, m_paper.height() * pixelsPerMm() + kGap);
}

QRectF ReportPageView::pageRect(int page) const
{
    const QSizeF one = slot();
    const double width = m_paper.width() * pixelsPerMm();
    const double left = std::max(kGap, (viewport()->width() - width) / 2) - horizontalScrollBar()->value();
    const double top = kGap + page * one.height() - verticalScrollBar()->value();
    return QRectF(left, top, width, m_paper.height() * pixelsPerMm());
}

void ReportPageView::setZoomFactor(double zoom)
{
    if (zoom <= 0 || qFuzzyCompare(zoom, m_zoom))
        return;
    // Read before m_zoom changes, because the page is derived from the scroll value and the slot
    // height at the old zoom.
    const int page = currentPage();
    m_zoom = zoom;
    // held matches by page number alone, so pictures of the old zoom would otherwise be shown
    // again.
    m_held.clear();
    // The range must be renewed before the page is set, or the scroll bar would cut the value to
    // its old maximum.
    updateScrollBars();
    setCurrentPage(page);
    viewport()->update();
}

int ReportPageView::currentPage() const
{
    const double one = slot().height();
    // A page counts as current once two thirds of the slot above have scrolled away: with slots of
    // 900 pixels, value 599 still gives page 0 and 600 gives page 1.
    return one > 0 ? std::clamp(int((verticalScrollBar()->value() + one / 3) / one), 0, std::max(0, pageCount() - 1))
                   : 0;
}

void ReportPageView::setCurrentPage(int page)
{
    page = std::clamp(page, 0, std::max(0, pageCount() - 1));
    verticalScrollBar()->setValue(int(std::round(page * slot().height())));
}

void ReportPageView::updateScrollBars()
{
    const QSizeF one = slot();
    const double total = one.height() * pageCount() + kGap;
    // A scroll bar counts in int: a report of tens of thousands of pages still fits.
    verticalScrollBar()->setRange(0, std::max(0, int(std::min(total - viewport()->height(), 2.0e9))));
    verticalScrollBar()->setPageStep(viewport()->height());
    verticalScrollBar()->setSingleStep(40);
    // A page wider than the view shows its right side first, where its lines begin.
    const bool atRight = horizontalScrollBar()->value() == horizontalScrollBar()->maximum();
    // atRight had to be read first, as a new range can change both value and maximum. While the
    // page fits, both are 0, which counts as being at the right, so zooming in first shows the
    // right side.
    horizontalScrollBar()->setRange(0, std::max(0, int(one.width() - viewport()->width())));
    horizontalScrollBar()->setPageStep(viewport()->width());
    if (atRight)
        horizontalScrollBar()->setValue(horizontalScrollBar()->maximum());
}

// The page must exist. The reference holds until the next call, which may reorder or drop entries.
const ReportPageView::Held &ReportPageView::held(int page)
{
    for (qsizetype i = 0; i < m_held.size(); ++i)
        if (m_held[i].page == page) {
            if (i > 0)
                m_held.move(i, 0);
            return m_held.first();
        }
    Held made{page, m_zoom, m_pages.page(page), {}};
    const double dotsPerMm = pixelsPerMm() * devicePixelRatioF();
    made.picture = QImage((made.laidOut.paper * dotsPerMm).toSize(), QImage::Format_ARGB32_Premultiplied);
    made.picture.setDevicePixelRatio(devicePixelRatioF());
    made.picture.fill(Qt::white);
    {
        QPainter painter(&made.picture);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.scale(dotsPerMm, dotsPerMm);
        ReportPainter::paintPage(made.laidOut, painter);
    }
    m_held.prepend(std::move(made));
    while (m_held.size() > kHeldPages)
        m_held.removeLast();
    return m_held.first();
}

void ReportPageView::paintEvent(QPaintEvent *)
{
    QPainter painter(viewport());
    // Grey around the pages, whatever the program's colours: a white page shows its edges.
    painter.fillRect(viewport()->rect(), QColor(128, 128, 128));
    if (pageCount() == 0)
        return;
    const double one = slot().height();
    // Taking off the gap keeps a page in the loop until its 3-pixel shadow is gone too: with slots
    // of 900, value 902 still starts at page 0.
    const int first = std::max(0, int((verticalScrollBar()->value() - kGap) / one));
    for (int page = first; page < pageCount(); ++page) {
        const QRectF rect = pageRect(page);
        if (rect.top() > viewport()->height())
            break;
        const Held &shown = held(page);
        painter.fillRect(rect.translated(3, 3), QColor(80, 80, 80));
        painter.drawImage(rect.topLeft(), shown.picture);
        if (page == m_barPage && m_bar >= 0) {
            const QList<PlacedChart> &charts = shown.laidOut.charts;
            const QList<ReportPainter::ChartBar> bars =
                charts.isEmpty() ? QList<ReportPainter::ChartBar>{} : ReportPainter::chartBars(charts.first());
            if (m_bar < bars.size()) {
                const QRectF column = bars[m_bar].column;
                painter.setPen(QPen(QColor(30, 90, 200), 2));
                painter.drawRect(QRectF(rect.topLeft() + column.topLeft() * pixelsPerMm(),
                                        column.size() * pixelsPerMm()));
            }
        }
    }
    // Checked on painting, so a page change is signalled whatever caused it; m_lastPage starts at
    // -1, so the first paint of a page signals too.
    const int current = currentPage();
    if (current != m_lastPage) {
        m_lastPage = current;
        emit currentPageChanged(current);
    }
}

void ReportPageView::resizeEvent(QResizeEvent *event)
{
    QAbstractScrollArea::resizeEvent(event);
    updateScrollBars();
}

void ReportPageView::scrollContentsBy(int, int)
{
    // Nothing is shifted on screen; paintEvent draws anew from the scroll values.
    viewport()->update();
}

void ReportPageView::chooseBar(int page, int bar)
{
    QString text;
    if (page >= 0 && bar >= 0) {
        const ReportPage laidOut = held(page).laidOut;
        const QList<ReportPainter::ChartBar> bars = laidOut.charts.isEmpty()
                                                        ? QList<ReportPainter::ChartBar>{}
                                                        : ReportPainter::chartBars(laidOut.charts.first());
        if (bar < bars.size())
            text = bars[bar].text;
        else
            bar = -1;
    }
    // No bar means no page either: bar 9 of a chart with 5 ends as -1 and -1 with no text, so the
    // comparison below knows a single state for none.
    if (bar < 0)
        page = -1;
    if (page == m_barPage && bar == m_bar)
        return;
    m_barPage = page;
    m_bar = bar;
    // Stored before the signal, so a listener reading chosenBar gets the new text.
    m_chosenBar = text;
    viewport()->update();
    emit barChosen(text);
}

void ReportPageView::keyPressEvent(QKeyEvent *event)
{
    switch (event->key()) {
    case Qt::Key_PageDown:
        setCurrentPage(currentPage() + 1);
        return;
    case Qt::Key_PageUp:
        setCurrentPage(currentPage() - 1);
        return;
    case Qt::Key_Home:
        setCurrentPage(0);
        return;
    case Qt::Key_End:
        setCurrentPage(pageCount() - 1);
        return;
    case Qt::Key_Left:
    case Qt::Key_Right: {
        // On a chart the arrows go from bar to bar, in the reading order (right to left).
        const int page = currentPage();
        if (pageCount() > 0 && !held(page).laidOut.charts.isEmpty()) {
            const int step = event->key() == Qt::Key_Left ? 1 : -1;
            const int count = int(held(page).laidOut.charts.first().points.size());
            // The first press on a page starts from one end: with 5 bars, Left chooses 0 and Right
            // chooses 4. Later presses step by one, and the clamp below stops them at the ends.
            const int bar = m_barPage == page ? m_bar + step : (step > 0 ? 0 : count - 1);
            chooseBar(page, std::clamp(bar, 0, std::max(0, count - 1)));
            return;
        }
        break;
    }
    default:
        break;
    }
    QAbstractScrollArea::keyPressEvent(event);
}

void ReportPageView::mouseMoveEvent(QMouseEvent *event)
{
    const QPointF at = event->position();
    const int page = currentPage();
    for (int shown = page; shown <= std::min(page + 1, pageCount() - 1); ++shown) {
        const QRectF rect = pageRect(shown);
        if (!rect.contains(at))
            continue;
        const ReportPage laidOut = held(shown).laidOut;
        if (laidOut.charts.isEmpty())
            break;
        // Columns are in page millimetres: at 96 dots an inch and zoom 1, 378 pixels from the
        // page's edge are about 100 mm.
        const QPointF mm = (at - rect.topLeft()) / pixelsPerMm();
        const QList<ReportPainter::ChartBar> bars = ReportPainter::chartBars(laidOut.charts.first());
        for (qsizetype bar = 0; bar < bars.size(); ++bar)
            if (bars[bar].column.contains(mm)) {
                // Called on a hit alone, so the choice stays when the pointer moves off the bar.
                chooseBar(shown, int(bar));
                QToolTip::showText(event->globalPosition().toPoint(), bars[bar].text, viewport());
                return;
            }
        break;
    }
    QAbstractScrollArea::mouseMoveEvent(event);
}

} // namespace bazarnova
