// The values of a report's bound rows, held compactly: a tag and eight bytes a cell, texts in one pool.
#pragma once

#include <QList>
#include <QString>
#include <QVariant>

#include <array>
#include <memory>
#include <vector>

namespace bazarnova {

// A list of rows of values, as a query or a report builds them, in a fraction of the
// memory a list of QVariantList takes (a whole year's list is a million rows): numbers
// are kept as numbers, texts as runs of one shared pool, and only values of other kinds
// (a date, a blob) as variants. Storage grows in fixed blocks, so a long list is never
// copied to grow. A value reads back as the variant appended, of the same type.
class ReportRowValues {
public:
    ReportRowValues();
    ReportRowValues(const ReportRowValues &other);
    ReportRowValues(ReportRowValues &&other) noexcept;
    ReportRowValues &operator=(const ReportRowValues &other);
    ReportRowValues &operator=(ReportRowValues &&other) noexcept;
    ~ReportRowValues();

    qsizetype size() const { return qsizetype(m_rowStarts.size()); }
    bool isEmpty() const { return m_rowStarts.empty(); }
    void reserve(qsizetype rows);
    void append(const QVariantList &row);
    ReportRowValues &operator<<(const QVariantList &row)
    {
        append(row);
        return *this;
    }

    // How many values the row has; a value past them, or of a row not there, is invalid.
    qsizetype columnCount(qsizetype row) const;
    QVariant value(qsizetype row, qsizetype column) const;
    QVariantList row(qsizetype row) const;

private:
    struct Pool;
    qsizetype cellOf(qsizetype row, qsizetype column) const;

    std::vector<quint32> m_rowStarts; // the first cell of each row
    std::unique_ptr<Pool> m_pool;
};

} // namespace bazarnova
