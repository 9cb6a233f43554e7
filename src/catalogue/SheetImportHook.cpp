/*
 * Keeps one process-wide function pointer, through which screens reach the import without
 * depending on it.
 */
#include "catalogue/SheetImportHook.h"

namespace bazarnova {

namespace {
SheetImportOpener g_opener = nullptr;
} // namespace

void installSheetImport(SheetImportOpener opener)
{
    g_opener = opener;
}

SheetImportOpener installedSheetImport()
{
    return g_opener;
}

} // namespace bazarnova
