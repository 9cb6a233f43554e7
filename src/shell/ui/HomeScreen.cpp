/*
 * Shows the shop's figures as a grid of cards and draws the last days' sales as bars. The
 * constructor builds the cards and an action for each shortcut, and refresh() fills the cards from
 * the books. A refresh comes when the screen is shown or its window becomes active again, and does
 * nothing while the database is closed. Object names tie the parts together: one name picks the
 * key shown in a card's title, names its action, and lets refresh() find the tax action again.
 */
#include "shell/ui/HomeScreen.h"

#include "books/Books.h"
#include "data/YearDatabase.h"
#include "kernel/Session.h"
#include "tax/TaxOutbox.h"
#include "values/Amount.h"
#include "values/Dates.h"
#include "widgets/ScreenColours.h"

#include <QAction>
#include <QEvent>
#include <QFrame>
#include <QGridLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPainter>
#include <QTableWidget>
#include <QVBoxLayout>

#include <algorithm>

namespace bazarnova {

SalesBars::SalesBars(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("salesBars"));
}

// Keeps the list and only asks for a repaint; paintEvent() runs later from the event loop. The
// list must run from oldest to newest, because the last entry is painted as today's.
void SalesBars::setDays(const QList<DaySales> &days)
{
    m_days = days;
    update();
}

void SalesBars::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QFontMetrics metrics(font());
    const int labelHeight = metrics.height();
    // The strip above the area holds the highest amount and the strip below it the day numbers. A
    // widget too small for both leaves no area, and nothing is drawn.
    const QRect area = rect().adjusted(8, labelHeight + 4, -8, -labelHeight - 4);
    if (m_days.isEmpty() || area.width() <= 0 || area.height() <= 0)
        return;
    // Starting from 0 means that days without sales leave the highest at 0, and the height below
    // then skips the division.
    qint64 highest = 0;
    for (const DaySales &day : m_days)
        highest = std::max(highest, day.total);
    painter.setPen(QColor(0x90, 0x90, 0x90));
    painter.drawLine(area.bottomLeft(), area.bottomRight());
    // With an area 300 wide and 30 days a slot is 10: the oldest day's slot starts 10 left of the
    // right edge, the newest day's 300 left of it. The bar takes the middle 7 of its 10.
    const double slot = double(area.width()) / double(m_days.size());
    for (qsizetype i = 0; i < m_days.size(); ++i) {
        const DaySales &day = m_days[i];
        // Right to left: the first (oldest) day on the right.
        const double left = area.right() - (i + 1) * slot;
        // The best day fills the whole height: in an area 100 high with a highest total of
        // 2,000,000, a day of 500,000 gets 25.
        const int height = highest > 0 ? int(double(area.height()) * double(day.total) / double(highest)) : 0;
        const QRectF bar(left + slot * 0.15, area.bottom() - height, slot * 0.7, height);
        painter.fillRect(bar, i == m_days.size() - 1 ? QColor(0x2e, 0x7d, 0x32) : QColor(0x42, 0x85, 0xf4));
        // The day of the month under every fifth bar and under today's.
        if ((m_days.size() - 1 - i) % 5 == 0) {
            // The count runs back from the newest bar, so today's has its number whatever the
            // length of the list: of 30 bars, those at 29, 24, 19, 14, 9 and 4 are labelled.
            painter.setPen(palette().color(QPalette::WindowText));
            // The text box is three slots wide and centred on the bar, as a number can be wider
            // than one slot.
            painter.drawText(QRectF(left - slot, area.bottom() + 2, 3 * slot, labelHeight), Qt::AlignCenter,
                             QString::number(DateDay(day.date)));
        }
    }
    painter.setPen(palette().color(QPalette::WindowText));
    painter.drawText(QRect(0, 0, width() - 8, labelHeight), Qt::AlignRight | Qt::AlignVCenter,
                     amountText(highest) + QLatin1Char(' ') + HomeTexts::Rials);
}

