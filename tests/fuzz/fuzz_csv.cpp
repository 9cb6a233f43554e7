// The CSV reader: any bytes are read within the limits or refused, never more; what it
// reads, written out again as the program writes CSV, reads back as the same cells.
#include "FuzzCheck.h"

#include "sheets/CsvSheet.h"

using namespace bazarnova;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char *>(data), qsizetype(size));
    const Outcome<SheetTable> read = readCsv(bytes);
    if (!read) {
        FUZZ_CHECK(!read.error().isEmpty());
        return 0;
    }
    const SheetTable &table = read.value();
    FUZZ_CHECK(table.rows.size() <= SheetLimits::Rows);
    QByteArray written;
    int lastNumber = 0;
    for (const SheetRow &row : table.rows) {
        FUZZ_CHECK(row.number > lastNumber);
        lastNumber = row.number;
        FUZZ_CHECK(!row.cells.isEmpty() && row.cells.size() <= SheetLimits::Columns);
        bool something = false;
        for (const QString &cell : row.cells) {
            FUZZ_CHECK(cell.size() <= SheetLimits::CellCharacters);
            something = something || !cell.trimmed().isEmpty();
        }
        FUZZ_CHECK(something);
        written += CsvWriter::rowText(row.cells);
    }
    const Outcome<SheetTable> again = readCsv(written);
    FUZZ_CHECK(again.ok());
    FUZZ_CHECK(again.value().rows.size() == table.rows.size());
    for (qsizetype index = 0; index < table.rows.size(); ++index)
        FUZZ_CHECK(again.value().rows[index].cells == table.rows[index].cells);
    return 0;
}
