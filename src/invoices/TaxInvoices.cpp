// The VAT of each stored invoice and the tax invoices its store, change or deletion issues.
#include "invoices/TaxInvoices.h"

#include "books/SettingsRows.h"
#include "tax/TaxNumber.h"
#include "values/Dates.h"

#include <QJsonDocument>

namespace bazarnova {

// Works out an invoice's VAT line by line and turns a store, change or deletion into a row of the
// tax outbox. prepare() reads settings, rates, goods and the old VAT row into members,
// totalWithVat() fills m_vat from them, and stored() writes that VAT and builds m_packet, which
// writeStep() numbers and inserts. They must run in this order for the same invoice, as stored()
// takes its amounts from m_vat. deleted() needs no prepare(): it reloads the shop and clears
// m_packet, so writeStep() copies the last tax invoice instead.
GridVat gridVat(const LineGrid &grid, qint64 net, const VatPolicy &policy, const QHash<QString, GoodsTaxRow> &goods)
{
    GridVat result;
    QList<VatLineInput> lines;
    for (int index = 0; index < grid.rowCount(); ++index) {
        const GridLine &line = grid.row(index);
        if (line.isEmpty() || !line.total)
            continue;
        // Looked up by the trimmed name, the form under which prepare() collects the goods; a name
        // not found gives a default row.
        const GoodsTaxRow tax = goods.value(line.goods.trimmed());
        // With VAT off a line still goes in, without a rate, because a tax invoice lists its goods
        // either way.
        const Quantity rate = policy.on ? lineRate({tax.vatExempt, tax.vatPercent}, policy.dateRate) : Quantity();
        lines.append({*line.total, rate});
        result.rows.append(index);
    }
    result.totals = invoiceVat(lines, net, policy.on && policy.pricesIncludeVat);
    return result;
}

TaxStep taxStep(TaxAction action, const std::optional<TaxOutboxRow> &last, bool isReturn, const QString &returnOf)
{
    TaxStep step;
    // Any other state, a rejected one included, counts as not sent, so that row may be replaced or
    // dropped.
    const bool sent = last && (last->state == int(TaxState::Sent) || last->state == int(TaxState::Accepted));
    switch (action) {
    case TaxAction::Store:
        step.issue = true;
        step.subject = isReturn ? TaxSubject::Return : TaxSubject::Main;
        step.refersTo = isReturn ? returnOf : QString();
        break;
    case TaxAction::Change:
        step.issue = true;
        if (sent) {
            step.subject = TaxSubject::Corrective;
            step.refersTo = last->taxNumber;
        } else {
            // The replacement inherits what the dropped one was: an unsent corrective with serial
            // 7 that refers to A becomes a new corrective with serial 7, still referring to A.
            // Without a last one the change issues the invoice's first, as a store would.
            step.dropLast = last.has_value();
            step.keepSerial = last.has_value();
            step.subject = last ? TaxSubject(last->subject) : (isReturn ? TaxSubject::Return : TaxSubject::Main);
            step.refersTo = last ? last->refersTo : (isReturn ? returnOf : QString());
        }
        break;
    case TaxAction::Delete:
        if (sent) {
            step.issue = true;
            step.subject = TaxSubject::Cancelling;
            step.refersTo = last->taxNumber;
        } else if (last) {
            // An unsent main or return invoice just leaves the outbox; with no last one at all the
            // step stays empty.
            step.dropLast = true;
            // A correction not sent yet: the invoice it corrects is cancelled instead.
            if (last->subject == int(TaxSubject::Corrective)) {
                step.issue = true;
                step.subject = TaxSubject::Cancelling;
                step.refersTo = last->refersTo;
            }
        }
        break;
    }
    return step;
}

TaxInvoices::TaxInvoices(QSqlDatabase db) : m_db(db), m_rows(db) {}

// Relies on m_shop and m_rates as prepare() left them; a prepare() that returned false has not
// refreshed the rates.
VatPolicy TaxInvoices::policyOn(const QString &date) const
{
    VatPolicy policy;
    policy.on = m_shop.vatOn;
    policy.pricesIncludeVat = m_shop.pricesIncludeVat;
    policy.dateRate = vatRateOn(m_rates, date).value_or(Quantity());
    return policy;
}

// Works the tax out again from the stored invoice, overwriting m_vat and clearing m_packet, so it
// must not come between totalWithVat() and stored() of another invoice.
std::optional<SaleTaxPrint> TaxInvoices::printOf(const InvoiceHeader &header, const LineGrid &grid)
{
    // prepare() is also true with VAT off, when an old VAT row or tax invoices are at stake, hence
    // the second test.
    if (!prepare(header, grid) || !m_shop.vatOn)
        return std::nullopt;
    // Called for the m_vat it fills; the total itself is not needed here.
    totalWithVat(header, grid);
    SaleTaxPrint print;
    print.shopIdentity = taxIdentityText(m_shop.economicCode, m_shop.nationalId, m_shop.postalCode);
    if (header.party)
        if (const std::optional<PartyTaxRow> buyer = m_rows.party(true, *header.party); buyer && buyer->identified())
            print.buyerIdentity = taxIdentityText(buyer->economicCode, buyer->nationalId, buyer->postalCode);
    // Each goods line's VAT in the order the invoice prints its lines; a line left out of
    // the tax (its total unreadable) prints none.
    QHash<int, qint64> vatOfRow;
    for (qsizetype index = 0; index < m_vat.rows.size(); ++index)
        vatOfRow.insert(m_vat.rows[index], m_vat.totals.lines.value(index).vat);
    // Each non-empty row adds one entry, so the list keeps step with the printed lines: VAT of 90
    // and 45 around an unreadable line gives 90, 0, 45.
    for (int row = 0; row < grid.rowCount(); ++row)
        if (!grid.row(row).isEmpty())
            print.lineVat << vatOfRow.value(row);
    print.vat = m_vat.totals.vat;
    if (const std::optional<TaxOutboxRow> last = m_rows.lastOfInvoice(int(header.kind), header.code))
        print.taxNumber = last->taxNumber;
    return print;
}

// The memory id goes into every tax number, so without one no kind issues anything.
bool TaxInvoices::issuesTaxInvoices(InvoiceKind kind) const
{
    if (m_shop.memoryId.isEmpty())
        return false;
    // Sales always; purchases where the shop must register them too.
    return kind == InvoiceKind::Sale || kind == InvoiceKind::SaleReturn || m_shop.taxPurchases;
}

bool TaxInvoices::prepare(const InvoiceHeader &header, const LineGrid &grid)
{
    // Read before the early return below, since policyOn(), stored() and issuesTaxInvoices() look
    // at m_shop even then.
    m_shop = m_rows.shop();
    // Clears what the previous invoice left, so that neither its packet nor its VAT can be written
    // for this one.
    m_packet.reset();
    m_vat = {};
    // An invoice stored while the shop kept VAT loses its VAT row when changed without.
    m_hadVat = m_rows.invoiceVat(int(header.kind), header.code).has_value();
    if (!m_shop.vatOn && !m_hadVat && !issuesTaxInvoices(header.kind))
        return false;
    m_rates = m_rows.hasVatRates() ? vatRatesOf(m_rows.vatRates()) : defaultVatRates();
    QStringList names;
    for (int index = 0; index < grid.rowCount(); ++index)
        if (!grid.row(index).isEmpty())
            names << grid.row(index).goods.trimmed();
    names.removeDuplicates();
    m_goods = m_rows.goods(names);
    const std::optional<StoredSettings> settings = SettingsRows(m_db).first();
    m_discountIsAmount = settings && settings->settings.discountIsAmount();
    return true;
}

// Lines of 1,000,000 less a discount of 100,000 make a net of 900,000. At 10% with prices
// excluding VAT the total is 990,000; with prices including it, the total stays 900,000. If the
// lines cannot be summed or the discount cannot be applied, the header's total stands in.
qint64 TaxInvoices::totalWithVat(const InvoiceHeader &header, const LineGrid &grid)
{
    const Outcome<LineGrid::Totals> sums = grid.totals();
    const qint64 lineSum = sums ? sums.value().price : header.total;
    const qint64 net = netTotal(lineSum, header.discount, m_discountIsAmount).valueOr(header.total);
    // Filled even with VAT off, because stored() builds the packet's lines from it.
    m_vat = gridVat(grid, net, policyOn(header.date), m_goods);
    if (!m_shop.vatOn)
        return header.total;
    return m_shop.pricesIncludeVat ? net : net + m_vat.totals.vat;
}

bool TaxInvoices::stored(Operation &operation, const InvoiceHeader &header, const LineGrid &grid, bool change)
{
    if (m_shop.vatOn
        && !m_rows.setInvoiceVat(operation, {int(header.kind), header.code, DateKey(header.date),
                                             m_vat.totals.afterDiscount, m_vat.totals.vat, m_vat.totals.withVat}))
        return false;
    // VAT was switched off since this invoice was stored, so its old row goes.
    if (!m_shop.vatOn && m_hadVat && !m_rows.deleteInvoiceVat(operation, int(header.kind), header.code))
        return false;
    // The VAT row above is kept for every kind; only the packet depends on the kind.
    if (!issuesTaxInvoices(header.kind))
        return true;
    const InvoiceKindRules &rules = rulesOf(header.kind);
    const bool sold = rules.party == PartyKind::Customer;
    TaxPacketInput packet;
    packet.issued = parseDate(header.date).value_or(QDate());
    const std::optional<PartyTaxRow> party =
        header.party ? m_rows.party(sold, *header.party) : std::optional<PartyTaxRow>();
    if (sold) {
        packet.sellerEconomicCode = m_shop.economicCode;
        packet.branchCode = m_shop.branchCode;
        // A buyer without identity leaves the packet's type and buyer fields at their defaults.
        if (party && party->identified()) {
            packet.type = TaxInvoiceType::Identified;
            packet.buyerKind = party->kind;
            packet.buyerId = party->nationalId;
            packet.buyerEconomicCode = party->economicCode;
            packet.buyerPostalCode = party->postalCode;
        }
    } else {
        // A purchase: the seller is the party, the shop the identified buyer.
        packet.sellerEconomicCode = party ? party->economicCode : QString();
        packet.type = TaxInvoiceType::Identified;
        packet.buyerKind = m_shop.kind;
        packet.buyerId = m_shop.nationalId;
        packet.buyerEconomicCode = m_shop.economicCode;
        packet.buyerPostalCode = m_shop.postalCode;
    }
    packet.totals = m_vat.totals;
    // i runs over rows and totals.lines together; the grid row comes from rows, as skipped rows
    // shift the two apart.
    for (int i = 0; i < m_vat.rows.size(); ++i) {
        const GridLine &line = grid.row(m_vat.rows.at(i));
        const GoodsTaxRow tax = m_goods.value(line.goods.trimmed());
        const VatLine &amounts = m_vat.totals.lines.at(i);
        const qint64 price = line.price(rules.unitPrice).value_or(0);
        // The fee is the unit price without VAT: 1,100 including 10% holds 100 of VAT, so the fee
        // is 1,000.
        const qint64 fee = m_shop.pricesIncludeVat ? price - vatOf(price, amounts.percent, true) : price;
        packet.lines.append({tax.goodsId, line.goods.trimmed(), tax.unit, line.count.value_or(Quantity()), fee,
                             amounts});
    }
    packet.paid = header.paid;
    // Serial, subject and tax number are still open: they depend on the outbox, which writeStep()
    // reads.
    m_packet = packet;
    return writeStep(operation, header, change ? TaxAction::Change : TaxAction::Store);
}

// Clearing m_packet matters here: a packet left from an earlier store would make writeStep() issue
// that one instead of repeating this invoice's last.
bool TaxInvoices::deleted(Operation &operation, const InvoiceHeader &header)
{
    m_shop = m_rows.shop();
    m_packet.reset();
    // Only an invoice that has its VAT stored loses it: a deletion writes nothing more without.
    if (m_rows.invoiceVat(int(header.kind), header.code)
        && !m_rows.deleteInvoiceVat(operation, int(header.kind), header.code))
        return false;
    return !issuesTaxInvoices(header.kind) || writeStep(operation, header, TaxAction::Delete);
}

bool TaxInvoices::writeStep(Operation &operation, const InvoiceHeader &header, TaxAction action)
{
    const std::optional<TaxOutboxRow> last = m_rows.lastOfInvoice(int(header.kind), header.code);
    // A return refers to the invoice it returns, whose code is its number.
    const std::optional<InvoiceKind> returned = rulesOf(header.kind).returnOf;
    QString returnOf;
    // returnOf stays empty when the returned invoice has no tax invoice.
    if (returned)
        if (const std::optional<TaxOutboxRow> original = m_rows.lastOfInvoice(int(*returned), qint64(header.number)))
            returnOf = original->taxNumber;
    const TaxStep step = taxStep(action, last, returned.has_value(), returnOf);
    // dropLast is set only when last has a value. The old row goes before the insert below, which
    // may reuse its serial; last is a copy and stays readable afterwards.
    if (step.dropLast && !m_rows.dropOutbox(operation, last->serial))
        return false;
    if (!step.issue)
        return true;
    TaxOutboxRow row;
    row.serial = step.keepSerial ? last->serial : m_rows.nextSerial();
    row.type = int(header.kind);
    row.code = header.code;
    row.subject = int(step.subject);
    row.refersTo = step.refersTo;
    row.state = int(TaxState::ToSend);
    QJsonObject packet;
    if (m_packet) {
        // A copy is completed, once the serial is known, because the tax number is made from it.
        TaxPacketInput input = *m_packet;
        input.serial = row.serial;
        input.subject = step.subject;
        input.refersTo = step.refersTo;
        input.taxNumber = taxNumber(m_shop.memoryId, input.issued, row.serial);
        packet = taxPacket(input);
        row.taxNumber = input.taxNumber;
        row.invoiceType = int(input.type);
        row.date = header.date;
        row.withoutVat = input.totals.afterDiscount;
        row.vat = input.totals.vat;
        row.withVat = input.totals.withVat;
    } else {
        // A cancelling invoice repeats the one it cancels under a number of its own.
        packet = QJsonDocument::fromJson(last->packet.toUtf8()).object();
        row.taxNumber = taxNumber(m_shop.memoryId, parseDate(last->date).value_or(QDate()), row.serial);
        // toObject() gives a copy, so the changed head has to be put back into the packet below;
        // the rest of the packet stays as it was issued.
        QJsonObject head = packet.value(QLatin1String("header")).toObject();
        head.insert(QLatin1String("taxid"), row.taxNumber);
        head.insert(QLatin1String("inno"), serialText(row.serial));
        head.insert(QLatin1String("ins"), int(step.subject));
        head.insert(QLatin1String("irtaxid"), step.refersTo);
        packet.insert(QLatin1String("header"), head);
        row.invoiceType = last->invoiceType;
        row.date = last->date;
        row.withoutVat = last->withoutVat;
        row.vat = last->vat;
        row.withVat = last->withVat;
    }
    row.dateKey = DateKey(row.date);
    // A deletion takes the party from the last row, like its date and amounts.
    row.party = m_packet ? (header.name + QLatin1Char(' ') + header.family).trimmed() : last->party;
    row.packet = QString::fromUtf8(QJsonDocument(packet).toJson(QJsonDocument::Compact));
    return m_rows.insertOutbox(operation, row);
}

} // namespace bazarnova