HomeScreen::HomeScreen(AppContext &context, const QList<HomeShortcut> &shortcuts, QWidget *parent)
    : QWidget(parent), m_context(context), m_shortcuts(shortcuts)
{
    setObjectName(QStringLiteral("homeScreen"));
    setLayoutDirection(Qt::RightToLeft);
    // Each key works from anywhere in the window that holds this screen. The action takes its own
    // copy of open, which must hold a function, since calling an empty one throws.
    for (const HomeShortcut &shortcut : m_shortcuts) {
        auto *action = new QAction(this);
        action->setObjectName(shortcut.objectName + QStringLiteral("Key"));
        action->setShortcut(shortcut.key);
        action->setShortcutContext(Qt::WindowShortcut);
        connect(action, &QAction::triggered, this, [open = shortcut.open] { open(); });
        addAction(action);
    }

    QFont big = font();
    big.setPointSizeF(big.pointSizeF() * 1.6);
    big.setBold(true);
    m_todayCount = new QLabel(this);
    m_todayCount->setObjectName(QStringLiteral("todayCount"));
    m_todayTotal = new QLabel(this);
    m_todayTotal->setObjectName(QStringLiteral("todayTotal"));
    m_todayTotal->setFont(big);
    auto *today = new QWidget(this);
    auto *todayLayout = new QVBoxLayout(today);
    todayLayout->setContentsMargins(0, 0, 0, 0);
    todayLayout->addWidget(m_todayTotal);
    todayLayout->addWidget(m_todayCount);

    m_cheques = new QLabel(this);
    m_cheques->setObjectName(QStringLiteral("dueChequesText"));
    m_lowStock = new QLabel(this);
    m_lowStock->setObjectName(QStringLiteral("lowStockText"));
    m_lowStock->setWordWrap(true);

    m_lastSales = new QTableWidget(0, int(HomeTexts::LastSalesColumns.size()), this);
    m_lastSales->setObjectName(QStringLiteral("lastSalesList"));
    m_lastSales->setHorizontalHeaderLabels(HomeTexts::LastSalesColumns);
    m_lastSales->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_lastSales->setSelectionMode(QAbstractItemView::NoSelection);
    // The list is for reading only: it cannot be edited or selected, and it stays out of the
    // keyboard focus.
    m_lastSales->setFocusPolicy(Qt::NoFocus);
    m_lastSales->verticalHeader()->hide();
    m_lastSales->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_lastSales->horizontalHeader()->setMinimumSectionSize(40); // narrow enough for a laptop at 1.5 scaling
    // This call sets the mode of all columns, so the exception for the code column has to follow
    // it.
    m_lastSales->horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);
    m_lastSales->horizontalHeader()->setSectionResizeMode(0, QHeaderView::ResizeToContents);

    m_bars = new SalesBars(this);

    auto *grid = new QGridLayout(this);
    grid->setContentsMargins(12, 12, 12, 12);
    grid->setSpacing(10);
    grid->addWidget(card(QStringLiteral("todaySales"), HomeTexts::TodaySales, today), 0, 0);
    grid->addWidget(card(QStringLiteral("dueCheques"), HomeTexts::DueCheques, m_cheques), 0, 1);
    grid->addWidget(card(QStringLiteral("lowStock"), HomeTexts::LowStock, m_lowStock), 0, 2);
    grid->addWidget(card(QStringLiteral("lastSales"), HomeTexts::LastSales, m_lastSales), 1, 0, 1, 2);
    grid->addWidget(card(QStringLiteral("chart"), HomeTexts::Chart, m_bars), 1, 2);
    auto *help = new QLabel(HomeTexts::Help, this);
    help->setObjectName(QStringLiteral("helpHint"));
    grid->addWidget(help, 2, 0, 1, 3);
    grid->setRowStretch(1, 1);
    for (int column = 0; column < 3; ++column)
        grid->setColumnStretch(column, 1);
    // Tax invoices near their deadline, beside the figures while the shop issues them.
    m_taxDeadline = new QLabel(this);
    m_taxDeadline->setObjectName(QStringLiteral("taxDeadlineText"));
    m_taxDeadline->setWordWrap(true);
    m_taxDeadline->setAlignment(Qt::AlignTop | Qt::AlignRight);
    m_taxCard = card(QStringLiteral("taxDeadline"), HomeTexts::TaxDeadline, m_taxDeadline);
    m_taxCard->hide();
    // The card stands in a fourth column without stretch, beside both rows, so the other three
    // share the width evenly while it is hidden.
    grid->addWidget(m_taxCard, 0, 3, 2, 1);
}

