// Compact storage of a report's bound rows: tagged eight-byte cells in blocks, texts in a pool.
#include "printing/ReportRowValues.h"

#include <algorithm>
#include <cstring>
#include <utility>

namespace bazarnova {

namespace {

// Rows are flattened into one run of cells: append notes the cell a row starts at, then turns each
// value into a tag and a 64-bit payload in the Pool. By its tag, a payload is the value itself,
// the type of a null, a packed place in the text blocks, or an index into the list of variants.
// Reading goes back the same way, from row start to cell to variant. Row starts and Pool describe
// each other, so they are copied, moved and swapped together.
enum class Kind : quint8 { Invalid, Null, Bool, Int, LongLong, Double, Text, Other };

constexpr int kCellBits = 16; // cells a block
constexpr qsizetype kCellBlock = qsizetype(1) << kCellBits;
// The shifts by 20 and 40 in Pool::pooled and Pool::text rely on this being 20; another size needs
// them changed with it.
constexpr int kTextBits = 20; // characters a text block (2 MiB)
constexpr qsizetype kTextBlock = qsizetype(1) << kTextBits;
// Must stay under kTextBlock: a length of 1048576 would not fit the 20 length bits of a payload.
constexpr qsizetype kLongestPooled = 65536; // longer texts are kept as they are

} // namespace

struct ReportRowValues::Pool {
    struct Cells {
        std::array<Kind, kCellBlock> kinds;
        std::array<qint64, kCellBlock> payloads;
    };
    std::vector<std::unique_ptr<Cells>> cells;
    qsizetype cellCount = 0;
    std::vector<std::unique_ptr<QChar[]>> texts;
    qsizetype textUsed = kTextBlock; // in the last text block; a full block asks for a new one
    QList<QVariant> others;

    Pool() = default;
    // Blocks are copied in the same order, so the block numbers and positions inside the payloads
    // stay right for the copy.
    Pool(const Pool &other) : cellCount(other.cellCount), textUsed(other.textUsed), others(other.others)
    {
        for (const auto &block : other.cells)
            cells.push_back(std::make_unique<Cells>(*block));
        for (const auto &block : other.texts) {
            texts.push_back(std::make_unique<QChar[]>(kTextBlock));
            std::memcpy(static_cast<void *>(texts.back().get()), block.get(), kTextBlock * sizeof(QChar));
        }
    }

    void add(Kind kind, qint64 payload)
    {
        // True at 0, 65536, 131072 and so on, when no block exists or the last is full; cell 65536
        // becomes slot 0 of the second block.
        if (cellCount % kCellBlock == 0)
            cells.push_back(std::make_unique<Cells>());
        Cells &block = *cells.back();
        block.kinds[cellCount % kCellBlock] = kind;
        block.payloads[cellCount % kCellBlock] = payload;
        ++cellCount;
    }

    // Block, position and length in one payload: 24, 20 and 20 bits.
    qint64 pooled(const QString &text)
    {
        const qsizetype length = text.size();
        if (length == 0)
            return 0;
        // A text never spans two blocks, as it is read back as one run. With 1048570 characters
        // used, a text of 10 starts a new block at position 0 and the last 6 places stay unused.
        if (texts.empty() || textUsed + length > kTextBlock) {
            texts.push_back(std::make_unique<QChar[]>(kTextBlock));
            textUsed = 0;
        }
        std::copy(text.cbegin(), text.cend(), texts.back().get() + textUsed);
        // Block 1, position 5, length 3 gives (1 << 40) | (5 << 20) | 3.
        const qint64 payload = (qint64(texts.size() - 1) << 40) | (qint64(textUsed) << 20) | qint64(length);
        textUsed += length;
        return payload;
    }

