// A list written out as a spreadsheet, row by row (XLSX through libxlsxwriter, or CSV).
#pragma once

#include "values/Outcome.h"
#include "values/Quantity.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <memory>

namespace bazarnova {

// One cell as it goes into the sheet: a text, a whole number (an amount, a code) or an
// exact decimal (a quantity).
struct SheetValue {
    enum class Kind { Empty, Text, Whole, Decimal };
    Kind kind = Kind::Empty;
    QString text;
    qint64 whole = 0;
    Quantity decimal;

    static SheetValue ofText(QString text) { return {Kind::Text, std::move(text), 0, {}}; }
    static SheetValue ofWhole(qint64 value) { return {Kind::Whole, {}, value, {}}; }
    static SheetValue ofDecimal(Quantity value) { return {Kind::Decimal, {}, 0, value}; }
    // The text a CSV holds: numbers plain, without separators (2.5, 120000).
    QString plainText() const;
};

struct SheetColumn {
    QString title;
    bool summed = false; // a total under it: a formula in XLSX, the value in CSV
};

// The title row: the shop, what the list is, and its period (empty when it has none).
struct SheetHeading {
    QString shop;
    QString title;
    QString period;
};

namespace SheetWriterTexts {
inline const QString Total = QStringLiteral("جمع");
} // namespace SheetWriterTexts

// Rows are given in order and written at once; nothing of them is kept but the totals.
class SheetWriter {
public:
    virtual ~SheetWriter() = default;
    // The title row and the column titles; false when the file cannot be made.
    virtual bool begin(const SheetHeading &heading, const QList<SheetColumn> &columns) = 0;
    virtual void writeRow(const QList<SheetValue> &row) = 0;
    // The totals row, and the file closed; refused with the file's name when it was not written.
    virtual Status finish() = 0;
};

// By the file's ending: .csv writes CSV, anything else XLSX.
std::unique_ptr<SheetWriter> sheetWriterFor(const QString &path);

// Cells as a person typed them into a list: a grouped or plain whole number becomes a
// number, a decimal a quantity, anything else (a date, a phone number with its leading
// zero, a barcode) stays text.
SheetValue sheetValueOfText(const QString &shown);
// A value as a list holds it: whole numbers as numbers, a stored REAL as the quantity it
// stands for (to the thousandth), a text as sheetValueOfText reads it.
SheetValue sheetValueOf(const QVariant &shown);

} // namespace bazarnova
