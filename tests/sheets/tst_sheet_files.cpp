// Reading and writing spreadsheet files: CSV as Excel and RFC 4180 write it, XLSX of our
// own writer and of another program, and the files that must be refused rather than read.
#include "sheets/CsvSheet.h"
#include "sheets/SheetWriter.h"
#include "sheets/XlsxReader.h"

#include <quazip.h>
#include <quazipfile.h>

#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

using namespace bazarnova;

namespace {

// The rows of a table as "number: cell|cell|…", one text a row.
QStringList shown(const SheetTable &table)
{
    QStringList rows;
    // The number is the row's place in the file, not its index in the table, so gaps left by blank
    // rows stay visible. Empty cells show as neighbouring bars: 120000, nothing, 3 in row 2 gives
    // "2: 120000||3".
    for (const SheetRow &row : table.rows)
        rows << QStringLiteral("%1: %2").arg(row.number).arg(row.cells.join(QLatin1Char('|')));
    return rows;
}

QByteArray fileBytes(const QString &path)
{
    // A file that cannot be opened gives no bytes, so the caller's comparison fails with a
    // readable difference.
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

void writeFile(const QString &path, const QByteArray &bytes)
{
    // A failed check here marks the test as failed but returns from this helper alone; the caller
    // goes on with its next line.
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    QCOMPARE(file.write(bytes), bytes.size());
}

// A ZIP of the named parts; a part given as a function is written in pieces as it makes them.
using PartPieces = std::function<QByteArray(int piece)>; // empty: no more
// Each part's function is called with 0, 1, 2 and so on until it returns no bytes, so a part of
// hundreds of megabytes is packed without being held whole in memory. An empty piece therefore
// ends a part and cannot be used as a pause within it.
bool writeZip(const QString &path, const QList<std::pair<QString, PartPieces>> &parts)
{
    QuaZip zip(path);
    if (!zip.open(QuaZip::mdCreate))
        return false;
    for (const auto &[name, pieces] : parts) {
        QuaZipFile file(&zip);
        if (!file.open(QIODevice::WriteOnly, QuaZipNewInfo(name), nullptr, 0, Z_DEFLATED, 1))
            return false;
        for (int piece = 0;; ++piece) {
            const QByteArray bytes = pieces(piece);
            if (bytes.isEmpty())
                break;
            file.write(bytes);
        }
        // A ZIP being written takes one entry at a time, so this one is closed before the loop
        // opens the next.
        file.close();
    }
    // Closing writes the archive's directory, so the error is asked for afterwards; asked before,
    // it would miss a failure in that last step.
    zip.close();
    return zip.getZipError() == ZIP_OK;
}

PartPieces once(const QByteArray &bytes)
{
    // The bytes are captured by value because the function is called after the argument may be
    // gone. The empty answer to piece 1 ends the part.
    return [bytes](int piece) { return piece == 0 ? bytes : QByteArray(); };
}

// The workbook names its sheet by rId1, and the relations below turn rId1 into
// worksheets/sheet1.xml, relative to xl/. A test using both must store its sheet as
// xl/worksheets/sheet1.xml, or the chain breaks.
const QByteArray kWorkbook =
    R"(<?xml version="1.0"?><workbook xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main" xmlns:r="http://schemas.openxmlformats.org/officeDocument/2006/relationships"><sheets><sheet name="S" sheetId="1" r:id="rId1"/></sheets></workbook>)";
const QByteArray kRelations =
    R"(<?xml version="1.0"?><Relationships xmlns="http://schemas.openxmlformats.org/package/2006/relationships"><Relationship Id="rId1" Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/worksheet" Target="worksheets/sheet1.xml"/></Relationships>)";

QByteArray sheetXml(const QByteArray &rows)
{
    return R"(<?xml version="1.0"?><worksheet xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main"><sheetData>)"
           + rows + "</sheetData></worksheet>";
}

QString systemPython()
{
    // Debian's own interpreter, which has Debian's openpyxl (another one on the PATH may not).
    return QFile::exists(QStringLiteral("/usr/bin/python3")) ? QStringLiteral("/usr/bin/python3")
                                                             : QStringLiteral("python3");
}

} // namespace