    QString text(qint64 payload) const
    {
        // Tested before the block is looked up: an empty text takes no room, so there may be no
        // block at all.
        if ((payload & (kTextBlock - 1)) == 0)
            return QString(QLatin1String(""));
        const QChar *block = texts[size_t(payload >> 40)].get();
        return QString(block + ((payload >> 20) & (kTextBlock - 1)), qsizetype(payload & (kTextBlock - 1)));
    }
};

ReportRowValues::ReportRowValues() : m_pool(std::make_unique<Pool>()) {}
ReportRowValues::ReportRowValues(const ReportRowValues &other)
    : m_rowStarts(other.m_rowStarts), m_pool(std::make_unique<Pool>(*other.m_pool))
{
}
// The source gets a new empty Pool, since append and the copy constructor use m_pool without a
// check.
ReportRowValues::ReportRowValues(ReportRowValues &&other) noexcept
    : m_rowStarts(std::move(other.m_rowStarts)), m_pool(std::exchange(other.m_pool, std::make_unique<Pool>()))
{
    other.m_rowStarts.clear();
}
ReportRowValues &ReportRowValues::operator=(const ReportRowValues &other)
{
    if (this != &other) {
        m_rowStarts = other.m_rowStarts;
        m_pool = std::make_unique<Pool>(*other.m_pool);
    }
    return *this;
}
ReportRowValues &ReportRowValues::operator=(ReportRowValues &&other) noexcept
{
    // The other object is left with this one's former rows, not empty.
    std::swap(m_rowStarts, other.m_rowStarts);
    std::swap(m_pool, other.m_pool);
    return *this;
}
ReportRowValues::~ReportRowValues() = default;

void ReportRowValues::reserve(qsizetype rows)
{
    m_rowStarts.reserve(size_t(rows));
}

void ReportRowValues::append(const QVariantList &row)
{
    Pool &pool = *m_pool;
    // Noted even for a row without values, which then shares its start with the next row.
    m_rowStarts.push_back(quint32(pool.cellCount));
    for (const QVariant &value : row) {
        if (!value.isValid()) {
            pool.add(Kind::Invalid, 0);
            continue;
        }
        if (value.isNull()) {
            // The type id is the payload, so that a null reads back with its type.
            pool.add(Kind::Null, value.typeId());
            continue;
        }
        switch (value.typeId()) {
        case QMetaType::Bool:
            pool.add(Kind::Bool, value.toBool());
            break;
        case QMetaType::Int:
            pool.add(Kind::Int, value.toInt());
            break;
        case QMetaType::LongLong:
            pool.add(Kind::LongLong, value.toLongLong());
            break;
        case QMetaType::Double: {
            const double number = value.toDouble();
            qint64 bits = 0;
            std::memcpy(&bits, &number, sizeof bits);
            pool.add(Kind::Double, bits);
            break;
        }
        case QMetaType::QString:
            // A text of 65536 characters is still pooled; one of 65537 falls through and is kept
            // as a variant.
            if (const QString text = value.toString(); text.size() <= kLongestPooled) {
                pool.add(Kind::Text, pool.pooled(text));
                break;
            }
            [[fallthrough]];
        default:
            pool.add(Kind::Other, pool.others.size());
            pool.others.append(value);
        }
    }
}

qsizetype ReportRowValues::columnCount(qsizetype row) const
{
    if (row < 0 || row >= size())
        return 0;
    // A row ends where the next one starts, the last at the cell count: starts 0, 3, 3 with 5
    // cells give 3, 0 and 2 values.
    const qsizetype end = row + 1 < size() ? qsizetype(m_rowStarts[size_t(row + 1)]) : m_pool->cellCount;
    return end - qsizetype(m_rowStarts[size_t(row)]);
}

qsizetype ReportRowValues::cellOf(qsizetype row, qsizetype column) const
{
    if (column < 0 || column >= columnCount(row))
        return -1;
    return qsizetype(m_rowStarts[size_t(row)]) + column;
}

QVariant ReportRowValues::value(qsizetype row, qsizetype column) const
{
    const qsizetype cell = cellOf(row, column);
    if (cell < 0)
        return {};
    const Pool::Cells &block = *m_pool->cells[size_t(cell >> kCellBits)];
    const qint64 payload = block.payloads[cell & (kCellBlock - 1)];
    switch (block.kinds[cell & (kCellBlock - 1)]) {
    case Kind::Invalid:
        return {};
    case Kind::Null:
        return QVariant(QMetaType(int(payload)));
    case Kind::Bool:
        return QVariant(payload != 0);
    case Kind::Int:
        return QVariant(int(payload));
    case Kind::LongLong:
        return QVariant(qlonglong(payload));
    case Kind::Double: {
        double number = 0;
        std::memcpy(&number, &payload, sizeof number);
        return QVariant(number);
    }
    case Kind::Text:
        return QVariant(m_pool->text(payload));
    case Kind::Other:
        return m_pool->others.value(payload);
    }
    return {};
}

QVariantList ReportRowValues::row(qsizetype row) const
{
    QVariantList values;
    const qsizetype count = columnCount(row);
    values.reserve(count);
    for (qsizetype column = 0; column < count; ++column)
        values << value(row, column);
    return values;
}

} // namespace bazarnova
