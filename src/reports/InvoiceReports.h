#pragma once

#include "books/InvoiceKind.h"
#include "books/InvoiceLineRows.h"
#include "invoices/InvoiceList.h"
#include "printing/ReportLayout.h"

#include <QSqlDatabase>
#include <QSqlQuery>
#include <QString>

namespace bazarnova {

namespace InvoiceReportTexts {
inline const QString ListFilterCaption = QStringLiteral("گزارش از فاكتور ها");
inline const QString LinesFilterCaption = QStringLiteral("گزارش جزئيات فاكتور ها");
inline const QString DatesReversed = QStringLiteral("تاريخ ابتدا از تاريخ انتها نميتواند بزرگتر باشد");
inline const QString NothingFound = QStringLiteral("اطلاعاتي در اين مورد وجود ندارد");
inline const QString ChooseParty = QStringLiteral("لطفا کد شخص مورد نظر را انتخاب نماييد");
// What the party's name label shows while no party is chosen.
inline const QString NoParty = QString(109, QLatin1Char('.'));

// "خريد", "برگشت از خريد", "فروش", "برگشت از فروش": the kinds as the report lists name them.
QString kindName(InvoiceKind kind);
// "تسويه حساب شده", "تسويه حساب نشده", "كل".
QString settlementName(Settlement settlement);
// The invoice list's caption and printed title: "فاكتور فروش- ليست كل".
QString listTitle(InvoiceKind kind, Settlement settlement);
// The invoice-line screen's caption: "فاكتور فروش".
QString linesCaption(InvoiceKind kind);
} // namespace InvoiceReportTexts

inline constexpr Settlement kSettlementChoices[] = {Settlement::Settled, Settlement::Unsettled, Settlement::Any};

// The printed invoice list (210 × 280 mm): code, date, party, first payment, remainder
// and total of each invoice listed, with page totals of the three amounts.
ReportTemplate invoiceListTemplate();
// The pages are laid out as they are shown or printed (a year's list is long); the period
// is the range the list was asked for.
ReportPages invoiceListPages(QSqlQuery &&listed, const QString &shopName, const QString &title, const QString &today,
                             const QString &period = {});

// Which lines of one kind the invoice-line report lists: every line of the kind, or one
// party's lines, of one month or of one day of a month.
struct LineFilter {
    // A party's code as the screen holds it: "0" for every party, empty for none.
    QString party;
    int month = 0; // 0: every month
    int day = 0;   // 0: every day of the month; ignored without a month
};

// The field of a line that holds its kind's unit price: the purchase price for
// purchases and their returns, the sale price for sales and theirs.
QString unitPriceField(InvoiceKind kind);

// The goods lines of one kind (the empty rows of the grids left out), in the order of
// their invoices: the InvoiceLineColumns.
class InvoiceLines {
public:
    InvoiceLines(QSqlDatabase db, InvoiceKind kind) : m_rows(std::move(db), int(kind)) {}

    QSqlQuery lines(const LineFilter &filter) const;

private:
    InvoiceLineRows m_rows;
};

// The printed invoice-line report (210 × 280 mm): goods, month, day, unit price, count
// and line total, with the counts (exact decimals) and the line totals summed at the
// foot of every page.
ReportTemplate invoiceLinesTemplate();
QList<ReportPage> invoiceLinesPages(QSqlQuery &&listed, InvoiceKind kind, const QString &shopName,
                                    const QString &partyName);

} // namespace bazarnova