// The empty string for a name without a shortcut tells card() to show the caption alone.
QString HomeScreen::keyOf(const QString &objectName) const
{
    for (const HomeShortcut &shortcut : m_shortcuts)
        if (shortcut.objectName == objectName)
            return shortcut.key.toString(QKeySequence::NativeText);
    return {};
}

// Reads m_shortcuts through keyOf(), so the list must be set before the first card is built. The
// layout makes the frame the parent of the content, and the frame then owns it.
QWidget *HomeScreen::card(const QString &objectName, const QString &caption, QWidget *content)
{
    auto *frame = new QFrame(this);
    frame->setObjectName(objectName);
    frame->setFrameShape(QFrame::StyledPanel);
    // Without this the frame would not paint its own background, and the white set below would not
    // show.
    frame->setAutoFillBackground(true);
    QPalette palette = frame->palette();
    palette.setColor(QPalette::Window, Qt::white);
    frame->setPalette(palette);
    auto *layout = new QVBoxLayout(frame);
    const QString key = keyOf(objectName);
    auto *title = new QLabel(key.isEmpty() ? caption : QStringLiteral("%1  (%2)").arg(caption, key), frame);
    QFont bold = title->font();
    bold.setBold(true);
    title->setFont(bold);
    layout->addWidget(title);
    layout->addWidget(content, 1);
    return frame;
}

void HomeScreen::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    refresh();
}

// The activation event comes both when the window gains and when it loses activity, so
// isActiveWindow() lets only the gain through; a hidden screen reads nothing.
void HomeScreen::changeEvent(QEvent *event)
{
    QWidget::changeEvent(event);
    // Back from a working screen: what it stored shows at once.
    if (event->type() == QEvent::ActivationChange && isActiveWindow() && isVisible())
        refresh();
}

// With the database closed the texts stay as they were. Otherwise all figures are read again, and
// figures() hands out what was read last.
void HomeScreen::refresh()
{
    if (!m_context.database.isOpen())
        return;
    m_figures = m_context.books.read(homeFigures, m_context.session.today(), m_context.session.settings().chequeDays);
    m_todayTotal->setText(amountText(m_figures.today.total) + QLatin1Char(' ') + HomeTexts::Rials);
    m_todayCount->setText(HomeTexts::salesCount(m_figures.today.count));
    const DueReminder &due = m_figures.dueCheques;
    m_cheques->setText(HomeTexts::dueCheques(int(due.receivedToday.size()), int(due.issuedAhead.size()),
                                             due.daysAhead));
    m_lowStock->setText(HomeTexts::lowStock(m_figures.lowStockCount));
    m_lastSales->setRowCount(int(m_figures.lastSales.size()));
    for (int row = 0; row < m_figures.lastSales.size(); ++row) {
        const RecentInvoice &sale = m_figures.lastSales[row];
        const QStringList cells{QString::number(sale.code), sale.date, sale.party, amountText(sale.total),
                                amountText(sale.remainder)};
        for (int column = 0; column < cells.size(); ++column) {
            // The table owns its items, and setItem() deletes the one it replaces, so repeated
            // refreshes do not pile them up.
            auto *item = new QTableWidgetItem(cells[column]);
            if (column != 2)
                item->setTextAlignment(Qt::AlignCenter);
            m_lastSales->setItem(row, column, item);
        }
    }
    m_bars->setDays(m_figures.lastDays);
    // An empty result hides the tax card, while a result of 0 keeps it visible with the text that
    // nothing is near its deadline. If the session's date cannot be parsed, the computer's date is
    // used.
    const std::optional<int> nearDeadline = m_context.books.make<TaxOutboxStore>().nearDeadlineInUse(
        parseDate(m_context.session.today()).value_or(QDate::currentDate()));
    m_taxCard->setVisible(nearDeadline.has_value());
    // The key is switched off together with the card, so it cannot open the screen while the card
    // is hidden. No action is found when the shortcut was not passed in.
    if (auto *key = findChild<QAction *>(QStringLiteral("taxDeadlineKey")))
        key->setEnabled(nearDeadline.has_value());
    m_taxDeadline->setText(HomeTexts::taxDeadline(nearDeadline.value_or(0)));
}

} // namespace bazarnova
