// The rows of the shop's settings (the Settings table; the program reads its first row).
#pragma once

#include "data/Operation.h"
#include "data/PreparedStatement.h"

#include <QByteArray>
#include <QSqlDatabase>
#include <QString>

#include <optional>

namespace bazarnova {

// The one row of shop and print settings, as the program reads it.
struct ShopSettings {
    QString shopName;        // above every page and list
    QString invoiceHeading;  // invoice heading
    QString invoiceMessage;  // message printed on invoices
    QString addressAndPhone; // address and telephone
    QString webSite;         // web site
    QString smsNumber;       // text-message number
    QString email;
    int invoiceRows = 15;     // lines of a new invoice's grid
    int printPaper = 0;       // 0 large paper, 1 small (receipt)
    int printDestination = 0; // 0 preview, 1 print
    int discountKind = 0;     // discount: 0 percent, 1 amount
    int goodsInsertion = 1;   // goods insertion: 0 manual, 1 automatic
    int goodsRepetition = 0;  // goods repetition: 0 allowed, 1 not
    int signaturePrinted = 0; // 1: print the signature picture
    int scanCount = 1;        // the count a scanned goods brings into its line
    int quickSalePrint = 0;   // a quick cash sale: 0 not printed, 1 printed without asking
    int chequeDays = 3;       // the login reminds of the shop's own cheques due this many days ahead
    int receiptRoll = 58;     // the receipt roll's width in millimetres: 58 or 80

    bool discountIsAmount() const { return discountKind == 1; }
    bool goodsNamesTyped() const { return goodsInsertion == 0; }
    bool goodsRepeatable() const { return goodsRepetition == 0; }
    bool printsOnReceipt() const { return printPaper == 1; }
    bool printsWithPreview() const { return printDestination == 0; }
    bool printsSignature() const { return signaturePrinted == 1; }
    bool printsQuickSale() const { return quickSalePrint == 1; }
};

namespace SettingsLimits {
inline constexpr int MinRows = 1;
inline constexpr int MaxRows = 98;
inline constexpr int DefaultRows = 15; // what a stored 0 means at login
inline constexpr int MinScanCount = 1; // an empty stored count (older files) reads as this
inline constexpr int MaxScanCount = 999;
inline constexpr int DefaultChequeDays = 3; // an empty stored number (older files) reads as this
inline constexpr int MaxChequeDays = 60;
} // namespace SettingsLimits

// The first row as stored: texts as they are, an empty number as 0.
struct StoredSettings {
    ShopSettings settings;
    bool chequeDaysEmpty = false; // older files have no number there
};

class SettingsRows {
public:
    explicit SettingsRows(QSqlDatabase db);

    // Nothing when the table has no row.
    std::optional<StoredSettings> first() const;
    QByteArray signature() const;
    // Whether the table has a row; nothing when it could not be read.
    std::optional<bool> hasRow() const;

    // A row with nothing set but a row count of 0.
    bool addRow(Operation &operation);
    // The first row takes every setting as given.
    bool update(Operation &operation, const ShopSettings &settings);
    bool updateSignature(Operation &operation, const QByteArray &picture);
    // The shop's logo as its file was loaded; empty when none is set.
    QByteArray logo() const;
    bool updateLogo(Operation &operation, const QByteArray &picture);

private:
    QSqlDatabase m_db;
    PreparedStatement m_addRow;
    PreparedStatement m_update;
    PreparedStatement m_updateSignature;
    PreparedStatement m_updateLogo;
};

} // namespace bazarnova
