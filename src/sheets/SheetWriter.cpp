/*
 * Writes a list to a CSV or XLSX file one row at a time, with a totals row at the end when a
 * column asks for one. sheetWriterFor picks the writer from the path; the caller then calls begin,
 * writeRow for each row, and finish, in that order. Both writers add cells to exact column sums as
 * they pass, since no row is kept to be summed later. sheetValueOf and sheetValueOfText make the
 * cells, choosing between number and text. The XLSX writer reaches libxlsxwriter only through
 * function pointers bound at run time.
 */
#include "sheets/SheetWriter.h"

#include "sheets/CsvSheet.h"
#include "sheets/SheetTable.h"
#include "values/Amount.h"

#include <xlsxwriter.h>

#include <dlfcn.h>

#include <QFileInfo>
#include <QRegularExpression>

namespace bazarnova {

namespace {

// libxlsxwriter, loaded on first use with its own ZIP library bound to it first. It links
// Debian's minizip, whose function names QuaZip (the XLSX reader's) exports too: linked
// together, libxlsxwriter's calls would land in QuaZip's copies, which take a QIODevice.
struct XlsxLibrary {
    decltype(&workbook_new_opt) newBook = nullptr;
    decltype(&workbook_add_worksheet) addSheet = nullptr;
    decltype(&workbook_add_format) addFormat = nullptr;
    decltype(&workbook_close) close = nullptr;
    decltype(&format_set_bold) setBold = nullptr;
    decltype(&format_set_font_size) setFontSize = nullptr;
    decltype(&format_set_num_format) setNumberFormat = nullptr;
    decltype(&worksheet_right_to_left) rightToLeft = nullptr;
    decltype(&worksheet_set_column) setColumn = nullptr;
    decltype(&worksheet_write_string) writeString = nullptr;
    decltype(&worksheet_write_number) writeNumber = nullptr;
    decltype(&worksheet_write_formula_num) writeFormula = nullptr;

    // Null when the library or one of its functions was not found; XlsxSheetWriter::begin then
    // returns false.
    static const XlsxLibrary *get()
    {
        static const XlsxLibrary library = load();
        return library.close ? &library : nullptr;
    }

private:
    static XlsxLibrary load()
    {
        XlsxLibrary library;
        // RTLD_DEEPBIND makes the library look up names in itself and its own dependencies before
        // the program's, and RTLD_LOCAL keeps its names out of later lookups. The handle is never
        // closed, since the bound pointers lead into it.
        void *handle = dlopen(BAZARNOVA_XLSXWRITER_LIBRARY, RTLD_NOW | RTLD_LOCAL | RTLD_DEEPBIND);
        if (!handle)
            return library;
        bool found = true;
        auto bind = [&](auto &function, const char *name) {
            function = reinterpret_cast<std::remove_reference_t<decltype(function)>>(dlsym(handle, name));
            found = found && function;
        };
        bind(library.newBook, "workbook_new_opt");
        bind(library.addSheet, "workbook_add_worksheet");
        bind(library.addFormat, "workbook_add_format");
        bind(library.setBold, "format_set_bold");
        bind(library.setFontSize, "format_set_font_size");
        bind(library.setNumberFormat, "format_set_num_format");
        bind(library.rightToLeft, "worksheet_right_to_left");
        bind(library.setColumn, "worksheet_set_column");
        bind(library.writeString, "worksheet_write_string");
        bind(library.writeNumber, "worksheet_write_number");
        bind(library.writeFormula, "worksheet_write_formula_num");
        bind(library.close, "workbook_close");
        // A set close doubles as the mark of a full binding, which get tests, so a partly bound
        // library is never used.
        if (!found)
            library.close = nullptr;
        return library;
    }
};

// What the totals row sums: whole numbers and quantities, exactly, in thousandths.
struct ColumnSum {
    // Whole 3 and decimal 2.5 add up as 3000 + 2500 = 5500, without the rounding of doubles.
    WideInt thousandths = 0;
    // Once a decimal was added the total stays a decimal, even when it comes out whole.
    bool decimal = false;