// A slot ending in _data fills the table for the slot of the same name, which then runs once a
// row; the others run once.
class SheetFilesTest : public QObject {
    Q_OBJECT
private slots:
    void csvReadsAsExcelWritesIt_data();
    void csvReadsAsExcelWritesIt();
    void badFilesAreRefusedWithTheirReason_data();
    void badFilesAreRefusedWithTheirReason();
    void xlsxCellsOfEveryKind();
    void aMillionEmptyRowsAreReadQuickly();
    void zipBombStopsAtTheLimit();
    void anotherProgramsWorkbook();
    void csvWrittenAsExcelReadsIt();
    void xlsxWrittenRightToLeftWithTotals();
    void shownTextsBecomeNumbersOrStayTexts_data();
    void shownTextsBecomeNumbersOrStayTexts();
};

void SheetFilesTest::csvReadsAsExcelWritesIt_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QStringList>("rows");
    QTest::newRow("comma, LF") << QByteArray("a,b\n1,2\n") << QStringList{"1: a|b", "2: 1|2"};
    // The byte order mark must not become part of the first cell, and the semicolon has to be
    // recognised as the separator from the text itself.
    QTest::newRow("semicolon, CRLF, BOM")
        << QByteArray("\xEF\xBB\xBFنام;قيمت\r\nدفتر;12000\r\n") << QStringList{"1: نام|قيمت", "2: دفتر|12000"};
    QTest::newRow("tab") << QByteArray("a\tb\tc\n") << QStringList{"1: a|b|c"};
    QTest::newRow("CR only") << QByteArray("a,b\r1,2") << QStringList{"1: a|b", "2: 1|2"};
    QTest::newRow("quoted separator and quote")
        << QByteArray("\"a,b\",\"say \"\"hi\"\"\"\n") << QStringList{"1: a,b|say \"hi\""};
    // Rows are counted as records and not as lines: "y,z" stands on the third line of the text but
    // is row 2.
    QTest::newRow("line break inside quotes")
        << QByteArray("\"two\nlines\",x\ny,z\n") << QStringList{"1: two\nlines|x", "2: y|z"};
    // The sep line sets the separator and gives no row, yet it is counted, so the data begins at
    // row 2. With the semicolon fixed, the comma in "b,c" is plain text.
    QTest::newRow("Excel's sep line") << QByteArray("sep=;\r\na;b,c\r\n") << QStringList{"2: a|b,c"};
    // Blank rows are left out; the others keep their numbers in the file.
    QTest::newRow("blank rows") << QByteArray("a\n\n,,\nb\n\n\n") << QStringList{"1: a", "4: b"};
    // A separator at the end opens one more field, so this row has four cells, the last of them
    // empty.
    QTest::newRow("empty fields kept") << QByteArray("a,,c,\n") << QStringList{"1: a||c|"};
    // Blanks between the separator and the quote are dropped and the quote still opens a quoted
    // field; otherwise the comma inside would split it.
    QTest::newRow("blanks before a quote") << QByteArray("a,  \"b,c\"\n") << QStringList{"1: a|b,c"};
    // The length is given because the text holds zero bytes, at which a plain C string would end.
    // The literal is split after \xFE because the following "a" would otherwise be read as another
    // hex digit of the escape.
    QTest::newRow("UTF-16 with its mark") << QByteArray("\xFF\xFE"
                                                        "a\0\t\0b\0\n\0",
                                                        10)
                                          << QStringList{"1: a|b"};
    QTest::newRow("no final line break") << QByteArray("x,y") << QStringList{"1: x|y"};
}

void SheetFilesTest::csvReadsAsExcelWritesIt()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QStringList, rows);
    // Given as bytes, without a file, so the encoding and the separator have to be found from the
    // content alone.
    const Outcome<SheetTable> read = readCsv(bytes);
    QVERIFY2(read.ok(), qPrintable(read.error()));
    QCOMPARE(shown(read.value()), rows);
}

