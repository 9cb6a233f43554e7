#pragma once

#include "data/Schema.h"

#include <QHash>
#include <QSqlDatabase>
#include <QString>

namespace bazarnova {

// Brings an open year file up to the current tables. Each step runs on its own and a
// step that cannot run is skipped without a word; a step that adds several columns
// adds all of the missing ones or none of them.
class SchemaUpgrade {
public:
    explicit SchemaUpgrade(QSqlDatabase db) : m_db(std::move(db)) {}

    void run();
    // Every table read once; the first one that cannot be read, or empty when all can.
    QString firstUnreadableTable() const;

    // Declared types of a table's columns by lower-case name; empty when the table is missing.
    QHash<QString, QString> columnTypes(const QString &table) const;

private:
    bool apply(const Schema::AddColumns &step);
    bool apply(const Schema::ChangeColumnType &step);
    bool apply(const Schema::CreateTable &step);
    bool apply(const Schema::RecordIssuedCodes &step);
    bool apply(const Schema::TrimGoodsNames &step);
    bool apply(const Schema::FillGoodsPriceViews &step);
    bool apply(const Schema::GroupEveryGoods &step);
    bool rebuildWithColumnType(const QString &table, const Column &changed);

    QSqlDatabase m_db;
};

} // namespace bazarnova
