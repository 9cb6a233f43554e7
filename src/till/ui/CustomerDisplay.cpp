/*
 * Shows the running sale in a frameless window on the customer's screen. Callers get the window
 * from forTill(), which places it and may return null, then feed it through showSale() or set it
 * back to the greeting with clear(). The window keeps no copy of the sale: each showSale()
 * rewrites the table and the three labels from its arguments.
 */
#include "till/ui/CustomerDisplay.h"

#include "values/Amount.h"

#include <QGuiApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPointer>
#include <QScreen>
#include <QTableWidget>
#include <QVBoxLayout>

namespace bazarnova {

namespace {

// The object name lets a label be found from outside the class. The parent owns the label.
QLabel *bigLabel(const QString &name, int pixels, QWidget *parent)
{
    auto *label = new QLabel(parent);
    label->setObjectName(name);
    QFont font = label->font();
    font.setPixelSize(pixels);
    font.setBold(true);
    label->setFont(font);
    label->setAlignment(Qt::AlignCenter);
    return label;
}

} // namespace

CustomerDisplay *CustomerDisplay::forTill(const TillSettings &settings)
{
    // A QPointer turns null when the widget is destroyed, so the next call builds a new window
    // instead of using a dead one.
    static QPointer<CustomerDisplay> display;
    const QList<QScreen *> screens = QGuiApplication::screens();
    // The setting is an index into the present screen list, which shrinks when a screen is
    // unplugged, so it is checked on each call. With two screens, 0 and 1 pass and 2 gives null.
    if (settings.displayScreen < 0 || settings.displayScreen >= screens.size()) {
        // A window shown earlier is hidden, not deleted, and is used again once the setting names
        // a present screen.
        if (display)
            display->hide();
        return nullptr;
    }
    if (!display)
        display = new CustomerDisplay;
    QScreen *screen = screens[settings.displayScreen];
    // Repeated calls with nothing changed skip the placing, so the full-screen window is not moved
    // and shown anew each time.
    if (display->screen() != screen || !display->isVisible()) {
        display->setScreen(screen);
        display->setGeometry(screen->geometry());
        display->showFullScreen();
    }
    return display;
}

// Refusing focus, together with showing without activation, keeps keyboard input in the cashier's
// window when this one appears.
CustomerDisplay::CustomerDisplay()
    : QWidget(nullptr, Qt::Window | Qt::FramelessWindowHint | Qt::WindowDoesNotAcceptFocus)
{
    setObjectName(QStringLiteral("customerDisplay"));
    setWindowTitle(DisplayTexts::Title);
    setAttribute(Qt::WA_ShowWithoutActivating);
    setLayoutDirection(Qt::RightToLeft);
    setStyleSheet(QStringLiteral("QWidget#customerDisplay { background: #10243e; } QLabel { color: white; }"
                                 "QHeaderView::section { font-size: 22px; font-weight: bold; }"));
    auto *layout = new QVBoxLayout(this);
    m_lines = new QTableWidget(0, 3, this);
    m_lines->setObjectName(QStringLiteral("lines"));
    m_lines->setHorizontalHeaderLabels({DisplayTexts::Goods, DisplayTexts::Count, DisplayTexts::Amount});
    m_lines->horizontalHeader()->setSectionResizeMode(0, QHeaderView::Stretch);
    m_lines->horizontalHeader()->setSectionResizeMode(1, QHeaderView::ResizeToContents);
    m_lines->horizontalHeader()->setSectionResizeMode(2, QHeaderView::ResizeToContents);
    m_lines->verticalHeader()->hide();
    m_lines->setFocusPolicy(Qt::NoFocus);
    m_lines->setEditTriggers(QAbstractItemView::NoEditTriggers);
    QFont font = m_lines->font();
    font.setPixelSize(26);
    m_lines->setFont(font);
    m_lines->verticalHeader()->setDefaultSectionSize(40);
    layout->addWidget(m_lines, 1);
    m_total = bigLabel(QStringLiteral("total"), 54, this);
    layout->addWidget(m_total);
    auto *money = new QHBoxLayout;
    m_paid = bigLabel(QStringLiteral("paid"), 34, this);
    m_change = bigLabel(QStringLiteral("change"), 34, this);
    money->addWidget(m_paid);
    money->addWidget(m_change);
    layout->addLayout(money);
    // Comes last because clear() writes to the table and all three labels, which must exist by
    // then.
    clear();
}

void CustomerDisplay::showSale(const QList<DisplayLine> &lines, qint64 total, qint64 paid)
{
    // Shrinking the count deletes the surplus rows with their items, so a removed sale line leaves
    // nothing behind.
    m_lines->setRowCount(int(lines.size()));
    for (int row = 0; row < lines.size(); ++row) {
        const DisplayLine &line = lines[row];
        const QStringList cells{line.goods, line.count.toText(), amountText(line.total)};
        for (int column = 0; column < cells.size(); ++column) {
            auto *item = new QTableWidgetItem(cells[column]);
            item->setTextAlignment(column == 0 ? Qt::AlignRight | Qt::AlignVCenter : Qt::AlignCenter);
            // The table takes ownership of the item and deletes the one that was in the cell.
            m_lines->setItem(row, column, item);
        }
    }
    if (!lines.isEmpty())
        m_lines->scrollToBottom(); // the goods just scanned
    m_total->setText(DisplayTexts::Total.arg(amountText(total)));
    m_paid->setText(paid > 0 ? DisplayTexts::Paid.arg(amountText(paid)) : QString());
    // With a total of 150,000 and 200,000 paid, the change reads 50,000. An exact or short payment
    // leaves the label blank.
    m_change->setText(paid > total ? DisplayTexts::Change.arg(amountText(paid - total)) : QString());
}

void CustomerDisplay::clear()
{
    // Dropping the rows keeps the column headers, which QTableWidget::clear() would remove too.
    m_lines->setRowCount(0);
    m_total->setText(DisplayTexts::Welcome);
    m_paid->clear();
    m_change->clear();
}

} // namespace bazarnova
