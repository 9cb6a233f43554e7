/*
 * Sets up a small shop in the fixture's database and stores invoices in it. The constructor adds
 * the group, then the goods and the customers; storeSale fills the grid of a prepared invoice and
 * passes it to storeInvoice, which works out the totals and writes it through the store. A refused
 * goods item, customer or invoice throws, so a test does not run on with half a scene.
 */
#include "support/SaleScene.h"

#include "invoices/InvoiceEntry.h"
#include "values/Amount.h"

#include <stdexcept>

namespace bazarnova::test {

SaleScene::SaleScene(Backend backend, QDate today)
    : AppFixture(backend, today), goods(db()), groups(db()), customers(db(), PartyKind::Customer), store(db())
{
    groups.add(QStringLiteral("نوشت افزار"));
    // Prices as the goods edit box writes them, with separators.
    const QList<std::tuple<int, QString, int, int>> items{
        {1, "دفتر", 20000, 10}, {2, "قلم", 10000, 5}, {3, "مداد", 30000, 3}};
    for (const auto &[code, name, price, stock] : items) {
        if (!goods.add(QString::number(code), name, amountText(price), QStringLiteral("نوشت افزار")))
            throw std::runtime_error("scene goods not added");
        // Stock and PKH are not among the arguments of add, so they are written straight into the
        // row. PKH is three quarters of the sale price in whole numbers: 20000 * 3 / 4 = 15000.
        exec(QStringLiteral("UPDATE Data_Anbar SET NumberK = %1, BNumberK = %1, PKH = %2 WHERE R = %3")
                 .arg(stock)
                 .arg(price * 3 / 4)
                 .arg(code));
    }
    for (const auto &[name, family] : QList<std::pair<QString, QString>>{{"علي", "رضايي"}, {"مريم", "احمدي"}}) {
        Party party;
        party.name = name;
        party.family = family;
        if (!customers.add(party))
            throw std::runtime_error("scene customer not added");
    }
}

qint64 SaleScene::storeSale(const QString &date, const QString &name, const QString &family,
                            std::optional<qint64> party, const QList<Line> &lines, const QString &paid)
{
    LoadedInvoice sale = store.prepareNew(InvoiceKind::Sale, 15, date);
    for (int row = 0; row < lines.size(); ++row) {
        // A reference into the sale's own grid; a copy would lose the cells set below.
        GridLine &line = sale.grid.row(row);
        line.goods = lines[row].goods;
        line.setText(LineCell::SalePrice, lines[row].price);
        line.setText(LineCell::Count, lines[row].count);
    }
    return storeInvoice(sale, name, family, party, paid);
}

qint64 SaleScene::storeInvoice(LoadedInvoice invoice, const QString &name, const QString &family,
                               std::optional<qint64> party, const QString &paid)
{
    // Line totals come first because the grid's totals below feed the header; empty rows are
    // passed over.
    for (int row = 0; row < invoice.grid.rowCount(); ++row)
        if (!invoice.grid.row(row).isEmpty())
            invoice.grid.computeLineTotal(row);
    InvoiceHeader &header = invoice.header;
    header.name = name;
    header.family = family;
    header.party = party;
    const LineGrid::Totals totals = invoice.grid.totals().value();
    header.count = totals.count;
    header.total = totals.price;
    header.paid = parseAmount(paid).value();
    // Two goods at 20,000 with 15,000 paid leave 40,000 - 15,000 = 25,000.
    header.remainder = header.total - header.paid;
    if (!store.storeNew(header, invoice.grid))
        throw std::runtime_error("scene invoice not stored");
    return header.code;
}

QString SaleScene::stockOf(const QString &name) const
{
    // The lookup is dereferenced unchecked, so the name must be one the catalogue holds.
    return goods.byName(name)->stock.toText();
}

} // namespace bazarnova::test
