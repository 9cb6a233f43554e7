// The window on the screen that faces the customer: the lines, the total, paid and change in large Persian text.
#pragma once

#include "till/TillSettings.h"
#include "values/Quantity.h"

#include <QWidget>

class QLabel;
class QTableWidget;

namespace bazarnova {

namespace DisplayTexts {
inline const QString Title = QStringLiteral("نمايشگر مشتري");
inline const QString Goods = QStringLiteral("كالا");
inline const QString Count = QStringLiteral("تعداد");
inline const QString Amount = QStringLiteral("مبلغ");
inline const QString Total = QStringLiteral("جمع: %1 ريال");
inline const QString Paid = QStringLiteral("دريافتي: %1");
inline const QString Change = QStringLiteral("باقي پول: %1");
inline const QString Welcome = QStringLiteral("خوش آمديد");
} // namespace DisplayTexts

// What the customer may see of the sale: never a cost or a profit.
struct DisplayLine {
    QString goods;
    Quantity count;
    qint64 total = 0;
};

class CustomerDisplay : public QWidget {
    Q_OBJECT
public:
    // The till's display, full screen on the screen the settings chose; none when no screen
    // is chosen or that screen is not there now. One for the whole program.
    static CustomerDisplay *forTill(const TillSettings &settings);

    void showSale(const QList<DisplayLine> &lines, qint64 total, qint64 paid);
    void clear();

private:
    CustomerDisplay();

    QTableWidget *m_lines;
    QLabel *m_total;
    QLabel *m_paid;
    QLabel *m_change;
};

} // namespace bazarnova