void SheetFilesTest::badFilesAreRefusedWithTheirReason_data()
{
    QTest::addColumn<QString>("fileName");
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("message");
    // 0xE4 opens a three-byte sequence in UTF-8, but 0xC7 is no continuation byte, so the text is
    // refused instead of being read with replacement characters.
    QTest::newRow("Windows-1256 text") << "a.csv" << QByteArray("\xE4\xC7\xE3,\xDE\xED\xE3\xCA\n")
                                       << SheetTexts::NotUtf8;
    // The unit 0xD800 is the first half of a surrogate pair and a comma follows it instead of the
    // second half. Two bytes of mark and three units make the 8 bytes.
    QTest::newRow("UTF-16 with half a pair") << "a.csv"
                                             << QByteArray("\xFF\xFE"
                                                           "a\0\x00\xD8,\0",
                                                           8)
                                             << SheetTexts::NotUtf8;
    // The row named is the one where the quote opened, row 2, and not the end of the file, where
    // its absence is noticed.
    QTest::newRow("quote never closed") << "a.csv" << QByteArray("a,b\n\"c,d\ne\n") << SheetTexts::OpenQuote.arg(2);
    // The message gives the place as a spreadsheet does: the second field of the first row is
    // column B, row 1.
    QTest::newRow("cell of 100,000 characters") << "a.csv" << QByteArray("a,") + QByteArray(100000, 'x') + "\n"
                                                << SheetTexts::CellTooLong.arg("B").arg(1);
    // 300 commas and an x make 301 fields.
    QTest::newRow("too many columns") << "a.csv" << QByteArray(300, ',') + "x\n" << SheetTexts::TooManyColumns.arg(1);
    QTest::newRow("a picture") << "a.png" << QByteArray("\x89PNG\r\n\x1a\n\0\0\0\rIHDR", 16)
                               << SheetTexts::NotASheet.arg("a.png");
    QTest::newRow("old Excel") << "a.xls" << QByteArray("\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1\0\0", 10)
                               << SheetTexts::OldExcel.arg("a.xls");
    // It begins with the signature of a ZIP entry, so it is taken for a workbook and fails on
    // opening; the message has to say damaged and not unknown.
    QTest::newRow("damaged ZIP") << "a.xlsx" << QByteArray("PK\x03\x04garbage that is no zip at all")
                                 << SheetTexts::Damaged.arg("a.xlsx");
    // A cell holding just a blank counts as empty, so a file with nothing else has no rows to
    // offer and is refused.
    QTest::newRow("only blanks") << "a.csv" << QByteArray(" , \n\n") << SheetTexts::Empty.arg("a.csv");
}

void SheetFilesTest::badFilesAreRefusedWithTheirReason()
{
    QFETCH(QString, fileName);
    QFETCH(QByteArray, bytes);
    QFETCH(QString, message);
    QTemporaryDir dir;
    // Goes through a real file because some messages quote its name. They carry the bare name,
    // such as "a.png", without the temporary folder's path.
    writeFile(dir.filePath(fileName), bytes);
    const Outcome<SheetTable> read = readSheetFile(dir.filePath(fileName));
    QVERIFY(!read.ok());
    QCOMPARE(read.error(), message);
}

