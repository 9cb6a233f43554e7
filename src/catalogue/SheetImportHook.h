// How the goods and parties screens open the spreadsheet import, which the import room installs.
#pragma once

#include <QString>

class QWidget;

namespace bazarnova {

struct AppContext;

// What an import fills.
enum class ImportTarget { Goods, Customers, Sellers };

namespace SheetImportHookTexts {
inline const QString Command = QStringLiteral("ورود از صفحه گسترده");
} // namespace SheetImportHookTexts

// Opens the import of a target over a parent screen; whether anything was imported.
using SheetImportOpener = bool (*)(AppContext &context, ImportTarget target, QWidget *parent);

// Installed once at start-up; until then (nullptr) the screens offer no import.
void installSheetImport(SheetImportOpener opener);
SheetImportOpener installedSheetImport();

} // namespace bazarnova
