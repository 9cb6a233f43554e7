// A tax invoice as the taxpayers' system takes it: its header, lines and the JSON packet made of them.
#pragma once

#include "tax/Vat.h"

#include <QByteArray>
#include <QDate>
#include <QJsonObject>
#include <QList>
#include <QString>

namespace bazarnova {

// The invoice's type (inty): 1 with the buyer identified, 2 without.
enum class TaxInvoiceType { Identified = 1, Unidentified = 2 };
// The invoice's subject (ins).
enum class TaxSubject { Main = 1, Corrective = 2, Cancelling = 3, Return = 4 };
// How it is settled (setm).
enum class TaxSettlement { Cash = 1, Credit = 2, Both = 3 };

struct TaxPacketLine {
    QString goodsId;      // sstid, 13 digits
    QString name;         // sstt
    QString unit;         // mu
    Quantity count;       // am
    qint64 unitPrice = 0; // fee, without tax
    VatLine amounts;      // prdis, dis, adis, vra, vam, tsstam
};

struct TaxPacketInput {
    QString taxNumber; // taxid
    QDate issued;      // indatim: noon of the day in Tehran
    qint64 serial = 0; // inno
    TaxInvoiceType type = TaxInvoiceType::Unidentified;
    TaxSubject subject = TaxSubject::Main;
    QString refersTo;           // irtaxid: the invoice it corrects, cancels or returns
    QString sellerEconomicCode; // tins
    QString branchCode;         // sbc
    int buyerKind = 0;          // tob: 1 person, 2 company
    QString buyerId;            // bid: national code or ID
    QString buyerEconomicCode;  // tinb
    QString buyerPostalCode;    // bpc
    QList<TaxPacketLine> lines;
    VatTotals totals;
    qint64 paid = 0; // what was paid when it was issued (cap); the rest is on credit (insp)
};

// The issue moment the packet names: 12:00 Tehran time of the day, in milliseconds from 1970.
qint64 issueMoment(QDate day);
TaxSettlement settlementOf(qint64 paid, qint64 total);

// The packet: {"header": {...}, "body": [...], "payments": []}; empty fields left out.
QJsonObject taxPacket(const TaxPacketInput &input);
// Packets as one file of a batch (an array, indented).
QByteArray packetsFile(const QList<QJsonObject> &packets);

} // namespace bazarnova