void SheetFilesTest::xlsxCellsOfEveryKind()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("cells.xlsx"));
    // Shared strings are found by their index from 0. The second is in two runs, which are joined
    // to "قلم آبي"; the phonetic text in rPh is not part of the cell.
    const QByteArray strings =
        R"(<?xml version="1.0"?><sst xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main"><si><t>دفتر</t></si><si><r><t>قلم </t></r><r><t>آبي</t></r><rPh><t>phonetic</t></rPh></si></sst>)";
    // A cell's s is an index into cellXfs, which leads to the number format. 1 is built-in format
    // 14, a date, and 3 is yyyy/mm/dd. 2 has a d in [Red] and another in quotes, neither of which
    // makes it a date, so its 7 must stay a number.
    const QByteArray styles =
        R"(<?xml version="1.0"?><styleSheet xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main"><numFmts count="1"><numFmt numFmtId="164" formatCode="[Red]&quot;d&quot;#,##0"/><numFmt numFmtId="165" formatCode="yyyy/mm/dd"/></numFmts><cellXfs count="4"><xf numFmtId="0"/><xf numFmtId="14"/><xf numFmtId="164"/><xf numFmtId="165"/></cellXfs></styleSheet>)";
    // Row 2 skips column B; row 4 holds a formula with its last value; row 7 is after a gap.
    const QByteArray rows =
        R"(<row r="1"><c r="A1" t="s"><v>0</v></c><c r="B1" t="s"><v>1</v></c></row>)"
        R"(<row r="2"><c r="A2"><v>120000</v></c><c r="C2"><v>2.9999999999999996</v></c></row>)"
        R"(<row r="3"><c r="A3"><v>1.2E+5</v></c><c r="B3" t="inlineStr"><is><t>۱۲٬۰۰۰</t></is></c></row>)"
        R"(<row r="4"><c r="A4"><f>SUM(A2:A3)</f><v>240000</v></c><c r="B4" t="str"><f>"x"</f><v>x</v></c></row>)"
        R"(<row r="5"><c r="A5" s="1"><v>45292</v></c><c r="B5" s="2"><v>7</v></c><c r="C5" s="3"><v>45293</v></c></row>)"
        R"(<row r="6"><c r="A6" t="b"><v>1</v></c><c r="B6" t="e"><v>#N/A</v></c><c r="C6" s="1"/></row>)"
        R"(<row r="7"/><row r="9"><c r="D9" t="s"><v>0</v></c></row>)";
    // Reading a cell takes several parts: the relations lead to the sheet, t="s" to the shared
    // strings and s to the styles.
    QVERIFY(writeZip(path, {{"xl/workbook.xml", once(kWorkbook)},
                            {"xl/_rels/workbook.xml.rels", once(kRelations)},
                            {"xl/sharedStrings.xml", once(strings)},
                            {"xl/styles.xml", once(styles)},
                            {"xl/worksheets/sheet1.xml", once(sheetXml(rows))}}));
    const Outcome<SheetTable> read = readSheetFile(path);
    QVERIFY2(read.ok(), qPrintable(read.error()));
    // The missing B2 becomes an empty cell, so C2 stays third. 2.9999999999999996 reads as 3 and
    // 1.2E+5 as 120000; formulas give their stored value. Day 45292 is 2024-01-01. C6 has a style
    // but no value and adds nothing to the end of row 6, while D9 needs three empty cells before
    // it.
    QCOMPARE(shown(read.value()), (QStringList{"1: دفتر|قلم آبي", "2: 120000||3", "3: 120000|۱۲٬۰۰۰", "4: 240000|x",
                                               "5: 2024-01-01|7|2024-01-02", "6: TRUE|#N/A", "9: |||دفتر"}));
}

void SheetFilesTest::aMillionEmptyRowsAreReadQuickly()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("empty.xlsx"));
    constexpr int kRows = 1000000;
    constexpr int kPiece = 10000;
    // Piece 0 opens the sheet, pieces 1 to 100 hold 10,000 empty rows each, and piece 101 holds
    // the one filled row and the closing tags.
    PartPieces rows = [](int piece) -> QByteArray {
        if (piece == 0)
            return R"(<?xml version="1.0"?><worksheet xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main"><sheetData>)";
        // Piece 1 starts at row 1, piece 100 at 990001, piece 101 at 1000001 and piece 102 at
        // 1010001. The check for the end comes first because the later rows also satisfy the check
        // below it, and the part would never end.
        const int first = (piece - 1) * kPiece + 1;
        if (first > kRows + 1)
            return {};
        if (first > kRows)
            return R"(<row r="1000001"><c r="A1000001" t="inlineStr"><is><t>last</t></is></c></row></sheetData></worksheet>)";
        QByteArray bytes;
        for (int row = first; row < first + kPiece; ++row)
            bytes +=
                "<row r=\"" + QByteArray::number(row) + "\"><c r=\"A" + QByteArray::number(row) + "\" s=\"0\"/></row>";
        return bytes;
    };
    QVERIFY(writeZip(path, {{"xl/workbook.xml", once(kWorkbook)},
                            {"xl/_rels/workbook.xml.rels", once(kRelations)},
                            {"xl/worksheets/sheet1.xml", rows}}));
    const Outcome<SheetTable> read = readSheetFile(path);
    QVERIFY2(read.ok(), qPrintable(read.error()));
    // Rows with a style and no value leave nothing in the table and are no reason to refuse the
    // file; the filled row after them keeps its number.
    QCOMPARE(shown(read.value()), QStringList{"1000001: last"});
}

