// The XLSX part readers: the input up to its first NUL is read as the shared strings and
// the styles, the rest as the sheet. Any bytes give cells within the limits or a refusal.
#include "FuzzCheck.h"

#include "sheets/XlsxReader.h"

#include <QBuffer>

using namespace bazarnova;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char *>(data), qsizetype(size));
    const qsizetype split = bytes.indexOf('\0');
    QByteArray shared = split < 0 ? QByteArray() : bytes.left(split);
    QByteArray sheet = split < 0 ? bytes : bytes.mid(split + 1);

    QBuffer stringsPart(&shared);
    stringsPart.open(QIODevice::ReadOnly);
    const Outcome<QStringList> strings = readSharedStrings(stringsPart);
    FUZZ_CHECK(strings.ok() || !strings.error().isEmpty());
    QBuffer stylesPart(&shared);
    stylesPart.open(QIODevice::ReadOnly);
    const QList<bool> dateStyles = readDateStyles(stylesPart);

    QBuffer sheetPart(&sheet);
    sheetPart.open(QIODevice::ReadOnly);
    const Outcome<SheetTable> read = readSheetXml(sheetPart, strings.valueOr({}), dateStyles);
    if (!read) {
        FUZZ_CHECK(!read.error().isEmpty());
        return 0;
    }
    FUZZ_CHECK(read.value().rows.size() <= SheetLimits::Rows);
    for (const SheetRow &row : read.value().rows) {
        FUZZ_CHECK(row.number > 0);
        FUZZ_CHECK(!row.cells.isEmpty() && row.cells.size() <= SheetLimits::Columns);
        for (const QString &cell : row.cells)
            FUZZ_CHECK(cell.size() <= SheetLimits::CellCharacters);
    }
    return 0;
}
