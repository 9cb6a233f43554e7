/*
 * Writes invoice headers and cheques straight into the year's tables, without the entry screens,
 * and reads back remainders, whole tables and the debtors statement for a test to compare. Amounts
 * are stored twice, as a number and as display text, and both come from the same value here so
 * that they agree. An insert that fails ends the test program at once.
 */
#include "support/MoneyScene.h"

#include "reports/AccountStatement.h"
#include "values/Amount.h"
#include "values/Dates.h"

#include <QSqlQuery>
#include <QSqlRecord>

namespace bazarnova::test {

void MoneyScene::addInvoice(InvoiceKind kind, qint64 code, const QString &date, qint64 total, qint64 paid,
                            const QString &name, const QString &family)
{
    QSqlQuery query(db());
    query.prepare("INSERT INTO Data_FactKh1 (R, Code, Type, NameF, FamilyF, DateS, DS, Mah, Roz, Sh_F, DT, SumT, "
                  "SumP, SumPView, PP, PPView, Rem, RemView) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, '0', 1, ?, ?, ?, ?, "
                  "?, ?)");
    // Bound by position, so this order must follow the column list, where DT and SumT are literals
    // and take no value. The code fills R, Code and Sh_F. A total of 50,000 with 20,000 paid
    // stores 30,000 in Rem and its text in RemView.
    for (const QVariant &value :
         {QVariant(code), QVariant(code), QVariant(int(kind)), QVariant(name), QVariant(family), QVariant(date),
          QVariant(DateKey(date)), QVariant(DateMonth(date)), QVariant(DateDay(date)), QVariant(double(code)),
          QVariant(total), QVariant(amountText(total)), QVariant(paid), QVariant(amountText(paid)),
          QVariant(total - paid), QVariant(amountText(total - paid))})
        query.addBindValue(value);
    if (!query.exec())
        qFatal("invoice not added");
}

void MoneyScene::addCheque(qint64 key, const QString &date, qint64 amount, const QString &number, const QString &owner,
                           int ad)
{
    QSqlQuery query(db());
    query.prepare("INSERT INTO CheckBank (R, AD, Code_Fact, Type_Fact, TypeCh, NF_Ch, NumCh, DateChD, Dc, Priced, "
                  "PricedView, \"Desc\") VALUES (?, ?, ?, ?, 'وارده', ?, ?, ?, ?, ?, ?, '')");
    // With AD 1 the cheque names sale invoice 9, which is not created here; with another AD its
    // invoice code is NULL.
    for (const QVariant &value :
         {QVariant(key), QVariant(ad), ad == 1 ? QVariant(9) : QVariant(QMetaType(QMetaType::LongLong)),
          QVariant(ad == 1 ? QStringLiteral("فروش") : QString("")), QVariant(owner), QVariant(number), QVariant(date),
          QVariant(DateKey(date)), QVariant(amount), QVariant(amountText(amount))})
        query.addBindValue(value);
    if (!query.exec())
        qFatal("cheque not added");
}

QString MoneyScene::moneyTables() const
{
    QString text;
    // The mark after each table keeps the rows of one from being taken for rows of the next when
    // two texts are compared.
    for (const char *table : {"Data_FactKh1", "Tasvehesab", "CheckBank"})
        text += tableRows(db(), table) + "--\n";
    return text;
}

QVariant MoneyScene::rem(InvoiceKind kind, qint64 code) const
{
    return value(QStringLiteral("SELECT Rem FROM Data_FactKh1 WHERE Type = %1 AND Code = %2").arg(int(kind)).arg(code));
}

QVariant MoneyScene::remView(InvoiceKind kind, qint64 code) const
{
    return value(
        QStringLiteral("SELECT RemView FROM Data_FactKh1 WHERE Type = %1 AND Code = %2").arg(int(kind)).arg(code));
}

QStringList MoneyScene::customerDebtors() const
{
    // The statement has to be built before all() can list its rows. Columns 0 and 3 become the
    // code and the balance.
    AccountStatement statement(db());
    statement.build(StatementKind::Customers, BalanceSide::Debtors);
    QStringList rows;
    QSqlQuery all = statement.all();
    while (all.next())
        rows << all.value(0).toString() + ':' + all.value(3).toString();
    return rows;
}

} // namespace bazarnova::test