    // Texts and empty cells add nothing, so they may stand in a summed column.
    void add(const SheetValue &value)
    {
        if (value.kind == SheetValue::Kind::Whole)
            thousandths += WideInt(value.whole) * Quantity::kScale;
        else if (value.kind == SheetValue::Kind::Decimal) {
            thousandths += value.decimal.thousandths();
            decimal = true;
        }
    }
    SheetValue value() const
    {
        if (!decimal && thousandths % Quantity::kScale == 0)
            return SheetValue::ofWhole(qint64(thousandths / Quantity::kScale));
        return SheetValue::ofDecimal(Quantity::fromThousandths(qint64(thousandths)));
    }
};

QString headingText(const SheetHeading &heading)
{
    // Blank parts are left out along with their dash: a shop and a title without a period give
    // "shop - title".
    QStringList parts;
    for (const QString &part : {heading.shop, heading.title, heading.period})
        if (!part.trimmed().isEmpty())
            parts << part.trimmed();
    return parts.join(QStringLiteral(" - "));
}

class CsvSheetWriter : public SheetWriter {
public:
    explicit CsvSheetWriter(const QString &path) : m_path(path), m_csv(path) {}
    bool begin(const SheetHeading &heading, const QList<SheetColumn> &columns) override
    {
        m_columns = columns;
        m_sums.resize(columns.size());
        if (!m_csv.open())
            return false;
        m_csv.writeRow({headingText(heading)});
        QStringList titles;
        for (const SheetColumn &column : columns)
            titles << column.title;
        m_csv.writeRow(titles);
        return true;
    }
    void writeRow(const QList<SheetValue> &row) override
    {
        QStringList fields;
        fields.reserve(row.size());
        for (qsizetype column = 0; column < row.size(); ++column) {
            fields << row[column].plainText();
            // A row may be longer than the titles: its extra cells are written but not summed.
            if (column < m_sums.size())
                m_sums[column].add(row[column]);
        }
        m_csv.writeRow(fields);
    }
    Status finish() override
    {
        if (std::any_of(m_columns.cbegin(), m_columns.cend(), [](const SheetColumn &c) { return c.summed; })) {
            QStringList totals;
            // The label takes the first column unless that one is summed itself, when its total
            // stands there.
            for (qsizetype column = 0; column < m_columns.size(); ++column)
                totals << (m_columns[column].summed ? m_sums[column].value().plainText()
                           : column == 0            ? SheetWriterTexts::Total
                                                    : QString());
            m_csv.writeRow(totals);
        }
        if (!m_csv.close())
            return failed(SheetTexts::CannotWrite.arg(QFileInfo(m_path).fileName()), Problem::Failed);
        return succeeded();
    }

private:
    QString m_path;
    CsvWriter m_csv;
    QList<SheetColumn> m_columns;
    QList<ColumnSum> m_sums;
};

// Owns the book from begin until finish or the destructor closes it, whichever comes first.
class XlsxSheetWriter : public SheetWriter {
public:
    explicit XlsxSheetWriter(const QString &path) : m_path(path), m_lib(XlsxLibrary::get()) {}
    // When finish was not reached, the book is still closed here to free it. m_book is set only
    // through m_lib, so m_lib cannot be null inside the test.
    ~XlsxSheetWriter() override
    {
        if (m_book)
            m_lib->close(m_book);
    }
    bool begin(const SheetHeading &heading, const QList<SheetColumn> &columns) override
    {
        m_columns = columns;
        m_sums.resize(columns.size());
        if (!m_lib)
            return false;
        lxw_workbook_options options{};
        // A row cannot be gone back to once a later one is begun, so the writing keeps to
        // ascending rows: heading 0, titles 1, data from 2, totals last.
        options.constant_memory = LXW_TRUE; // each row goes to disk as the next begins
        options.use_zip64 = LXW_TRUE;
        m_book = m_lib->newBook(m_path.toUtf8().constData(), &options);
        if (!m_book)
            return false;
        m_sheet = m_lib->addSheet(m_book, nullptr);
        if (!m_sheet)
            return false;
        m_lib->rightToLeft(m_sheet);
        m_bold = m_lib->addFormat(m_book);
        m_lib->setBold(m_bold);
        m_titleFormat = m_lib->addFormat(m_book);
        m_lib->setBold(m_titleFormat);
        m_lib->setFontSize(m_titleFormat, 13);
        m_wholeFormat = m_lib->addFormat(m_book);
        m_lib->setNumberFormat(m_wholeFormat, "#,##0");
        m_totalFormat = m_lib->addFormat(m_book);
        m_lib->setNumberFormat(m_totalFormat, "#,##0");
        m_lib->setBold(m_totalFormat);
        // Widths are in characters: a title of 12 gets 16, one of 3 gets the least, 10.
        for (qsizetype column = 0; column < columns.size(); ++column)
            m_lib->setColumn(m_sheet, lxw_col_t(column), lxw_col_t(column),
                             std::max<double>(10, columns[column].title.size() + 4), nullptr);
        m_lib->writeString(m_sheet, 0, 0, headingText(heading).toUtf8().constData(), m_titleFormat);
        for (qsizetype column = 0; column < columns.size(); ++column)
            m_lib->writeString(m_sheet, 1, lxw_col_t(column), columns[column].title.toUtf8().constData(), m_bold);
        m_row = 2;
        return true;
    }
    void writeRow(const QList<SheetValue> &row) override
    {
        for (qsizetype column = 0; column < row.size(); ++column) {
            const SheetValue &value = row[column];
            if (column < m_sums.size())
                m_sums[column].add(value);
            // The column comes from the position in the row, so an empty cell leaves its place
            // blank and shifts nothing.
            write(lxw_col_t(column), value, m_wholeFormat);
        }
        ++m_row;
    }
    Status finish() override
    {
        const bool summed =
            std::any_of(m_columns.cbegin(), m_columns.cend(), [](const SheetColumn &c) { return c.summed; });
        if (summed && m_sheet) {
            // Written first: in a summed first column the formula below takes the label's place.
            m_lib->writeString(m_sheet, m_row, 0, SheetWriterTexts::Total.toUtf8().constData(), m_bold);
            for (qsizetype column = 0; column < m_columns.size(); ++column) {
                if (!m_columns[column].summed)
                    continue;
                const QString letters = columnLetters(int(column));
                // m_row counts from 0 and formulas from 1, so m_row is also the number of the last
                // data row: after two rows it is 4, and column B gets =SUM(B3:B4). With no rows
                // the range would run from 3 to 2 and take in the formula's own cell, hence =0.
                const QString formula =
                    m_row > 2 ? QStringLiteral("=SUM(%1%2:%1%3)").arg(letters).arg(3).arg(m_row) : QStringLiteral("=0");
                const SheetValue total = m_sums[column].value();
                // The result is stored with the formula for programs that show a sheet without
                // recalculating it.
                const double result =
                    total.kind == SheetValue::Kind::Whole ? double(total.whole) : total.decimal.toStored();
                m_lib->writeFormula(m_sheet, m_row, lxw_col_t(column), formula.toUtf8().constData(), m_totalFormat,
                                    result);
            }
        }
        lxw_workbook *book = m_book;
        // Cleared before closing, so that the destructor does not close the book again, even when
        // closing fails.
        m_book = nullptr;
        if (!book || m_lib->close(book) != LXW_NO_ERROR)
            return failed(SheetTexts::CannotWrite.arg(QFileInfo(m_path).fileName()), Problem::Failed);
        return succeeded();
    }

private:
    // Only whole numbers get a number format, for their thousands separators; decimals go without
    // one.
    void write(lxw_col_t column, const SheetValue &value, lxw_format *wholeFormat)
    {
        switch (value.kind) {
        case SheetValue::Kind::Empty:
            break;
        case SheetValue::Kind::Text:
            m_lib->writeString(m_sheet, m_row, column, value.text.toUtf8().constData(), nullptr);
            break;
        case SheetValue::Kind::Whole:
            m_lib->writeNumber(m_sheet, m_row, column, double(value.whole), wholeFormat);
            break;
        case SheetValue::Kind::Decimal:
            m_lib->writeNumber(m_sheet, m_row, column, value.decimal.toStored(), nullptr);
            break;
        }
    }

