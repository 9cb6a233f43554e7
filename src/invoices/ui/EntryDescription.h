#pragma once

#include "invoices/InvoiceKind.h"
#include "invoices/ui/LineGridView.h"

#include <QString>

namespace bazarnova {

// What the one entry screen shows and offers for a kind of invoice; its rules (prices,
// stock, party, messages) are the kind's own (rulesOf).
struct EntryDescription {
    InvoiceKind kind;
    QString addTitle;
    QString changeTitle;
    QString viewTitle;
    QString paidCaption;
    QString remainderCaption;
    QString removeCommand;
    QList<GridColumn> columns;
    bool offersPrint = false; // the print offer after a store, and the print command
};

const EntryDescription &entryDescriptionOf(InvoiceKind kind);

// The grid of a kind: its columns, with goods names typed when insertion is manual.
LineGridPolicy gridPolicyOf(InvoiceKind kind, bool namesTyped);

} // namespace bazarnova
