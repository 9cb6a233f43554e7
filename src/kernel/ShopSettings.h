#pragma once

#include "books/SettingsRows.h"
#include "values/Outcome.h"

#include <QByteArray>
#include <QSqlDatabase>
#include <QString>

#include <optional>

namespace bazarnova {

// The settings as the audit trail shows them.
QString journalTextOf(const ShopSettings &settings);

// Reads and writes the shop's settings row.
class SettingsStore {
public:
    explicit SettingsStore(QSqlDatabase db) : m_db(std::move(db)) {}

    // The row as stored (texts trimmed, empty numbers as 0); nothing when there is no row.
    std::optional<ShopSettings> load() const;
    // What the program works with after login: a stored row count of 0 reads as 15.
    ShopSettings loginCache() const;
    QByteArray signature() const;
    QByteArray logo() const;

    // Writes the row (adding it when the table has none); a new signature picture is
    // stored as loaded, and a missing one leaves the stored picture as it was.
    // A new logo likewise (an empty one takes the logo away).
    Status save(const ShopSettings &settings, const std::optional<QByteArray> &newSignature = std::nullopt,
                const std::optional<QByteArray> &newLogo = std::nullopt);
    // The write (from 0) of the next save at which it fails, as a full disk would.
    void failAtStatement(int statement) { m_writes.failAt(statement); }

private:
    QSqlDatabase m_db;
    WriteCounter m_writes;
};

} // namespace bazarnova
