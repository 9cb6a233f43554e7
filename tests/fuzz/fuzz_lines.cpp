// Invoice lines: whatever numbers a grid holds, the rules let none below 0 or missing through to a store.
#include "FuzzCheck.h"

#include "invoices/PostingRules.h"
#include "values/Amount.h"

using namespace bazarnova;

namespace {

std::optional<qint64> amountOf(fuzz::Bytes &bytes, bool present)
{
    const qint64 value = qint64(bytes.take<int32_t>());
    return present ? std::optional(value) : std::nullopt;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    fuzz::Bytes bytes(data, size);
    // The kind, then four rows: which cells hold a number (goods, count, purchase price, sale
    // price, total, and whether the total is computed), each number as a signed 32-bit value
    // (the count in thousandths).
    const InvoiceKind kind = kAllInvoiceKinds[bytes.take<uint8_t>() % 4];
    LineGrid grid(kind, 4);
    for (int row = 0; row < grid.rowCount(); ++row) {
        const uint8_t cells = bytes.take<uint8_t>();
        GridLine &line = grid.row(row);
        line.goods = cells & 1 ? QStringLiteral("X") : QString();
        const qint64 count = qint64(bytes.take<int32_t>());
        if (cells & 2)
            line.count = Quantity::fromThousandths(count);
        line.purchasePrice = amountOf(bytes, cells & 4);
        line.salePrice = amountOf(bytes, cells & 8);
        line.total = amountOf(bytes, cells & 16);
        if (cells & 32)
            grid.computeLineTotal(row);
    }
    if (!checkLines(grid))
        return 0;
    const InvoiceKindRules &rules = rulesOf(kind);
    for (int row = 0; row < grid.rowCount(); ++row) {
        const GridLine &line = grid.row(row);
        FUZZ_CHECK(!line.count || !line.count->isNegative());
        FUZZ_CHECK(!rules.keepsPurchasePrice || line.purchasePrice.value_or(0) >= 0);
        FUZZ_CHECK(!rules.keepsSalePrice || line.salePrice.value_or(0) >= 0);
        FUZZ_CHECK(line.total.value_or(0) >= 0);
        if (line.isEmpty())
            continue;
        FUZZ_CHECK(line.count && line.price(rules.unitPrice) && line.total);
    }
    return 0;
}
