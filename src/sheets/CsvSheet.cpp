/*
 * Reads a CSV file into a table of numbered rows and writes rows out as CSV. Reading decodes the
 * bytes, settles the separator, then goes through the text once, character by character, ending
 * fields and rows as it meets separators and line breaks; the first limit passed ends it with a
 * failure and no partial table. Writing gathers rows in a buffer and sends it to the file in
 * pieces: open() comes first, then the rows, then close(), whose result tells whether the whole
 * file was written. The writer's quoting is matched to the reader, so that separators, quotes and
 * line breaks inside a cell come back as text.
 */
#include "sheets/CsvSheet.h"

#include <QStringDecoder>

namespace bazarnova {

namespace {

// The text of the file, or none when it is not UTF-8 (or UTF-16 with its mark).
std::optional<QString> decoded(const QByteArray &bytes)
{
    // UTF-8 unless a byte-order mark says otherwise. The mark is skipped, or it would become part
    // of the first cell.
    QStringConverter::Encoding encoding = QStringConverter::Utf8;
    qsizetype skip = 0;
    if (bytes.startsWith("\xEF\xBB\xBF")) {
        skip = 3;
    } else if (bytes.startsWith("\xFF\xFE")) {
        encoding = QStringConverter::Utf16LE;
        skip = 2;
    } else if (bytes.startsWith("\xFE\xFF")) {
        encoding = QStringConverter::Utf16BE;
        skip = 2;
    }
    // Stateless takes the bytes as complete, so a character cut off at the end of the file is an
    // error and not held back for a next call.
    QStringDecoder decoder(encoding, QStringConverter::Flag::Stateless);
    QString text = decoder.decode(QByteArrayView(bytes).sliced(skip));
    if (decoder.hasError())
        return std::nullopt;
    // UTF-16 may hold half of a pair alone, which no text is (and UTF-8 cannot write).
    for (qsizetype at = 0; at < text.size(); ++at) {
        // A proper pair is stepped over whole; otherwise its low half would be met alone and
        // refused.
        if (text[at].isHighSurrogate() && at + 1 < text.size() && text[at + 1].isLowSurrogate())
            ++at;
        else if (text[at].isSurrogate())
            return std::nullopt;
    }
    return text;
}

// The separator the first row uses most outside quotes (comma when it has none).
QChar separatorOf(QStringView text)
{
    // A doubled quote flips the flag twice and so changes nothing. The count stops at the first
    // line break outside quotes.
    int commas = 0;
    int semicolons = 0;
    int tabs = 0;
    bool quoted = false;
    for (const QChar c : text) {
        if (c == QLatin1Char('"'))
            quoted = !quoted;
        else if (!quoted && (c == QLatin1Char('\n') || c == QLatin1Char('\r')))
            break;
        else if (!quoted && c == QLatin1Char(','))
            ++commas;
        else if (!quoted && c == QLatin1Char(';'))
            ++semicolons;
        else if (!quoted && c == QLatin1Char('\t'))
            ++tabs;
    }
    // Tabs must outnumber both others, and semicolons the commas, so a tie between commas and
    // semicolons goes to the comma. "a;b;c,d" has two semicolons and one comma and is split at the
    // semicolons.
    if (tabs > commas && tabs > semicolons)
        return QLatin1Char('\t');
    if (semicolons > commas)
        return QLatin1Char(';');
    return QLatin1Char(',');
}

} // namespace

Outcome<SheetTable> readCsv(const QByteArray &bytes)
{
    const std::optional<QString> decodedText = decoded(bytes);
    if (!decodedText)
        return Outcome<SheetTable>::failure(SheetTexts::NotUtf8, Problem::Unreadable);
    // A view into decodedText, which must outlive the loop below.
    QStringView text = *decodedText;
    QChar separator;
    int rowNumber = 1;
    // Excel's own first line naming the separator: "sep=;".
    if (text.startsWith(QLatin1String("sep=")) && text.size() >= 5
        && (text.size() == 5 || text[5] == QLatin1Char('\r') || text[5] == QLatin1Char('\n'))) {
        separator = text[4];
        qsizetype end = 5;
        while (end < text.size() && (text[end] == QLatin1Char('\r') || text[end] == QLatin1Char('\n')))
            ++end;
        text = text.sliced(end);
        // The separator line was row 1 of the file, so the data is numbered from 2 and messages
        // name the row the user sees.
        rowNumber = 2;
    } else {
        separator = separatorOf(text);
    }

    SheetTable table;
    QStringList cells;
    QString field;
    bool quoted = false;
    int quoteRow = 0;
    // cells.size() is the zero-based index of the field being ended, so it names the column in the
    // message before the field is appended.
    auto endField = [&]() -> Status {
        if (field.size() > SheetLimits::CellCharacters)
            return failed(SheetTexts::CellTooLong.arg(columnLetters(int(cells.size()))).arg(rowNumber));
        if (cells.size() >= SheetLimits::Columns)
            return failed(SheetTexts::TooManyColumns.arg(rowNumber));
        cells.append(field);
        field.clear();
        return succeeded();
    };
    auto endRow = [&]() -> Status {
        if (Status ended = endField(); !ended)
            return ended;
        // A row with nothing in it is dropped but still counted: with row 2 blank, the next one is
        // kept as row 3. The row limit counts the kept rows only.
        if (holdsSomething(cells)) {
            if (table.rows.size() >= SheetLimits::Rows)
                return failed(SheetTexts::TooManyRows);
            table.rows.append({rowNumber, cells});
        }
        cells.clear();
        ++rowNumber;
        return succeeded();
    };
    const qsizetype size = text.size();
    for (qsizetype at = 0; at < size; ++at) {
        const QChar c = text[at];
        // Inside quotes separators and line breaks are plain text, and a break there does not
        // raise rowNumber. A doubled quote stands for one: "a""b" gives a"b.
        if (quoted) {
            if (c == QLatin1Char('"')) {
                if (at + 1 < size && text[at + 1] == QLatin1Char('"')) {
                    field.append(c);
                    ++at;
                } else {
                    quoted = false;
                }
            } else {
                field.append(c);
            }
            // Checked at every character, so a quote never closed cannot gather the rest of a
            // large file into one cell.
            if (field.size() > SheetLimits::CellCharacters)
                return Outcome<SheetTable>::failure(
                    SheetTexts::CellTooLong.arg(columnLetters(int(cells.size()))).arg(rowNumber));
            continue;
        }
        if (c == QLatin1Char('"') && field.trimmed().isEmpty()) {
            // A quote opens a field only at its start (blanks before it are Excel's, and dropped).
            field.clear();
            quoted = true;
            quoteRow = rowNumber;
        } else if (c == separator) {
            if (Status ended = endField(); !ended)
                return Outcome<SheetTable>::failure(ended);
        } else if (c == QLatin1Char('\r') || c == QLatin1Char('\n')) {
            // CR LF is one break; a CR or an LF alone ends a row as well.
            if (c == QLatin1Char('\r') && at + 1 < size && text[at + 1] == QLatin1Char('\n'))
                ++at;
            if (Status ended = endRow(); !ended)
                return Outcome<SheetTable>::failure(ended);
        } else {
            field.append(c);
            if (field.size() > SheetLimits::CellCharacters)
                return Outcome<SheetTable>::failure(
                    SheetTexts::CellTooLong.arg(columnLetters(int(cells.size()))).arg(rowNumber));
        }
    }
    if (quoted)
        return Outcome<SheetTable>::failure(SheetTexts::OpenQuote.arg(quoteRow), Problem::Unreadable);
    // Ends a last row that has no line break after it. After a final break both are empty and no
    // extra row is made, while "a," still gives two cells, the second empty.
    if (!field.isEmpty() || !cells.isEmpty())
        if (Status ended = endRow(); !ended)
            return Outcome<SheetTable>::failure(ended);
    return Outcome<SheetTable>::success(std::move(table));
}

QByteArray CsvWriter::rowText(const QStringList &fields)
{
    QByteArray line;
    for (qsizetype index = 0; index < fields.size(); ++index) {
        if (index > 0)
            line += ',';
        const QString &field = fields[index];
        // Semicolons and tabs are quoted too, though the comma separates: separatorOf() counts
        // only outside quotes, so a first row full of them cannot be taken for another separator.
        const bool quote = field.contains(QLatin1Char(',')) || field.contains(QLatin1Char('"'))
                           || field.contains(QLatin1Char('\n')) || field.contains(QLatin1Char('\r'))
                           || field.contains(QLatin1Char(';')) || field.contains(QLatin1Char('\t'))
                           || (!field.isEmpty() && (field.front().isSpace() || field.back().isSpace()))
                           // read back as Excel's separator line, or as the file's byte-order mark
                           || field.startsWith(QLatin1String("sep=")) || field.startsWith(QChar(0xFEFF));
        if (quote) {
            QString doubled = field;
            doubled.replace(QLatin1Char('"'), QLatin1String("\"\""));
            line += '"' + doubled.toUtf8() + '"';
        } else {
            line += field.toUtf8();
        }
    }
    line += "\r\n";
    return line;
}

bool CsvWriter::open()
{
    if (!m_file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return false;
    // The mark waits in the buffer with the rows, so even a file without rows gets it when close()
    // writes.
    m_buffer = QByteArray("\xEF\xBB\xBF");
    return true;
}

void CsvWriter::writeRow(const QStringList &fields)
{
    m_buffer += rowText(fields);
    // Written in pieces: a list of a million rows never sits in memory whole.
    if (m_buffer.size() > (1 << 20)) {
        // After one failed or short write nothing more is written, but the buffer is still
        // emptied, so it does not grow for the rest of the list.
        m_failed = m_failed || m_file.write(m_buffer) != m_buffer.size();
        m_buffer.clear();
    }
}

bool CsvWriter::close()
{
    // Writes what is left, which for a list under 1 MiB is the whole file.
    m_failed = m_failed || m_file.write(m_buffer) != m_buffer.size();
    m_buffer.clear();
    m_file.close();
    // Looked at after closing, since QFile has a buffer of its own and a full disk may show only
    // when that is flushed.
    return !m_failed && m_file.error() == QFileDevice::NoError;
}

} // namespace bazarnova
