// The line to a till's raw ESC/POS printer: a network printer's port 9100, a serial line, or a raw CUPS queue.
#pragma once

#include "values/Outcome.h"

#include <QByteArray>
#include <QString>

class QSerialPort;

namespace bazarnova {

namespace PrinterTexts {
inline const QString NoPrinter = QStringLiteral("چاپگر صندوق در تنظيمات تعيين نشده است");
inline const QString BadPath = QStringLiteral(
    "نشاني چاپگر صندوق «%1» شناخته نيست؛ مانند tcp://192.168.1.50:9100 يا serial:/dev/ttyUSB0 يا cups:نام-صف بنويسيد");
inline const QString Refused = QStringLiteral("چاپگر %1 اتصال را نپذيرفت: %2");
inline const QString NoAnswer = QStringLiteral("چاپگر %1 در ميان چاپ پاسخ نداد؛ رسيد را دوباره چاپ کنيد");
inline const QString PortMissing = QStringLiteral("درگاه سريال %1 پيدا نشد");
inline const QString PortBusy = QStringLiteral("درگاه سريال %1 در دست برنامه ديگري است");
inline const QString PortFailed = QStringLiteral("درگاه سريال %1 باز نشد: %2");
inline const QString QueueFailed = QStringLiteral("صف چاپ %1 رسيد را نپذيرفت: %2");
} // namespace PrinterTexts

// Where the bytes go, as the till's settings write it:
//   tcp://host[:port]    a network printer (port 9100 when not given)
//   serial:/dev/ttyUSB0[@baud]   a serial or USB-serial line (9600 baud when not given)
//   cups:queue           a CUPS queue that passes the bytes raw (lp -o raw)
struct PrinterPath {
    enum class Kind { Network, Serial, CupsRaw };
    Kind kind = Kind::Network;
    QString place;  // host, device or queue
    int number = 0; // port or baud

    static Outcome<PrinterPath> parse(const QString &text);
    QString shown() const;
};

// Sends the bytes and waits until they are gone; fails with the Persian reason when the
// printer is not there, refuses, or stops taking bytes for `timeoutMs`.
Status sendToPrinter(const PrinterPath &path, const QByteArray &bytes, int timeoutMs = 5000);

// A serial path's line opened for writing, for a device that takes many small writes (the pole display).
Status openSerialLine(const PrinterPath &path, QSerialPort &port);
Status writeToSerialLine(QSerialPort &port, const PrinterPath &path, const QByteArray &bytes, int timeoutMs = 2000);

} // namespace bazarnova