void SheetFilesTest::zipBombStopsAtTheLimit()
{
    // A part that unpacks past the limit (about 520 MB of one repeated row, a few hundred
    // kilobytes packed) is refused once the limit is reached, not read to its end.
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("bomb.xlsx"));
    // One row is 49 bytes, so 20,000 of them make pieces of 980,000 bytes.
    const QByteArray row = QByteArray(R"(<row><c t="inlineStr"><is><t>a</t></is></c></row>)").repeated(20000);
    // The division drops its remainder. One more piece covers that and the second carries the part
    // clearly past the limit, whatever the limit is set to.
    const qint64 pieces = SheetLimits::UnpackedBytes / row.size() + 2;
    PartPieces bomb = [&](int piece) -> QByteArray {
        if (piece == 0)
            return R"(<worksheet xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main"><sheetData>)";
        return piece <= pieces ? row : QByteArray();
    };
    // The sheet is stored without a workbook or relations, so the reader has to reach its rows
    // even so, and then stop for size.
    QVERIFY(writeZip(path, {{"xl/worksheets/sheet1.xml", bomb}}));
    // Shows that the small packed size gives no warning: the limit has to be kept while unpacking.
    QVERIFY(QFileInfo(path).size() < 8 * 1024 * 1024);
    const Outcome<SheetTable> read = readSheetFile(path);
    QVERIFY(!read.ok());
    // The rows stop it first (each holds something); a bomb of blanks stops at the bytes.
    QVERIFY2(read.error() == SheetTexts::TooManyRows || read.error() == SheetTexts::TooLarge.arg("bomb.xlsx"),
             qPrintable(read.error()));

    const QString blanks = dir.filePath(QStringLiteral("blanks.xlsx"));
    const QByteArray spaces(4 * 1024 * 1024, ' ');
    const qint64 spacePieces = SheetLimits::UnpackedBytes / spaces.size() + 2;
    // The row is opened and never finished, and it holds nothing but spaces. No row is completed
    // for a row limit to count, which leaves the count of bytes to stop the reading.
    PartPieces blankBomb = [&](int piece) -> QByteArray {
        if (piece == 0)
            return R"(<worksheet xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main"><sheetData><row>)";
        return piece <= spacePieces ? spaces : QByteArray();
    };
    QVERIFY(writeZip(blanks, {{"xl/worksheets/sheet1.xml", blankBomb}}));
    const Outcome<SheetTable> blank = readSheetFile(blanks);
    QVERIFY(!blank.ok());
    QCOMPARE(blank.error(), SheetTexts::TooLarge.arg("blanks.xlsx"));
}

