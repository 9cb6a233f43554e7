/*
 * Unpacks an XLSX file and turns its first sheet into rows of text cells. readXlsx opens the ZIP
 * and reads its parts in turn: firstSheetPath finds the sheet, readSharedStrings gets the table of
 * texts and readDateStyles the styles that mean dates, and readSheetXml uses the last two to make
 * each cell's text. The parts are streamed through a BoundedPart, which caps what is unpacked.
 * Damage to the shared strings or the sheet fails the read, while unreadable styles only leave
 * dates as numbers.
 */
#include "sheets/XlsxReader.h"

#include <quazip.h>
#include <quazipfile.h>

#include <QDate>
#include <QHash>
#include <QRegularExpression>
#include <QXmlStreamReader>

#include <cmath>

namespace bazarnova {

namespace {

const QString kMainNamespace = QStringLiteral("http://schemas.openxmlformats.org/spreadsheetml/2006/main");

// A part as it unpacks, cut off (and marked) past the limit: a zip bomb unpacks no further.
class BoundedPart : public QIODevice {
public:
    // Opens itself, as a QIODevice gives nothing until it is open. The inner device is only
    // referred to and must outlive this one.
    BoundedPart(QIODevice &inner, qint64 limit) : m_inner(inner), m_limit(limit) { open(QIODevice::ReadOnly); }
    bool isSequential() const override { return true; }
    bool overLimit() const { return m_over; }

protected:
    qint64 readData(char *data, qint64 maxSize) override
    {
        // The mark is set by the first read after the limit is used up. The -1 looks like the end
        // of the part to the XML reader, so callers must ask overLimit to tell a cut part from a
        // damaged one.
        if (m_read >= m_limit) {
            m_over = true;
            return -1;
        }
        const qint64 got = m_inner.read(data, std::min(maxSize, m_limit - m_read));
        if (got > 0)
            m_read += got;
        return got;
    }
    qint64 writeData(const char *, qint64) override { return -1; }

private:
    QIODevice &m_inner;
    qint64 m_limit;
    qint64 m_read = 0;
    bool m_over = false;
};

// The column of a cell reference ("C7" is 2), or -1 for none.
int columnOf(QStringView reference)
{
    int column = 0;
    int letters = 0;
    for (const QChar c : reference) {
        if (c < QLatin1Char('A') || c > QLatin1Char('Z'))
            break;
        // AA1 gives 1, then 1 * 26 + 1 = 27, and the return takes one off: 26. The digits end the
        // loop.
        column = column * 26 + (c.unicode() - 'A' + 1);
        if (++letters > 3)
            return -1;
    }
    return letters == 0 ? -1 : column - 1;
}

// The text of a number as a person reads it: 15 significant digits, no exponent for a
// shop's sizes (2.9999999999999996 is 3, 1.2E+5 is 120000).
QString numberText(const QString &stored)
{
    bool ok = false;
    const double value = stored.toDouble(&ok);
    if (!ok || !std::isfinite(value))
        return stored;
    // With 15 digits a large number gets an exponent only from 1e15 up, so a 13-digit barcode
    // stays whole.
    return QString::number(value, 'g', 15);
}

// Turns a serial number into an ISO date: days count from 1899-12-30 and the fraction, the time of
// day, is dropped, so 61.5 gives 1900-03-01. A value outside the range, such as a time alone
// (0.75), is given as a number.
QString dateText(const QString &stored)
{
    bool ok = false;
    const double serial = stored.toDouble(&ok);
    if (!ok || serial < 1 || serial > 2958465) // 9999-12-31
        return numberText(stored);
    return QDate(1899, 12, 30).addDays(qint64(std::floor(serial))).toString(Qt::ISODate);
}

// The texts of the <t> elements within the current element (rich runs joined, phonetic
// guides left out), the reader left on its end.
QString textWithin(QXmlStreamReader &xml)
{
    QString text;
    int phonetic = 0;
    int depth = 1;
    while (depth > 0 && !xml.atEnd()) {
        const QXmlStreamReader::TokenType token = xml.readNext();
        if (token == QXmlStreamReader::StartElement) {
            ++depth;
            if (xml.name() == QLatin1String("rPh"))
                ++phonetic;
            else if (xml.name() == QLatin1String("t") && phonetic == 0) {
                // readElementText also consumes the end of the t element, so its depth is taken
                // back here and not in the branch below.
                text += xml.readElementText(QXmlStreamReader::IncludeChildElements);
                --depth;
            }
            // Stops early with a text over the limit, which the callers can tell by its length;
            // the reader is then still inside the element.
            if (text.size() > SheetLimits::CellCharacters)
                return text;
        } else if (token == QXmlStreamReader::EndElement) {
            --depth;
            if (xml.name() == QLatin1String("rPh"))
                --phonetic;
        }
    }
    return text;
}

// The target of the first sheet of the workbook, as a path in the ZIP.
QString firstSheetPath(QuaZip &zip)
{
    // The workbook names a sheet's part only by a relation, so two parts are read: workbook.xml
    // for the first sheet's id, then the rels part for the target with that id.
    QString relation;
    if (zip.setCurrentFile(QStringLiteral("xl/workbook.xml"))) {
        QuaZipFile file(&zip);
        if (file.open(QIODevice::ReadOnly)) {
            BoundedPart part(file, SheetLimits::FileBytes);
            QXmlStreamReader xml(&part);
            // Names are compared without their prefix, so r:id matches whatever prefix the file
            // uses, and sheetId does not.
            while (!xml.atEnd() && relation.isEmpty())
                if (xml.readNext() == QXmlStreamReader::StartElement && xml.name() == QLatin1String("sheet"))
                    for (const QXmlStreamAttribute &attribute : xml.attributes())
                        if (attribute.name() == QLatin1String("id"))
                            relation = attribute.value().toString();
        }
    }
    if (!relation.isEmpty() && zip.setCurrentFile(QStringLiteral("xl/_rels/workbook.xml.rels"))) {
        QuaZipFile file(&zip);
        if (file.open(QIODevice::ReadOnly)) {
            BoundedPart part(file, SheetLimits::FileBytes);
            QXmlStreamReader xml(&part);
            while (!xml.atEnd())
                if (xml.readNext() == QXmlStreamReader::StartElement && xml.name() == QLatin1String("Relationship")
                    && xml.attributes().value(QLatin1String("Id")) == relation) {
                    // A target is relative to xl unless it starts with a slash:
                    // worksheets/sheet2.xml becomes xl/worksheets/sheet2.xml, while
                    // /xl/worksheets/sheet2.xml only loses its slash.
                    QString target = xml.attributes().value(QLatin1String("Target")).toString();
                    if (target.startsWith(QLatin1Char('/')))
                        return target.mid(1);
                    return QStringLiteral("xl/") + target;
                }
        }
    }
    // The usual name, tried when the relation leads nowhere; readXlsx refuses the file if this is
    // missing too.
    return QStringLiteral("xl/worksheets/sheet1.xml");
}

} // namespace

Outcome<QStringList> readSharedStrings(QIODevice &input)
{
    BoundedPart part(input, SheetLimits::UnpackedBytes);
    QXmlStreamReader xml(&part);
    QStringList strings;
    while (!xml.atEnd()) {
        // Empty texts are kept too, as cells refer to them by position. One character past the
        // limit is kept, so that readSheetXml can still see that a text is too long; the file is
        // refused only if a cell uses it.
        if (xml.readNext() == QXmlStreamReader::StartElement && xml.name() == QLatin1String("si"))
            strings.append(textWithin(xml).left(SheetLimits::CellCharacters + 1));
    }
    // Asked before hasError, as a part cut off at the limit is also broken XML.
    if (part.overLimit())
        return Outcome<QStringList>::failure(SheetTexts::TooLarge, Problem::BeyondLimit);
    if (xml.hasError())
        return Outcome<QStringList>::failure(SheetTexts::Damaged, Problem::Unreadable);
    return Outcome<QStringList>::success(strings);
}

// Gives one flag for each cell style, in the order a cell's s attribute counts them. It reports no
// failure: what was read before an error is returned, and a style past the end counts as no date.
QList<bool> readDateStyles(QIODevice &input)
{
    BoundedPart part(input, SheetLimits::FileBytes);
    QXmlStreamReader xml(&part);
    QHash<int, bool> customIsDate;
    QList<bool> styles;
    bool inCellStyles = false;
    while (!xml.atEnd()) {
        const QXmlStreamReader::TokenType token = xml.readNext();
        if (token == QXmlStreamReader::StartElement) {
            if (xml.name() == QLatin1String("numFmt")) {
                // A format of days, months or years (not a literal in quotes, nor a colour in brackets).
                QString code = xml.attributes().value(QLatin1String("formatCode")).toString().toLower();
                // Without this, [Red] would pass for a date by its d, as would a quoted "day".
                code.remove(QRegularExpression(QStringLiteral("\"[^\"]*\"|\\[[^\\]]*\\]")));
                customIsDate.insert(xml.attributes().value(QLatin1String("numFmtId")).toInt(),
                                    code.contains(QLatin1Char('y')) || code.contains(QLatin1Char('d')));
            } else if (xml.name() == QLatin1String("cellXfs")) {
                // Cells point into cellXfs only; counting the xf elements of cellStyleXfs as well
                // would shift every index.
                inCellStyles = true;
            } else if (inCellStyles && xml.name() == QLatin1String("xf")) {
                const int format = xml.attributes().value(QLatin1String("numFmtId")).toInt();
                // Built-in formats need no numFmt element, so the dates and times among them are
                // known by their numbers.
                const bool builtInDate = (format >= 14 && format <= 22) || (format >= 45 && format <= 47);
                styles.append(builtInDate || customIsDate.value(format));
                if (styles.size() > 65536)
                    break;
            }
        } else if (token == QXmlStreamReader::EndElement && xml.name() == QLatin1String("cellXfs")) {
            inCellStyles = false;
        }
    }
    return styles;
}

Outcome<SheetTable> readSheetXml(QIODevice &input, const QStringList &sharedStrings, const QList<bool> &dateStyles)
{
    using Result = Outcome<SheetTable>;
    BoundedPart part(input, SheetLimits::UnpackedBytes);
    QXmlStreamReader xml(&part);
    SheetTable table;
    QStringList cells;
    int rowNumber = 0;
    bool inRow = false;
    while (!xml.atEnd()) {
        const QXmlStreamReader::TokenType token = xml.readNext();
        if (token == QXmlStreamReader::StartElement && xml.name() == QLatin1String("row")) {
            bool numbered = false;
            const int number = xml.attributes().value(QLatin1String("r")).toInt(&numbered);
            // A file may leave blank rows out, so its own number is used; an unnumbered row
            // follows the one before.
            rowNumber = numbered && number > 0 ? number : rowNumber + 1;
            cells.clear();
            inRow = true;
        } else if (token == QXmlStreamReader::StartElement && inRow && xml.name() == QLatin1String("c")) {
            const QXmlStreamAttributes attributes = xml.attributes();
            const int referenced = columnOf(attributes.value(QLatin1String("r")));
            const int column = referenced >= 0 ? referenced : int(cells.size());
            const QString type = attributes.value(QLatin1String("t")).toString();
            bool styled = false;
            const int style = attributes.value(QLatin1String("s")).toInt(&styled);
            QString value;
            QString inlineText;
            bool hasValue = false;
            // Each child is read to its own end, so the first end element seen here is the cell's.
            while (!xml.atEnd()) {
                const QXmlStreamReader::TokenType inner = xml.readNext();
                if (inner == QXmlStreamReader::StartElement && xml.name() == QLatin1String("v")) {
                    value = xml.readElementText(QXmlStreamReader::IncludeChildElements);
                    hasValue = true;
                } else if (inner == QXmlStreamReader::StartElement && xml.name() == QLatin1String("is")) {
                    inlineText = textWithin(xml);
                    hasValue = true;
                } else if (inner == QXmlStreamReader::StartElement) {
                    xml.skipCurrentElement(); // a formula: its last value is in <v>
                } else if (inner == QXmlStreamReader::EndElement) {
                    break;
                }
            }
            // A cell with only a style holds nothing; its place is filled in if a later cell of
            // the row needs it.
            if (!hasValue)
                continue;
            QString text;
            if (type == QLatin1String("s")) {
                bool ok = false;
                const int index = value.trimmed().toInt(&ok);
                // An index outside the table means a lost text, so the whole file is refused
                // rather than read with a gap.
                if (!ok || index < 0 || index >= sharedStrings.size())
                    return Result::failure(SheetTexts::Damaged, Problem::Unreadable);
                text = sharedStrings[index];
            } else if (type == QLatin1String("inlineStr")) {
                text = inlineText;
            } else if (type == QLatin1String("b")) {
                text = value.trimmed() == QLatin1String("1") ? QStringLiteral("TRUE") : QStringLiteral("FALSE");
            } else if (type == QLatin1String("str") || type == QLatin1String("e") || type == QLatin1String("d")) {
                // Formula texts, error codes such as #N/A and ISO dates are text already, so the
                // cell's date style is not applied.
                text = value;
            } else if (styled && style >= 0 && style < dateStyles.size() && dateStyles[style]) {
                text = dateText(value);
            } else {
                text = numberText(value.trimmed());
            }
            if (text.isEmpty())
                continue;
            // Checked after empty texts are skipped, so blank cells far to the right do not refuse
            // a file; index 255 is the last allowed.
            if (column >= SheetLimits::Columns)
                return Result::failure(SheetTexts::TooManyColumns.arg(rowNumber), Problem::BeyondLimit);
            if (text.size() > SheetLimits::CellCharacters)
                return Result::failure(SheetTexts::CellTooLong.arg(columnLetters(column)).arg(rowNumber),
                                       Problem::BeyondLimit);
            // Fills in the cells the file leaves out: with A and D only, B and C become empty.
            while (cells.size() <= column)
                cells.append(QString());
            cells[column] = text;
        } else if (token == QXmlStreamReader::EndElement && xml.name() == QLatin1String("row")) {
            inRow = false;
            if (!holdsSomething(cells))
                continue;
            if (table.rows.size() >= SheetLimits::Rows)
                return Result::failure(SheetTexts::TooManyRows, Problem::BeyondLimit);
            table.rows.append({rowNumber, cells});
        }
    }
    if (part.overLimit())
        return Result::failure(SheetTexts::TooLarge, Problem::BeyondLimit);
    if (xml.hasError())
        return Result::failure(SheetTexts::Damaged, Problem::Unreadable);
    return Result::success(std::move(table));
}

Outcome<SheetTable> readXlsx(const QString &path)
{
    using Result = Outcome<SheetTable>;
    QuaZip zip(path);
    if (!zip.open(QuaZip::mdUnzip))
        return Result::failure(SheetTexts::Damaged.arg(path), Problem::Unreadable);
    const QString sheetPath = firstSheetPath(zip);

    QStringList strings;
    // Optional: a sheet of numbers or inline texts has none. A cell that still refers to a shared
    // text is then refused by readSheetXml.
    if (zip.setCurrentFile(QStringLiteral("xl/sharedStrings.xml"))) {
        QuaZipFile file(&zip);
        if (!file.open(QIODevice::ReadOnly))
            return Result::failure(SheetTexts::Damaged.arg(path), Problem::Unreadable);
        const Outcome<QStringList> read = readSharedStrings(file);
        if (!read)
            return Result::failure(read.error().arg(path), read.problem());
        strings = read.value();
    }
    QList<bool> dateStyles;
    // Also optional; without it dates come out as plain serial numbers.
    if (zip.setCurrentFile(QStringLiteral("xl/styles.xml"))) {
        QuaZipFile file(&zip);
        if (file.open(QIODevice::ReadOnly))
            dateStyles = readDateStyles(file);
    }
    if (!zip.setCurrentFile(sheetPath))
        return Result::failure(SheetTexts::NotASheet.arg(path), Problem::Unreadable);
    QuaZipFile file(&zip);
    if (!file.open(QIODevice::ReadOnly))
        return Result::failure(SheetTexts::Damaged.arg(path), Problem::Unreadable);
    Result read = readSheetXml(file, strings, dateStyles);
    // Closed before getZipError is asked, since the checksum is compared on closing.
    file.close();
    // Some of these texts had their %1 filled with a row or column already, or never had one; only
    // the rest take the path.
    if (!read)
        return read.error().contains(QLatin1String("%1")) ? Result::failure(read.error().arg(path), read.problem())
                                                          : read;
    // A damaged member shows itself only at its end, by its checksum.
    if (file.getZipError() != UNZ_OK)
        return Result::failure(SheetTexts::Damaged.arg(path), Problem::Unreadable);
    return read;
}

} // namespace bazarnova
