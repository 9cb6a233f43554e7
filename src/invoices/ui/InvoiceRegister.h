#pragma once

#include "invoices/InvoiceEntry.h"
#include "invoices/InvoiceList.h"
#include "kernel/AppContext.h"
#include "widgets/ListGrid.h"

#include <QDialog>

#include <optional>
#include <utility>

class QLineEdit;
class QTimer;

namespace bazarnova {

namespace RegisterTexts {
inline const QString QuickSale = QStringLiteral("فروش سريع");
// Short: the registers' columns fill a laptop's screen at 1.5 scaling already.
inline const QString VatColumn = QStringLiteral("ماليات");
} // namespace RegisterTexts

class JalaliDateEdit;
class ListGrid;
class NumericEdit;
class SearchableList;

// The invoices of one kind ("فاكتورهاي فروش" and its three siblings) in a date range,
// found by code or by the party's name while the user types; the way into the kind's
// entry screen and into the settlement of an invoice.
// An invoice list's columns while the shop keeps VAT: the invoice's VAT before its total (the
// last column), summed, and the list made to read it; as they are otherwise.
QList<ListColumn> withVatColumn(AppContext &context, QList<ListColumn> columns, InvoiceList &list);

class InvoiceRegister : public QDialog {
    Q_OBJECT
public:
    InvoiceRegister(AppContext &context, InvoiceKind kind, QWidget *parent = nullptr);

    void refresh();
    // Enter in a date box: the range is read unless its rows are listed already (a typed
    // date has read them as it changed).
    void refreshUnlessListed();
    void addInvoice();
    // A new sale with the cursor on its first goods name (sales only).
    void quickSale();
    void viewInvoice();
    void changeInvoice();
    void settle();
    EntryMode lastMode() const { return m_mode; }

protected:
    void showEvent(QShowEvent *event) override;

private:
    // On showing and on every return from an entry or settlement screen.
    void becomeActive();
    int fromKey() const;
    int toKey() const;
    // The current row's code, when it holds an invoice.
    std::optional<qint64> currentCode() const;
    void openEntry(EntryMode mode, qint64 code, bool atGoods = false);
    void selectInvoice(qint64 code);

    AppContext &m_context;
    InvoiceKind m_kind;
    InvoiceList m_invoices;
    EntryMode m_mode = EntryMode::None;
    int m_rememberedRow = 0; // 1 = first row
    SearchableList *m_list;
    JalaliDateEdit *m_from;
    JalaliDateEdit *m_to;
    NumericEdit *m_codeSearch;
    QLineEdit *m_nameSearch;
    QLineEdit *m_familySearch;
    ListGrid *m_grid;
    // A list that could not be read (the server away) is read again a moment later.
    QTimer *m_readAgain;
    std::optional<std::pair<int, int>> m_listedRange; // the range whose rows are listed
};

} // namespace bazarnova