void SheetFilesTest::anotherProgramsWorkbook()
{
    // A workbook as openpyxl writes it: shared strings, Persian and Arabic-Indic digits in
    // texts, Arabic yeh and kaf, numbers, a formula and a date cell.
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("other.xlsx"));
    // Run with -c, the script finds the path in sys.argv[1]. The formula is set alone in row 4, so
    // that row has no other cell.
    const QString script = QStringLiteral("import sys, datetime, openpyxl\n"
                                          "wb = openpyxl.Workbook(); ws = wb.active\n"
                                          "ws.append(['كد', 'نام كالا', 'قيمت فروش', 'موجودي', 'تاريخ'])\n"
                                          "ws.append(['۱۲', 'دفتر كاغذي', '۲۵٬۰۰۰', 2.5, datetime.date(2024, 3, 20)])\n"
                                          "ws.append([13, 'قلم  ', 12000, '٣', None])\n"
                                          "ws['C4'] = '=C2+C3'\n"
                                          "wb.save(sys.argv[1])\n");
    QProcess python;
    python.start(systemPython(), {QStringLiteral("-c"), script, path});
    // A missing interpreter, a missing module, a failed script or more than 30 seconds skips the
    // test instead of failing it.
    if (!python.waitForFinished(30000) || python.exitStatus() != QProcess::NormalExit || python.exitCode() != 0)
        QSKIP("Python's openpyxl (python3-openpyxl) is not installed");
    // Texts come through as they are: Persian digits are not converted and the two blanks after
    // "قلم" stay. The date cell reads as year-month-day, and the empty last cell of row 3 is
    // dropped.
    const Outcome<SheetTable> read = readSheetFile(path);
    QVERIFY2(read.ok(), qPrintable(read.error()));
    // openpyxl keeps no value of a formula: the cell reads as empty, and the row with it alone is left out.
    QCOMPARE(shown(read.value()), (QStringList{"1: كد|نام كالا|قيمت فروش|موجودي|تاريخ",
                                               "2: ۱۲|دفتر كاغذي|۲۵٬۰۰۰|2.5|2024-03-20", "3: 13|قلم  |12000|٣"}));
}

void SheetFilesTest::csvWrittenAsExcelReadsIt()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("list.csv"));
    // The path is all the function is given, so the kind of writer follows from the file's name.
    std::unique_ptr<SheetWriter> writer = sheetWriterFor(path);
    // The titles are joined into one line above the column names. The flag on a column asks for
    // its sum in the last row.
    QVERIFY(writer->begin(
        {QStringLiteral("فروشگاه"), QStringLiteral("موجودي انبار"), QStringLiteral("1405/09")},
        {{QStringLiteral("نام"), false}, {QStringLiteral("مبلغ"), true}, {QStringLiteral("تعداد"), true}}));
    writer->writeRow({SheetValue::ofText(QStringLiteral("دفتر, آبي")), SheetValue::ofWhole(1200000),
                      SheetValue::ofDecimal(Quantity::fromThousandths(2500))});
    writer->writeRow({SheetValue::ofText(QStringLiteral(" \"قلم\"")), SheetValue::ofWhole(-5),
                      SheetValue::ofDecimal(Quantity::fromThousandths(125))});
    QVERIFY(writer->finish().ok());
    // A comma, a quote or a leading blank puts a text in quotes, with quotes inside doubled. The
    // sums are 1200000 - 5 = 1199995 and 2.5 + 0.125 = 2.625. The BOM lets Excel recognise UTF-8.
    QCOMPARE(fileBytes(path), QByteArray("\xEF\xBB\xBF"
                                         "فروشگاه - موجودي انبار - 1405/09\r\n"
                                         "نام,مبلغ,تعداد\r\n"
                                         "\"دفتر, آبي\",1200000,2.5\r\n"
                                         "\" \"\"قلم\"\"\",-5,0.125\r\n"
                                         "جمع,1199995,2.625\r\n"));
    const Outcome<SheetTable> read = readSheetFile(path);
    QVERIFY(read.ok());
    // Index 3 is the second goods, after the title line, the column names and the first goods. Its
    // leading blank survives because it stands inside the quotes.
    QCOMPARE(read.value().rows[3].cells, (QStringList{" \"قلم\"", "-5", "0.125"}));
}

