// The JSON packet of a tax invoice, with the field names of the taxpayers' system.
#include "tax/TaxPacket.h"

#include "tax/TaxNumber.h"

#include <QDateTime>
#include <QJsonArray>
#include <QJsonDocument>
#include <QTimeZone>

namespace bazarnova {

namespace {

void putText(QJsonObject &object, const char *key, const QString &value)
{
    // An empty text leaves its key out of the packet altogether instead of writing an empty
    // string.
    if (!value.isEmpty())
        object.insert(QLatin1String(key), value);
}

void putAmount(QJsonObject &object, const char *key, qint64 value)
{
    // Unlike texts, amounts are written even when zero, so the keys stay present.
    object.insert(QLatin1String(key), QJsonValue(value));
}

// A rate or count as the packet writes numbers: a whole number plainly, else its decimals.
QJsonValue decimal(Quantity value)
{
    // A rate of 9 is held as 9000 thousandths and written as 9; 12.5 is held as 12500, does not
    // divide evenly, and takes its stored form.
    if (value.thousandths() % Quantity::kScale == 0)
        return QJsonValue(value.thousandths() / Quantity::kScale);
    return QJsonValue(value.toStored());
}

} // namespace

qint64 issueMoment(QDate day)
{
    constexpr int kTehranOffset = 3 * 3600 + 30 * 60; // no daylight saving since 1401
    // The books give a day without a time, so noon stands for it. The fixed offset makes the
    // result independent of the computer's time zone: noon at +03:30 is 08:30 UTC on the same
    // date.
    return QDateTime(day, QTime(12, 0), QTimeZone(kTehranOffset)).toMSecsSinceEpoch();
}

TaxSettlement settlementOf(qint64 paid, qint64 total)
{
    // Tested first, so an invoice with a total of zero and nothing paid counts as cash. Of a total
    // of 100, paying 100 is cash, 0 is credit and 40 is both.
    if (paid >= total)
        return TaxSettlement::Cash;
    return paid <= 0 ? TaxSettlement::Credit : TaxSettlement::Both;
}

QJsonObject taxPacket(const TaxPacketInput &input)
{
    QJsonObject header;
    putText(header, "taxid", input.taxNumber);
    // Both moments carry the same noon of the issue day, as only the day is known.
    putAmount(header, "indatim", issueMoment(input.issued));
    putAmount(header, "indati2m", issueMoment(input.issued));
    putAmount(header, "inty", int(input.type));
    putText(header, "inno", serialText(input.serial));
    // Left out when the invoice refers to no earlier one, since putText skips empty texts.
    putText(header, "irtaxid", input.refersTo);
    putAmount(header, "inp", 1); // sale of goods and services
    putAmount(header, "ins", int(input.subject));
    putText(header, "tins", input.sellerEconomicCode);
    putText(header, "sbc", input.branchCode);
    // The buyer's fields go in for an identified invoice only; for other types they are left out
    // even when the input has them.
    if (input.type == TaxInvoiceType::Identified) {
        putAmount(header, "tob", input.buyerKind);
        putText(header, "bid", input.buyerId);
        putText(header, "tinb", input.buyerEconomicCode);
        putText(header, "bpc", input.buyerPostalCode);
    }
    putAmount(header, "tprdis", input.totals.beforeDiscount);
    putAmount(header, "tdis", input.totals.discount);
    putAmount(header, "tadis", input.totals.afterDiscount);
    putAmount(header, "tvam", input.totals.vat);
    putAmount(header, "todam", 0);
    putAmount(header, "tbill", input.totals.withVat);
    const TaxSettlement settlement = settlementOf(input.paid, input.totals.withVat);
    putAmount(header, "setm", int(settlement));
    // Clamped so that the cash and credit parts add up to the total: 120 paid on 100 gives 100 and
    // 0, and a negative payment gives 0 and 100. The total itself must not be negative, as
    // std::clamp needs its lower limit not above the upper.
    const qint64 cash = std::clamp<qint64>(input.paid, 0, input.totals.withVat);
    putAmount(header, "cap", cash);
    putAmount(header, "insp", input.totals.withVat - cash);
    putAmount(header, "tvop", input.totals.vat);

    QJsonArray body;
    // Lines keep the order of the input. Count and rate go through decimal because they may have
    // fractions, while the amounts are whole numbers.
    for (const TaxPacketLine &line : input.lines) {
        QJsonObject item;
        putText(item, "sstid", line.goodsId);
        putText(item, "sstt", line.name);
        putText(item, "mu", line.unit);
        item.insert(QLatin1String("am"), decimal(line.count));
        putAmount(item, "fee", line.unitPrice);
        putAmount(item, "prdis", line.amounts.beforeDiscount);
        putAmount(item, "dis", line.amounts.discount);
        putAmount(item, "adis", line.amounts.afterDiscount);
        item.insert(QLatin1String("vra"), decimal(line.amounts.percent));
        putAmount(item, "vam", line.amounts.vat);
        putAmount(item, "tsstam", line.amounts.withVat);
        body.append(item);
    }
    QJsonObject packet;
    packet.insert(QLatin1String("header"), header);
    packet.insert(QLatin1String("body"), body);
    // The key is written with an empty array; what was paid is told by the header's settlement
    // fields.
    packet.insert(QLatin1String("payments"), QJsonArray());
    return packet;
}

QByteArray packetsFile(const QList<QJsonObject> &packets)
{
    // The top level is an array even for a single packet, and an empty list gives an empty array.
    QJsonArray all;
    for (const QJsonObject &packet : packets)
        all.append(packet);
    return QJsonDocument(all).toJson(QJsonDocument::Indented);
}

} // namespace bazarnova
