// The home screen beside the main menu: the day's figures, each a key away from its screen.
#pragma once

#include "kernel/AppContext.h"
#include "reports/HomeFigures.h"

#include <QKeySequence>
#include <QWidget>

#include <functional>

class QLabel;
class QTableWidget;

namespace bazarnova {

namespace HomeTexts {
inline const QString TodaySales = QStringLiteral("فروش امروز");
inline QString salesCount(int count)
{
    return QStringLiteral("%1 فاکتور").arg(count);
}
inline const QString Rials = QStringLiteral("ریال");
inline const QString DueCheques = QStringLiteral("چک‌های سررسید");
inline QString dueCheques(int receivedToday, int issuedAhead, int daysAhead)
{
    return QStringLiteral("دریافتی سررسید امروز: %1\nپرداختی تا %2 روز آینده: %3")
        .arg(receivedToday)
        .arg(daysAhead)
        .arg(issuedAhead);
}
inline const QString LowStock = QStringLiteral("کالاهای کم‌موجود");
inline QString lowStock(int count)
{
    return count == 0 ? QStringLiteral("هیچ کالایی به حداقل موجودی نرسیده است")
                      : QStringLiteral("%1 کالا در حداقل موجودی یا کمتر").arg(count);
}
inline const QString LastSales = QStringLiteral("آخرین فاکتورهای فروش");
inline const QString Chart = QStringLiteral("فروش ۳۰ روز گذشته");
inline const QStringList LastSalesColumns{QStringLiteral("کد"), QStringLiteral("تاریخ"), QStringLiteral("مشتری"),
                                          QStringLiteral("مبلغ"), QStringLiteral("مانده")};
inline const QString Help = QStringLiteral("راهنما: Shift+F1");
inline const QString TaxDeadline = QStringLiteral("سامانه موديان");
inline QString taxDeadline(int count)
{
    return count == 0
               ? QStringLiteral("هيچ صورتحساب مالياتي به مهلت ارسال نزديك نيست")
               : QStringLiteral("%1 صورتحساب مالياتي تا ۳ روز ديگر به مهلت ارسال ميرسد يا از آن گذشته است").arg(count);
}
} // namespace HomeTexts

// The bars of the last days' sales, the newest on the left as a right-to-left page reads.
class SalesBars : public QWidget {
public:
    explicit SalesBars(QWidget *parent = nullptr);
    void setDays(const QList<DaySales> &days);
    QSize sizeHint() const override { return {420, 160}; }
    QSize minimumSizeHint() const override { return {240, 110}; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QList<DaySales> m_days;
};

// One of the home screen's figures: its caption, the key that opens its screen, and what
// that key does. A figure that is not there yet (cash in the open shift, tax invoices
// near their deadline) takes its place among them when its screen comes.
struct HomeShortcut {
    QString objectName;
    QKeySequence key;
    std::function<void()> open;
};

class HomeScreen : public QWidget {
    Q_OBJECT
public:
    // The keys open: sales (the sales register), cheques, low stock, last sales, chart, the
    // tax outbox (taxDeadline).
    HomeScreen(AppContext &context, const QList<HomeShortcut> &shortcuts, QWidget *parent = nullptr);

    // Reads the figures again (the main menu calls it whenever it comes back).
    void refresh();
    const HomeFigures &figures() const { return m_figures; }

protected:
    void showEvent(QShowEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    QWidget *card(const QString &objectName, const QString &caption, QWidget *content);
    QString keyOf(const QString &objectName) const;

    AppContext &m_context;
    QList<HomeShortcut> m_shortcuts;
    HomeFigures m_figures;
    QLabel *m_todayCount;
    QLabel *m_todayTotal;
    QLabel *m_cheques;
    QLabel *m_lowStock;
    QTableWidget *m_lastSales;
    SalesBars *m_bars;
    QWidget *m_taxCard; // while tax invoices are in use
    QLabel *m_taxDeadline;
};

} // namespace bazarnova