void SheetFilesTest::xlsxWrittenRightToLeftWithTotals()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("list.xlsx"));
    std::unique_ptr<SheetWriter> writer = sheetWriterFor(path);
    QVERIFY(writer->begin({QStringLiteral("فروشگاه"), QStringLiteral("هزينه ها"), QString()},
                          {{QStringLiteral("شرح"), false}, {QStringLiteral("مبلغ"), true}}));
    // Each amount fits a signed 32-bit number, whose highest value is 2,147,483,647, but their sum
    // of 4,000,000,000 does not.
    writer->writeRow({SheetValue::ofText(QStringLiteral("اجاره")), SheetValue::ofWhole(2000000000)});
    writer->writeRow({SheetValue::ofText(QStringLiteral("برق")), SheetValue::ofWhole(2000000000)});
    QVERIFY(writer->finish().ok());
    const Outcome<SheetTable> read = readSheetFile(path);
    QVERIFY2(read.ok(), qPrintable(read.error()));
    // The total is past the stored range and exact; its formula keeps the value it shows.
    QCOMPARE(shown(read.value()), (QStringList{"1: فروشگاه - هزينه ها", "2: شرح|مبلغ", "3: اجاره|2000000000",
                                               "4: برق|2000000000", "5: جمع|4000000000"}));
    // The sheet is opened as a plain ZIP because a SheetTable carries cell texts and neither the
    // direction nor the formulas.
    QuaZip zip(path);
    QVERIFY(zip.open(QuaZip::mdUnzip));
    QVERIFY(zip.setCurrentFile(QStringLiteral("xl/worksheets/sheet1.xml")));
    QuaZipFile sheet(&zip);
    QVERIFY(sheet.open(QIODevice::ReadOnly));
    const QByteArray xml = sheet.readAll();
    QVERIFY(xml.contains("rightToLeft=\"1\""));
    // Row 1 is the title and row 2 the column names, so the two amounts stand in B3 and B4. The
    // sum must leave out its own cell.
    QVERIFY(xml.contains("<f>SUM(B3:B4)</f>"));
}

void SheetFilesTest::shownTextsBecomeNumbersOrStayTexts_data()
{
    QTest::addColumn<QString>("shown");
    QTest::addColumn<QString>("kind"); // empty, text, whole, decimal
    QTest::addColumn<QString>("plain");
    QTest::newRow("grouped amount") << "1,250,000"
                                    << "whole"
                                    << "1250000";
    QTest::newRow("negative amount") << "-12,000"
                                     << "whole"
                                     << "-12000";
    QTest::newRow("code") << "42"
                          << "whole"
                          << "42";
    QTest::newRow("quantity") << "2.5"
                              << "decimal"
                              << "2.5";
    QTest::newRow("date") << "1405/09/30"
                          << "text"
                          << "1405/09/30";
    // As a number it would lose its leading zero.
    QTest::newRow("telephone") << "09121234567"
                               << "text"
                               << "09121234567";
    // Digits alone do not make a number here: a code this long stays a text, as a spreadsheet may
    // show long numbers in rounded scientific form.
    QTest::newRow("barcode") << "6260000000012"
                             << "text"
                             << "6260000000012";
    QTest::newRow("name") << "دفتر"
                          << "text"
                          << "دفتر";
    // The last group has two digits instead of three. Merely removing commas would turn it into
    // 1200.
    QTest::newRow("badly grouped") << "12,00"
                                   << "text"
                                   << "12,00";
    // Quantities are counted in thousandths, so a fourth decimal could not be kept; the text stays
    // whole instead of being rounded.
    QTest::newRow("four decimals") << "1.2345"
                                   << "text"
                                   << "1.2345";
    QTest::newRow("blank") << "  "
                           << "empty"
                           << "";
}

void SheetFilesTest::shownTextsBecomeNumbersOrStayTexts()
{
    QFETCH(QString, shown);
    QFETCH(QString, kind);
    QFETCH(QString, plain);
    const SheetValue value = sheetValueOfText(shown);
    // The names stand in the order of the kind's values, which index this list; a kind added or
    // moved there needs the same change here.
    const QStringList kinds{"empty", "text", "whole", "decimal"};
    QCOMPARE(kinds[int(value.kind)], kind);
    QCOMPARE(value.plainText(), plain);
}

QTEST_GUILESS_MAIN(SheetFilesTest)
#include "tst_sheet_files.moc"
