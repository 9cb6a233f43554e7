#pragma once

#include "printing/ReportTemplate.h"
#include "values/Quantity.h"

#include <QHash>

#include <memory>

namespace bazarnova {

// A laid-out page: everything placed at its final position, ready to paint or to read.
struct PlacedText {
    QString name; // the template box it came from
    QRectF rect;
    QString text;
    Qt::Alignment alignment;
    double fontSize;
    bool bold;
    bool framed;
};

struct PlacedChart {
    ReportChart chart;
    QList<std::pair<QString, qint64>> points; // label and value, in row order
};

struct ReportPage {
    QSizeF paper;
    QList<PlacedText> texts;
    QList<QRectF> lines;
    QList<ReportShade> shades;
    QList<PlacedChart> charts;
    QList<ReportPicture> pictures;

    // The texts of the boxes with this name, top to bottom (a band's box repeats per row).
    QStringList textsOf(const QString &name) const;
};

// Lays a template out over its rows: the page header on every page, one master band per
// row, the column footer at the bottom of every page (with this page's, the earlier
// pages' and the running sums), the summary after the last row.
class ReportLayout {
public:
    ReportLayout(ReportTemplate templ, ReportRows rows);
    ReportLayout(const ReportLayout &other);
    ReportLayout(ReportLayout &&other) noexcept;
    ReportLayout &operator=(const ReportLayout &) = delete;
    ~ReportLayout();

    // Content for a box, set by name before the layout. Literal text prints as it is,
    // brackets and quotes included; an expression is evaluated like template content.
    void setText(const QString &name, const QString &text);
    void setExpression(const QString &name, const QString &expression);
    // The picture printed in a picture box; an empty image leaves the box empty.
    void setPicture(const QString &name, const QImage &image);

    // The pages break where the fixed-height bands fill them, so their number is known
    // without laying any out, and each page is laid out alone when it is asked for.
    int pageCount() const;
    ReportPage page(int index) const;
    QList<ReportPage> pages() const;

    // The columns of the rows as the report prints them, right to left (the master band's
    // boxes that print one field or the row number), each titled by the heading above it
    // (or else its field's name) and marked when a total sums it: what a spreadsheet of
    // the report's rows holds.
    struct RowColumn {
        QString title;
        int field = -1; // in rows(); -1: the row's number
        bool summed = false;
    };
    QList<RowColumn> rowColumns() const;
    const ReportRows &rows() const { return m_rows; }

    // "%2.0n": a whole number with "," between groups of three digits.
    static QString formatThousands(const QVariant &value);
    // A value read as a number, exactly to the thousandth: numbers as they are, texts
    // with or without separators and with a sign; anything else is 0.
    static Quantity numberOf(const QVariant &value);

private:
    struct Prepared;
    const Prepared &prepared() const;

    ReportTemplate m_template;
    ReportRows m_rows;
    QHash<QString, QString> m_literal;
    mutable std::shared_ptr<const Prepared> m_prepared;
};

// A report's pages as the preview, the printer and PDF export take them: laid out one at
// a time from the layout when asked for (a long list never exists as a whole), or a list
// already laid out. Copies share the layout.
class ReportPages {
public:
    ReportPages() = default;
    ReportPages(QList<ReportPage> pages); // NOLINT: a laid-out list is a report's pages
    explicit ReportPages(ReportLayout layout);

    int count() const { return m_count; }
    bool isEmpty() const { return m_count == 0; }
    ReportPage page(int index) const;
    QList<ReportPage> all() const;
    // The print job's name and the PDF's proposed file name: the title set here, or
    // else the text of the report's title box (Memo3) on its first page.
    QString title() const;
    void setTitle(const QString &title) { m_title = title; }
    // The layout the pages come from; none for a list already laid out.
    const ReportLayout *layout() const { return m_layout.get(); }

private:
    std::shared_ptr<const ReportLayout> m_layout;
    int m_count = 0;
    std::shared_ptr<const QList<ReportPage>> m_list;
    QString m_title;
};

// The receipt roll's page length in millimetres for an invoice of this many lines.
double receiptHeight(int lines);

} // namespace bazarnova
