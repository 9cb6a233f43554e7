#pragma once

#include "books/InvoiceKind.h"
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
    // The first box: the invoice number, or on a return the code of the invoice it returns,
    // looked up by Enter (in a new return; a sale return's change may look up again).
    QString numberCaption;
    bool looksUpInChange = false;
    LineGridPolicy grid;      // columns, and where Enter and Ctrl go in them
    bool offersPrint = false; // the print offer after a store, and the print command
    // One command stores a new invoice as paid in full on the spot (a cash sale).
    bool storesCashSale = false;
    // The date is typed whole in a plain box (or only shown, on a return), rather than in
    // a box whose century digits are fixed.
    bool plainDate = false;
    // The party's name and family, the description and the grid type Persian whatever
    // keyboard layout the system has.
    bool typesFarsi = false;
    // A goods name typed by hand that the catalogue does not know stays on its line (it is
    // stored and moves no stock) instead of being refused.
    bool keepsUnknownGoods = false;
};

const EntryDescription &entryDescriptionOf(InvoiceKind kind);

// The grid of a kind, with goods names typed when insertion is manual.
LineGridPolicy gridPolicyOf(InvoiceKind kind, bool namesTyped);

} // namespace bazarnova
