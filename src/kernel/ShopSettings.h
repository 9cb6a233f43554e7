#pragma once

#include "data/Operation.h"
#include "values/Outcome.h"

#include <QByteArray>
#include <QSqlDatabase>
#include <QString>

#include <optional>

namespace bazarnova {

// The one row of shop and print settings, as the program reads it.
struct ShopSettings {
    QString companyName; // CompanyName
    QString titr;        // invoice heading
    QString msg1;        // message printed on invoices
    QString msg2;        // address and telephone
    QString sait;        // web site
    QString sms;         // text-message number
    QString email;
    int rowF = 15;       // lines of a new invoice's grid
    int typePrint = 0;   // 0 large paper, 1 small (receipt)
    int stPrint = 0;     // 0 preview, 1 print
    int darsad = 0;      // discount: 0 percent, 1 amount
    int insK = 1;        // goods insertion: 0 manual, 1 automatic
    int yn = 0;          // goods repetition: 0 allowed, 1 not
    int vEmza = 0;       // 1: print the signature picture
    int scanCount = 1;   // the count a scanned goods brings into its line
    int quickPrint = 0;  // a quick cash sale: 0 not printed, 1 printed without asking
    int chequeDays = 3;  // the login reminds of the shop's own cheques due this many days ahead

    bool discountIsAmount() const { return darsad == 1; }
    bool goodsNamesTyped() const { return insK == 0; }
    bool goodsRepeatable() const { return yn == 0; }
    bool printsOnReceipt() const { return typePrint == 1; }
    bool printsWithPreview() const { return stPrint == 0; }
    bool printsSignature() const { return vEmza == 1; }
    bool printsQuickSale() const { return quickPrint == 1; }
};

namespace SettingsLimits {
inline constexpr int MinRows = 1;
inline constexpr int MaxRows = 98;
inline constexpr int DefaultRows = 15; // what a stored 0 means at login
inline constexpr int MinScanCount = 1;  // an empty stored count (older files) reads as this
inline constexpr int MaxScanCount = 999;
inline constexpr int DefaultChequeDays = 3; // an empty stored number (older files) reads as this
inline constexpr int MaxChequeDays = 60;
} // namespace SettingsLimits

// Reads and writes the shop's settings row.
class SettingsStore {
public:
    explicit SettingsStore(QSqlDatabase db) : m_db(std::move(db)) {}

    // The row as stored (texts trimmed, empty numbers as 0); nothing when there is no row.
    std::optional<ShopSettings> load() const;
    // What the program works with after login: a stored row count of 0 reads as 15.
    ShopSettings loginCache() const;
    QByteArray signature() const;

    // Writes the row (adding it when the table has none); a new signature picture is
    // stored as loaded, and a missing one leaves the stored picture as it was.
    Status save(const ShopSettings &settings, const std::optional<QByteArray> &newSignature = std::nullopt);
    // The write (from 0) of the next save at which it fails, as a full disk would.
    void failAtStatement(int statement) { m_writes.failAt(statement); }

private:
    QSqlDatabase m_db;
    WriteCounter m_writes;
};

} // namespace bazarnova
