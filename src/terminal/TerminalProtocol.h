// The line protocol of the card terminal link: one line of tagged fields each way.
#pragma once

#include <QByteArray>
#include <QHash>
#include <QString>

#include <optional>

namespace bazarnova {

// What the program asks of the terminal: a sale (the customer pays) or a refund (the shop
// pays back), of an amount, for one payment of the journal (its key) on one invoice.
struct TerminalRequest {
    enum class Purpose { Sale, Refund };
    Purpose purpose = Purpose::Sale;
    qint64 payment = 0; // the journal's key, echoed back so that an answer names its request
    qint64 amount = 0;  // whole rials
    QString invoice;    // for the terminal's slip: kind and code, "3-17"
};

// What the terminal said about one request.
struct TerminalAnswer {
    bool approved = false;
    qint64 payment = 0;
    qint64 amount = 0;
    QString rrn;    // retrieval reference (tracking) number
    QString stan;   // system trace audit number
    QString card;   // the card number masked: 603799******1234
    QString stamp;  // the terminal's date and time
    QString reason; // why it declined, as the terminal gave it
};

// One line of "TAG=value" fields joined by ";" and ended by a line feed, in ASCII:
//   to the terminal:   MSG=SALE;ID=17;AMT=1200000;INV=3-17
//                      MSG=REFUND;ID=18;AMT=300000;INV=4-2
//   from the terminal: MSG=RESULT;ID=17;RES=APPROVED;AMT=1200000;RRN=…;STAN=…;PAN=…;TIME=…
//                      MSG=RESULT;ID=17;RES=DECLINED;AMT=1200000;REASON=51
// A value holds neither ";" nor "=" nor a line end; unknown tags are ignored.
namespace TerminalProtocol {

QByteArray requestLine(const TerminalRequest &request);
std::optional<TerminalRequest> readRequest(const QByteArray &line);
QByteArray answerLine(const TerminalAnswer &answer);
// Nothing for a line that is not a well-formed result (missing ID, AMT or RES).
std::optional<TerminalAnswer> readAnswer(const QByteArray &line);

// The fields of a line, by tag.
QHash<QByteArray, QByteArray> fields(const QByteArray &line);

} // namespace TerminalProtocol
} // namespace bazarnova
