#include "till/PoleDisplay.h"

#include "values/Amount.h"

#include <QCoreApplication>
#include <QSerialPort>

namespace bazarnova {

namespace Pole {

namespace {

QByteArray fitted(const QString &text)
{
    return text.left(kColumns).leftJustified(kColumns, QLatin1Char(' ')).toLatin1();
}

// A word at the left, the amount at the right. The largest amount (13 characters) leaves
// room for "CHANGE"; past it the word gives way, then the separators.
QString spread(const QString &word, QString amount)
{
    if (amount.size() >= kColumns)
        amount.remove(QLatin1Char(','));
    const qsizetype room = kColumns - amount.size() - 1;
    return room <= 0 ? amount : word.left(room).leftJustified(room + 1, QLatin1Char(' ')) + amount;
}

} // namespace

QByteArray lines(const QString &first, const QString &second)
{
    QByteArray out("\x0c", 1);                                 // clear
    out += QByteArray("\x1f\x24\x01\x01", 4) + fitted(first);  // US $: column 1, row 1
    out += QByteArray("\x1f\x24\x01\x02", 4) + fitted(second); // column 1, row 2
    return out;
}

QByteArray item(const Quantity &count, qint64 lineTotal, qint64 total)
{
    return lines(spread(QStringLiteral("x") + count.toText(), amountText(lineTotal)),
                 spread(QStringLiteral("TOTAL"), amountText(total)));
}

QByteArray payment(qint64 total, qint64 paid)
{
    if (paid <= total)
        return lines(spread(QStringLiteral("TOTAL"), amountText(total)),
                     spread(QStringLiteral("PAID"), amountText(paid)));
    return lines(spread(QStringLiteral("PAID"), amountText(paid)),
                 spread(QStringLiteral("CHANGE"), amountText(paid - total)));
}

QByteArray welcome()
{
    return lines(QStringLiteral("WELCOME"), QString());
}

} // namespace Pole

PoleDisplay::PoleDisplay(const PrinterPath &path) : m_path(path), m_port(std::make_unique<QSerialPort>()) {}

PoleDisplay::~PoleDisplay() = default;

Outcome<PrinterPath> PoleDisplay::pathOf(const QString &written)
{
    const Outcome<PrinterPath> path = PrinterPath::parse(written);
    if (path && path.value().kind != PrinterPath::Kind::Serial)
        return Outcome<PrinterPath>::failure(PoleTexts::NotSerial.arg(written.trimmed()));
    return path;
}

namespace {
std::unique_ptr<PoleDisplay> &thePole()
{
    static std::unique_ptr<PoleDisplay> pole;
    return pole;
}
} // namespace

Outcome<PoleDisplay *> PoleDisplay::forTill(const QString &written)
{
    std::unique_ptr<PoleDisplay> &pole = thePole();
    // The line closes while the application still runs, not among the static destructors after it.
    static const bool closedAtExit = [] {
        qAddPostRoutine([] { thePole().reset(); });
        return true;
    }();
    Q_UNUSED(closedAtExit);
    if (written.trimmed().isEmpty()) {
        pole.reset();
        return Outcome<PoleDisplay *>::success(nullptr);
    }
    const Outcome<PrinterPath> path = pathOf(written);
    if (!path)
        return Outcome<PoleDisplay *>::failure(path);
    if (!pole || pole->m_path.place != path.value().place || pole->m_path.number != path.value().number)
        pole.reset(new PoleDisplay(path.value()));
    return Outcome<PoleDisplay *>::success(pole.get());
}

Status PoleDisplay::show(const QByteArray &bytes)
{
    // A pole unplugged and plugged back is opened again at the next scan.
    if (!m_port->isOpen())
        if (const Status opened = openSerialLine(m_path, *m_port); !opened)
            return opened;
    const Status written = writeToSerialLine(*m_port, m_path, bytes);
    if (!written)
        m_port->close();
    return written;
}

} // namespace bazarnova
