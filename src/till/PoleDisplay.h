// A customer pole display on a serial line: two lines of twenty Latin characters, the line just sold and the total.
#pragma once

#include "till/PrinterLine.h"
#include "values/Quantity.h"

#include <QByteArray>
#include <QString>

#include <memory>

class QSerialPort;

namespace bazarnova {

namespace PoleTexts {
inline const QString NotSerial =
    QStringLiteral("نمايشگر ستوني مشتري «%1» بايد روي درگاه سريال باشد؛ مانند serial:/dev/ttyUSB1@9600");
inline const QString Stopped = QStringLiteral("نمايشگر ستوني مشتري %1 پاسخ نمي دهد؛ فروش بدون آن ادامه مي يابد");
} // namespace PoleTexts

// What the pole shows, as bytes of the common VFD command set (the Epson customer display's):
// clear, then each line placed by its row. The poles sold here have no Persian letters:
// they get Latin digits and a short English word.
namespace Pole {
inline constexpr int kColumns = 20;
// Two lines, each cut or padded to the pole's width; (amounts by amountText, in Latin digits).
QByteArray lines(const QString &first, const QString &second);
QByteArray item(const Quantity &count, qint64 lineTotal, qint64 total);
QByteArray payment(qint64 total, qint64 paid);
QByteArray welcome();
} // namespace Pole

// The till's pole, its line kept open while the program runs (a pole takes a burst at
// every scan). One for the program; none when the settings name no pole.
class PoleDisplay {
public:
    static Outcome<PoleDisplay *> forTill(const QString &written);
    // The pole's path as the settings write it: a serial line only.
    static Outcome<PrinterPath> pathOf(const QString &written);
    ~PoleDisplay();

    Status show(const QByteArray &bytes);

private:
    explicit PoleDisplay(const PrinterPath &path);
    PrinterPath m_path;
    std::unique_ptr<QSerialPort> m_port;
};

} // namespace bazarnova
