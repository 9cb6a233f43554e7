#pragma once

#include "printing/ReportRowValues.h"

#include <QColor>
#include <QImage>
#include <QList>
#include <QRectF>
#include <QSizeF>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <functional>

namespace bazarnova {

// Which pages of a report print a box: carried totals show only where there is
// something to carry.
enum class PrintedOn { All, AllButFirst, AllButLast };

// What a printed report is made of, as data. Lengths are millimetres; a band's objects
// are placed relative to the band's top left corner.
struct ReportText {
    QString name; // unique within the template (Memo1, Memo3, …)
    QRectF rect;
    QString content; // plain text with [expressions]: [D."Field"], [Line#], [Page#], [Pages#], sums
    Qt::Alignment alignment = Qt::AlignRight | Qt::AlignVCenter;
    double fontSize = 10; // points
    bool bold = false;
    bool framed = false;
    bool thousands = false; // the "%2.0n" format: a whole number grouped by three
    bool quantity = false;  // a count or weight: its shortest decimal text (2.5, 3)
    PrintedOn pages = PrintedOn::All;
};

// A text box of a template.
ReportText textBox(const QString &name, QRectF rect, const QString &content = {}, double fontSize = 10,
                   bool bold = false, Qt::Alignment alignment = Qt::AlignRight | Qt::AlignVCenter);

struct ReportLine {
    QRectF rect; // from top left to bottom right; a flat rect is a horizontal line
};

struct ReportShade {
    QRectF rect;
    QColor colour = QColor(220, 220, 220);
};

// A bar chart of the bound rows: one bar a row, in row order, its label and value (a
// whole number, 64-bit) from two fields. Red pyramid-shaped bars on white, no legend, no
// frame; bars of negative values hang below the zero line.
struct ReportChart {
    QRectF rect;
    QString labelField;
    QString valueField;
    bool showValues = true;
    QString xCaption;
    QString yCaption;
};

// A picture printed in its box, keeping its proportions (the signature of an invoice).
struct ReportPicture {
    QString name;
    QRectF rect;
    QImage image;
};

struct ReportBand {
    double height = 0;
    QList<ReportText> texts;
    QList<ReportLine> lines;
    QList<ReportShade> shades;
    QList<ReportChart> charts;
    QList<ReportPicture> pictures;
};

struct ReportTemplate {
    QSizeF paper{210, 297};
    double marginLeft = 1, marginRight = 1, marginTop = 1, marginBottom = 1;
    QString alias = QStringLiteral("D");
    ReportBand pageHeader;
    ReportBand masterData;   // once per row
    ReportBand columnFooter; // at the bottom of every page
    ReportBand summary;      // once, after the last row

    ReportText *text(const QString &name);
    ReportPicture *picture(const QString &name);
};

// The rows a report prints: named fields, values in order.
struct ReportRows {
    QStringList fields;
    ReportRowValues rows;
    QVariant value(int row, const QString &field) const;
    // A field more, its value in each row computed from the row's number.
    void appendField(const QString &field, const std::function<QVariant(int row)> &valueOf);
};

} // namespace bazarnova
