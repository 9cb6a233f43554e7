#pragma once

#include "printing/ReportTemplate.h"
#include "values/Quantity.h"

#include <QHash>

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

    // Content for a box, set by name before the layout. Literal text prints as it is,
    // brackets and quotes included; an expression is evaluated like template content.
    void setText(const QString &name, const QString &text);
    void setExpression(const QString &name, const QString &expression);
    // The picture printed in a picture box; an empty image leaves the box empty.
    void setPicture(const QString &name, const QImage &image);

    QList<ReportPage> pages() const;

    // "%2.0n": a whole number with "," between groups of three digits.
    static QString formatThousands(const QVariant &value);
    // A value read as a number, exactly to the thousandth: numbers as they are, texts
    // with or without separators and with a sign; anything else is 0.
    static Quantity numberOf(const QVariant &value);

private:
    ReportTemplate m_template;
    ReportRows m_rows;
    QHash<QString, QString> m_literal;
};

// The receipt roll's page length in millimetres for an invoice of this many lines.
double receiptHeight(int lines);

} // namespace bazarnova
