// XLSX read without an XLSX library: the ZIP unpacked by QuaZip, the workbook's parts read
// with QXmlStreamReader, every part held to the limits of SheetTable.h as it is unpacked.
#pragma once

#include "sheets/SheetTable.h"

#include <QIODevice>
#include <QList>
#include <QStringList>

namespace bazarnova {

// The cells of the first sheet of the workbook: shared and inline strings as text,
// numbers in their shortest text (1.2E+5 as 120000), a formula by the value it last
// showed, a date cell as its Gregorian yyyy-mm-dd, TRUE and FALSE, an error by its text.
Outcome<SheetTable> readXlsx(const QString &path);

// The parts, for readXlsx and the fuzz target.
Outcome<QStringList> readSharedStrings(QIODevice &part);
// For each cell style (by its index), whether it shows a date.
QList<bool> readDateStyles(QIODevice &part);
Outcome<SheetTable> readSheetXml(QIODevice &part, const QStringList &sharedStrings, const QList<bool> &dateStyles);

} // namespace bazarnova
