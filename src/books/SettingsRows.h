// The rows of the shop's settings (the Settings table; the program reads its first row).
#pragma once

#include "data/Operation.h"
#include "data/PreparedStatement.h"
#include "kernel/ShopSettings.h"

#include <QByteArray>
#include <QSqlDatabase>

#include <optional>

namespace bazarnova {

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

private:
    QSqlDatabase m_db;
    PreparedStatement m_addRow;
    PreparedStatement m_update;
    PreparedStatement m_updateSignature;
};

} // namespace bazarnova
