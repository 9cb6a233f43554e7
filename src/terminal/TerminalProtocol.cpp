// Writing and reading the terminal link's lines of tagged fields.
#include "terminal/TerminalProtocol.h"

#include <QList>

namespace bazarnova::TerminalProtocol {

namespace {

// A value that would break the line loses the characters that break it.
QByteArray clean(const QString &value)
{
    // Characters that Latin-1 lacks, Persian letters among them, do not survive this conversion.
    QByteArray bytes = value.toLatin1();
    // These four characters are what the reader splits on: a ";" left in a value would start a new
    // field. "a;b=c" becomes "abc".
    bytes.replace(';', "").replace('=', "").replace('\n', "").replace('\r', "");
    return bytes;
}

// Keeps the fields in list order: ID 17 and AMT 500 become "ID=17;AMT=500" and a line feed, which
// the receiver waits for. Values are written as given, so free text must pass through clean()
// first.
QByteArray joined(const QList<std::pair<QByteArray, QByteArray>> &tagged)
{
    QList<QByteArray> parts;
    for (const auto &[tag, value] : tagged)
        parts << tag + '=' + value;
    return parts.join(';') + '\n';
}

std::optional<qint64> number(const QHash<QByteArray, QByteArray> &fields, const QByteArray &tag)
{
    bool ok = false;
    // A missing tag yields an empty value, which fails to parse just as "12a" does, so both come
    // back as nothing. A plain "0" is a number and stays distinct from an absent field.
    const qint64 value = fields.value(tag).toLongLong(&ok);
    return ok ? std::optional<qint64>(value) : std::nullopt;
}

} // namespace

QHash<QByteArray, QByteArray> fields(const QByteArray &line)
{
    QHash<QByteArray, QByteArray> found;
    for (const QByteArray &part : line.trimmed().split(';')) {
        // Only the first "=" divides tag from value, so "REASON=a=b" reads as "a=b".
        const qsizetype equals = part.indexOf('=');
        // Parts with no "=" or no tag before it are skipped. Tags are stored in upper case, so
        // lookups must use upper case too; when a tag is repeated, the last value wins.
        if (equals > 0)
            found.insert(part.left(equals).trimmed().toUpper(), part.mid(equals + 1).trimmed());
    }
    return found;
}

QByteArray requestLine(const TerminalRequest &request)
{
    return joined({{"MSG", request.purpose == TerminalRequest::Purpose::Refund ? "REFUND" : "SALE"},
                   {"ID", QByteArray::number(request.payment)},
                   {"AMT", QByteArray::number(request.amount)},
                   {"INV", clean(request.invoice)}});
}

std::optional<TerminalRequest> readRequest(const QByteArray &line)
{
    const QHash<QByteArray, QByteArray> tagged = fields(line);
    const QByteArray kind = tagged.value("MSG");
    const std::optional<qint64> id = number(tagged, "ID");
    const std::optional<qint64> amount = number(tagged, "AMT");
    // Only tags are upper-cased, not values, so "MSG=sale" is refused. INV may be missing and is
    // then read as empty.
    if ((kind != "SALE" && kind != "REFUND") || !id || !amount)
        return std::nullopt;
    TerminalRequest request;
    request.purpose = kind == "REFUND" ? TerminalRequest::Purpose::Refund : TerminalRequest::Purpose::Sale;
    request.payment = *id;
    request.amount = *amount;
    request.invoice = QString::fromLatin1(tagged.value("INV"));
    return request;
}

QByteArray answerLine(const TerminalAnswer &answer)
{
    QList<std::pair<QByteArray, QByteArray>> tagged{{"MSG", "RESULT"},
                                                    {"ID", QByteArray::number(answer.payment)},
                                                    {"RES", answer.approved ? "APPROVED" : "DECLINED"},
                                                    {"AMT", QByteArray::number(answer.amount)}};
    // The reader does not require any of the fields added here; what one kind of answer leaves out
    // is read back as an empty string.
    if (answer.approved)
        tagged += {{"RRN", clean(answer.rrn)},
                   {"STAN", clean(answer.stan)},
                   {"PAN", clean(answer.card)},
                   {"TIME", clean(answer.stamp)}};
    else
        tagged += {{"REASON", clean(answer.reason)}};
    return joined(tagged);
}

std::optional<TerminalAnswer> readAnswer(const QByteArray &line)
{
    const QHash<QByteArray, QByteArray> tagged = fields(line);
    const QByteArray result = tagged.value("RES");
    const std::optional<qint64> id = number(tagged, "ID");
    const std::optional<qint64> amount = number(tagged, "AMT");
    // AMT is required of a declined answer as well, because the caller compares the amount before
    // it looks at the result.
    if (tagged.value("MSG") != "RESULT" || (result != "APPROVED" && result != "DECLINED") || !id || !amount)
        return std::nullopt;
    TerminalAnswer answer;
    // RES was checked above to be one of two words, so anything but APPROVED here is DECLINED.
    answer.approved = result == "APPROVED";
    answer.payment = *id;
    answer.amount = *amount;
    answer.rrn = QString::fromLatin1(tagged.value("RRN"));
    answer.stan = QString::fromLatin1(tagged.value("STAN"));
    answer.card = QString::fromLatin1(tagged.value("PAN"));
    answer.stamp = QString::fromLatin1(tagged.value("TIME"));
    answer.reason = QString::fromLatin1(tagged.value("REASON"));
    return answer;
}

} // namespace bazarnova::TerminalProtocol
