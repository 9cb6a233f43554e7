#pragma once

#include "access/ui/RightGuard.h"
#include "invoices/InvoiceEntry.h"
#include "invoices/InvoiceStore.h"
#include "invoices/ui/EntryDescription.h"
#include "invoices/ui/LineGridView.h"
#include "kernel/AppContext.h"
#include "money/Tender.h"

#include <QDialog>

class QLabel;
class QLineEdit;
class QPushButton;

namespace bazarnova {

class FocusChain;
class InvoiceDateEdit;
class LineGridView;
class NumericEdit;
class AmountEdit;

// An invoice of any kind: party, date, goods lines, discount and the amount paid or
// received, entered from the keyboard; stored, changed or only viewed, and (a sale)
// printed. What differs between the kinds comes from the kind's description and rules.
class InvoiceEntryScreen : public QDialog {
    Q_OBJECT
public:
    // Add: a new invoice of the kind. View and change: the stored one with this code.
    InvoiceEntryScreen(AppContext &context, InvoiceKind kind, EntryMode mode, qint64 code = 0,
                       QWidget *parent = nullptr);
    // The line grid goes first: closing the window takes the focus from it, and what it
    // still holds typed goes into lines that must then still be there.
    ~InvoiceEntryScreen() override;

    // False when the stored invoice could not be read (the message has been shown).
    bool isReady() const { return m_ready; }
    EntryMode mode() const { return m_mode; }

    // A quick sale begins on the first goods name (the header as a new sale has it).
    void startAtGoods();
    void goToDiscount();
    void save();
    // A sale paid in cash: the whole total received, stored without a party, and
    // printed or not as the settings say instead of asking.
    void storeCashSale();
    // The tender step (a new invoice, or a change: what the payments recorded since leave of
    // its total): split among cash, card, transfer and credit, then stored with its payments.
    void tender();
    void removeLine();
    void print();
    // A stored sale's receipt again, marked as a reprint, for a user with the right (the register's key).
    void reprint();
    void reject() override; // Esc and "انصراف": asks first in add mode

private:
    // The rights storing this needs (a change, a deletion, a discount, a price below cost).
    Allowance allowStore(const InvoiceHeader &header);
    void buildScreen();
    void showInvoice(const LoadedInvoice &invoice);
    // The kind a return is made against; nothing for sales and purchases.
    std::optional<InvoiceKind> returnOf() const;
    // Enter in a return's first box: the invoice with that code gives the header.
    bool lookUpOriginal();
    bool enterInDate();
    bool enterInName();
    bool enterInDescription();
    bool enterInDiscount();
    bool enterInReceived();
    void pickParty(bool forInvoice);
    void pickGoods(int row);
    bool lookUpTypedGoods(int row);
    ScanOutcome scanGoods(int row, const QString &digits);
    void recomputeTotals();
    bool discountStep(); // the total box becomes the total after discount
    void showAmounts();
    // The lines and amounts on the customer's screen, when the till has one.
    void showToCustomer();
    SaveFields saveFields() const;
    // The discount step with the whole total received, and Save's checks of the fields
    // (the message shown when one fails).
    bool receivedInFull(bool partyRequired);
    // The first faulty line shown and named, if there is one.
    bool linesSound();
    // At a till that keeps shifts, a new sale or return needs its open shift: when there is
    // none, one is offered (Enter opens it with the set float). The till's name, or none.
    bool shiftReady();
    std::optional<QString> shiftTill() const;
    InvoiceHeader headerFromFields() const;
    enum class PrintAnswer { Ask, Yes, No };
    struct TenderDone {
        qint64 cash = 0;
        QList<TenderPayment> payments;
    };
    void storeAndClose(PrintAnswer print = PrintAnswer::Ask, const TenderDone *tender = nullptr);
    // The cash handed over and the change of the sale's tender, for its receipt.
    std::optional<TenderFigures> m_tendered;
    // True when the drawer's pulse went with the receipt.
    bool offerPrint(bool openDrawer);
    bool printSale(qint64 code, bool openDrawer, bool reprint);
    // The till's last stored sale printed again, for a user with the right.
    void reprintLast();
    // On the key, only for a user with the right; after a cash sale, always.
    void openTillDrawer(bool onKey = true);
    // The goods names of the lines, and of the stored lines a change replaces.
    QStringList goodsNamesInvolved() const;

    AppContext &m_context;
    const EntryDescription &m_description;
    EntryMode m_mode;
    InvoiceStore m_store;
    LoadedInvoice m_invoice;
    InvoiceAmounts m_amounts;
    QList<DeletedLine> m_deletedLines;
    bool m_discountIsAmount = false;
    bool m_ready = true;
    bool m_paidTyped = false; // the paid (or received) box was typed into
    bool m_poleFaultShown = false;

    QLineEdit *m_code = nullptr;
    NumericEdit *m_number = nullptr;
    InvoiceDateEdit *m_date = nullptr;
    QLineEdit *m_name = nullptr;
    QLineEdit *m_family = nullptr;
    QLineEdit *m_descriptionBox = nullptr;
    LineGridView *m_grid = nullptr;
    QLabel *m_discountCaption = nullptr;
    QLabel *m_percentSign = nullptr;
    NumericEdit *m_discount = nullptr;
    AmountEdit *m_received = nullptr;
    QLineEdit *m_total = nullptr;
    QLineEdit *m_remainder = nullptr;
    QLineEdit *m_countTotal = nullptr;
    QPushButton *m_save = nullptr;
    QPushButton *m_remove = nullptr;
    // Says which goods a store took to their minimum stock, while the boxes after the
    // store are up; nothing to answer.
    QLabel *m_statusLine = nullptr;
};

} // namespace bazarnova
