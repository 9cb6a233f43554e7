// CSV as RFC 4180 and Excel write it: read into cells, and written a row at a time.
#pragma once

#include "sheets/SheetTable.h"

#include <QByteArray>
#include <QFile>
#include <QStringList>

namespace bazarnova {

// The cells of a CSV text: UTF-8 (with or without a byte-order mark) or UTF-16 with its
// mark; fields separated by comma, semicolon or tab (the one the first row uses most, or
// the one an Excel "sep=" line names); quoted fields with "" inside and line breaks;
// CRLF, LF or CR between rows.
Outcome<SheetTable> readCsv(const QByteArray &bytes);

// Writes UTF-8 with a byte-order mark (so that Excel reads Persian), comma-separated,
// CRLF, a field quoted when it holds a comma, a quote, a line break or blanks at an end.
class CsvWriter {
public:
    explicit CsvWriter(const QString &path) : m_file(path) {}
    bool open();
    void writeRow(const QStringList &fields);
    // False when anything failed to reach the file.
    bool close();

    static QByteArray rowText(const QStringList &fields);

private:
    QFile m_file;
    QByteArray m_buffer;
    bool m_failed = false;
};

} // namespace bazarnova
