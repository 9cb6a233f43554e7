#include "invoices/ui/EntryDescription.h"

namespace bazarnova {

namespace {

const QString Received = QStringLiteral("مبلغ دريافت شده:");
const QString Paid = QStringLiteral("مبلغ پرداخت شده:");
const QString Creditor = QStringLiteral("بستانكار:");
const QString Debtor = QStringLiteral("بدهكار:");
const QString Remove = QStringLiteral("حذف");

QList<GridColumn> columnsWithPrices(const QList<GridColumn> &prices)
{
    QList<GridColumn> columns{{GridField::Row, QStringLiteral("رديف"), 50},
                              {GridField::Name, QStringLiteral("نام كالا(براي ادامه اينتربزنيد)"), 0},
                              {GridField::Count, QStringLiteral("تعداد/کيلو"), 90}};
    columns += prices;
    columns += GridColumn{GridField::Total, QStringLiteral("قيمت كل(ريال)"), 140};
    return columns;
}

} // namespace

const EntryDescription &entryDescriptionOf(InvoiceKind kind)
{
    const GridColumn unitPrice{GridField::SalePrice, QStringLiteral("مبلغ"), 120};
    static const EntryDescription sale{InvoiceKind::Sale,
                                       QStringLiteral("افزودن فاكتورفروش"),
                                       QStringLiteral("اصلاح فاكتور فروش"),
                                       QStringLiteral("مشاهده فاكتورفروش"),
                                       Received,
                                       Creditor,
                                       Remove,
                                       columnsWithPrices({unitPrice}),
                                       true};
    static const EntryDescription saleReturn{InvoiceKind::SaleReturn,
                                             QStringLiteral("افزودن فاكتور  برگشت ازفروش"),
                                             QStringLiteral("اصلاح فاكتور  برگشت ازفروش"),
                                             QStringLiteral("مشاهده فاكتور برگشت ازفروش"),
                                             Paid,
                                             Debtor,
                                             Remove,
                                             columnsWithPrices({unitPrice}),
                                             false};
    static const EntryDescription purchase{
        InvoiceKind::Purchase,
        QStringLiteral("افزودن فاكتور خريد"),
        QStringLiteral("اصلاح فاكتور خريد"),
        QStringLiteral("مشاهده فاكتور خريد"),
        Paid,
        Debtor,
        QStringLiteral("حذف جزئيات فاكتور"),
        columnsWithPrices({{GridField::PurchasePrice, QStringLiteral("قيمت خريد"), 110},
                           {GridField::SalePrice, QStringLiteral("قيمت فروش"), 110}}),
        false};
    static const EntryDescription purchaseReturn{InvoiceKind::PurchaseReturn,
                                                 QStringLiteral("افزودن فاكتور برگشت از خريد"),
                                                 QStringLiteral("اصلاح فاكتور برگشت ازخريد"),
                                                 QStringLiteral("مشاهده فاكتوربرگشت ازخريد"),
                                                 QStringLiteral("مبلغ دريافتي:"),
                                                 Creditor,
                                                 Remove,
                                                 columnsWithPrices({{GridField::PurchasePrice,
                                                                     QStringLiteral("مبلغ"), 120}}),
                                                 false};
    return byKind(kind, purchase, purchaseReturn, sale, saleReturn);
}

LineGridPolicy gridPolicyOf(InvoiceKind kind, bool namesTyped)
{
    return {entryDescriptionOf(kind).columns, namesTyped};
}

} // namespace bazarnova