    QString m_path;
    // Shared, not owned; null when the library could not be loaded.
    const XlsxLibrary *m_lib;
    lxw_workbook *m_book = nullptr;
    // The sheet and the formats belong to the book and go when it is closed.
    lxw_worksheet *m_sheet = nullptr;
    lxw_format *m_bold = nullptr;
    lxw_format *m_titleFormat = nullptr;
    lxw_format *m_wholeFormat = nullptr;
    lxw_format *m_totalFormat = nullptr;
    // The next row to write, counted from 0.
    lxw_row_t m_row = 0;
    QList<SheetColumn> m_columns;
    QList<ColumnSum> m_sums;
};

} // namespace

QString SheetValue::plainText() const
{
    switch (kind) {
    case Kind::Empty:
        return {};
    case Kind::Text:
        return text;
    case Kind::Whole:
        return QString::number(whole);
    case Kind::Decimal:
        return decimal.toText();
    }
    return {};
}

std::unique_ptr<SheetWriter> sheetWriterFor(const QString &path)
{
    if (path.endsWith(QLatin1String(".csv"), Qt::CaseInsensitive))
        return std::make_unique<CsvSheetWriter>(path);
    return std::make_unique<XlsxSheetWriter>(path);
}

SheetValue sheetValueOfText(const QString &shown)
{
    // Commas must part groups of three: 1,234,567 is a number, 12,34 is not. Only the digits 0 to
    // 9 match, so numbers in Persian digits stay text.
    static const QRegularExpression grouped(QStringLiteral("^-?[0-9]{1,3}(,[0-9]{3})+$"));
    // Up to ten digits without a leading zero: an amount or a code. Longer runs (barcodes)
    // and leading zeros (telephones) are texts, which a number would spoil.
    static const QRegularExpression whole(QStringLiteral("^-?(0|[1-9][0-9]{0,9})$"));
    // Three decimals at most, which thousandths hold exactly: 2.125 is a quantity, 2.1255 stays
    // text.
    static const QRegularExpression decimal(QStringLiteral("^-?(0|[1-9][0-9]{0,9})\\.[0-9]{1,3}$"));
    const QString text = shown.trimmed();
    if (text.isEmpty())
        return {};
    if (grouped.match(text).hasMatch() || whole.match(text).hasMatch()) {
        bool ok = false;
        const qint64 value = QString(text).remove(QLatin1Char(',')).toLongLong(&ok);
        // The grouped form has no bound on its length; a number too large for 64 bits falls
        // through to text.
        if (ok)
            return SheetValue::ofWhole(value);
    }
    if (decimal.match(text).hasMatch())
        if (const std::optional<Quantity> value = Quantity::parseWritten(text))
            return SheetValue::ofDecimal(*value);
    return SheetValue::ofText(shown);
}

SheetValue sheetValueOf(const QVariant &shown)
{
    if (shown.isNull())
        return {};
    switch (shown.typeId()) {
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Short:
        return SheetValue::ofWhole(shown.toLongLong());
    case QMetaType::Double:
    case QMetaType::Float: {
        // Judged in thousandths: 3.0 becomes 3000 and goes out as the whole number 3, while 2.5
        // becomes 2500 and stays a decimal.
        const Quantity value = Quantity::fromStored(shown.toDouble());
        if (value.thousandths() % Quantity::kScale == 0)
            return SheetValue::ofWhole(value.thousandths() / Quantity::kScale);
        return SheetValue::ofDecimal(value);
    }
    default:
        return sheetValueOfText(shown.toString());
    }
}

} // namespace bazarnova
