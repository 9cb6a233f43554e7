#include "demo/DemoYear.h"

#include "catalogue/Goods.h"
#include "catalogue/Parties.h"
#include "data/BoundStatement.h"
#include "invoices/InvoiceStore.h"
#include "invoices/TenderStore.h"
#include "money/CardPayments.h"
#include "money/ChequeStates.h"
#include "money/Expenses.h"
#include "money/Settlements.h"
#include "money/Shifts.h"
#include "values/Amount.h"
#include "values/Dates.h"

#include <QDateTime>
#include <QSqlQuery>
#include <QStringList>

#include <random>

namespace bazarnova {

namespace {

// The goods of a grocery, each in its group.
struct GoodsKind {
    const char *name;
    const char *group;
};
const QList<GoodsKind> kGoods{
    {"شير", "لبنيات"},     {"ماست", "لبنيات"},         {"پنير", "لبنيات"},          {"کره", "لبنيات"},
    {"دوغ", "لبنيات"},     {"برنج", "غلات"},           {"ماکاروني", "غلات"},        {"آرد", "غلات"},
    {"عدس", "حبوبات"},     {"لوبيا", "حبوبات"},        {"نخود", "حبوبات"},          {"آب معدني", "نوشيدني"},
    {"نوشابه", "نوشيدني"}, {"آبميوه", "نوشيدني"},      {"پفک", "تنقلات"},           {"چيپس", "تنقلات"},
    {"بيسکويت", "تنقلات"}, {"مايع ظرفشويي", "شوينده"}, {"پودر لباسشويي", "شوينده"}, {"صابون", "بهداشتي"},
    {"شامپو", "بهداشتي"},  {"خمير دندان", "بهداشتي"},  {"کنسرو ماهي", "کنسرو"},     {"رب گوجه", "کنسرو"},
    {"زردچوبه", "ادويه"},  {"فلفل", "ادويه"},          {"روغن آفتابگردان", "روغن"}, {"روغن زيتون", "روغن"},
    {"شکلات", "شيريني"},   {"کيک", "شيريني"},          {"کشمش", "ميوه خشک"},        {"خرما", "ميوه خشک"},
    {"گردو", "ميوه خشک"},  {"مرغ منجمد", "منجمد"},     {"سبزي منجمد", "منجمد"},     {"نان تست", "نان"},
    {"نان لواش", "نان"},   {"چاي", "چاي و قهوه"},      {"قهوه", "چاي و قهوه"}};
const QStringList kBrands{"ممتاز", "اعلا", "خانواده", "ويژه", "طلايي", "سبز", "نمونه", "محلي", "صادراتي", "اقتصادي"};
const QStringList kGiven{"علي",  "محمد",  "حسين", "رضا",   "مهدي", "زهرا",  "فاطمه", "مريم", "سارا", "نرگس",
                         "کاوه", "پريسا", "ژيلا", "گلناز", "يوسف", "بهرام", "شيرين", "تينا", "اميد", "ليلا"};
const QStringList kFamily{"رضايي",  "کريمي",   "احمدي", "محمدي",  "حسيني", "موسوي", "جعفري", "صادقي", "نوري",
                          "پاکزاد", "گلستاني", "چراغي", "يزداني", "کياني", "شريفي", "طاهري", "قاسمي", "اميني"};
const QStringList kExpenses{"اجاره مغازه", "قبض برق",     "قبض آب",    "قبض گاز", "حقوق فروشنده",
                            "کرايه حمل",   "تعمير يخچال", "خريد کيسه", "اينترنت"};

// A cheque of the demo on its way: a received one due some time ago cleared (or bounced,
// one in eight), one due in the last two weeks at the bank, later ones in hand; an issued
// one due by the year's last day paid (or bounced), later ones still out.
Status moveDemoCheque(ChequeStates &states, qint64 key, bool issued, int dueDay, int days, const QString &dueDate,
                      int roll)
{
    const int lastDay = days - 1;
    if (dueDay > lastDay)
        return succeeded();
    if (issued)
        return roll == 1 ? states.bounce(key, dueDate, QString()) : states.clear(key, dueDate, QString());
    if (Status deposited = states.deposit(key, dueDate, QString()); !deposited)
        return deposited;
    if (dueDay > lastDay - 14)
        return succeeded();
    return roll == 1 ? states.bounce(key, dueDate, QString()) : states.clear(key, dueDate, QString());
}

// The demo till's shifts: one a day, opened in the morning with the same float and closed at
// night with a Z. Most counts match; one day in seven the drawer is a little short or over.
class DemoShifts {
public:
    DemoShifts(const QSqlDatabase &db, const QString &till) : m_shifts(db), m_till(till) {}

    // The shift of the day of a sale, the day before closed first.
    Status dayOf(const QString &day)
    {
        if (m_day == day)
            return succeeded();
        if (Status closed = closeDay(); !closed)
            return closed;
        const Outcome<qint64> opened = m_shifts.open(m_till, Cashier, day, stampOf(day, 8), Float);
        if (!opened)
            return Status::failure(opened);
        m_day = day;
        return succeeded();
    }

    // Cash fetched from the safe when the drawer holds less than a refund takes.
    Status cashFor(qint64 refund)
    {
        const Outcome<ShiftFigures> figures = m_shifts.current(m_till);
        if (!figures)
            return Status::failure(figures);
        const qint64 missing = refund - figures.value().expectedCash;
        if (missing <= 0)
            return succeeded();
        return m_shifts.move(m_till, true, (missing / 1000000 + 1) * 1000000, QStringLiteral("از گاوصندوق برای مرجوعي"),
                             stampOf(m_day, 12));
    }

    Status closeDay()
    {
        if (m_day.isEmpty())
            return succeeded();
        const Outcome<ShiftFigures> figures = m_shifts.current(m_till);
        if (!figures)
            return Status::failure(figures);
        ZCount count;
        count.counted = figures.value().expectedCash;
        count.cardBatch = figures.value().cardNet();
        if (++m_closed % 7 == 3 && count.counted > 100000) {
            const bool short_ = m_closed % 2 == 1;
            count.counted += short_ ? -((m_closed % 4 + 1) * 5000) : 10000;
            count.reason = short_ ? QStringLiteral("كسري صندوق؛ پول خرد كم آمد") : QStringLiteral("اضافه صندوق");
        }
        const Outcome<qint64> z = m_shifts.close(m_till, count, stampOf(m_day, 21));
        if (!z)
            return Status::failure(z);
        m_day.clear();
        return succeeded();
    }

private:
    static QString stampOf(const QString &day, int hour)
    {
        return QDateTime(*parseDate(day), QTime(hour, 0)).toString(Qt::ISODate);
    }
    static constexpr qint64 Float = 2000000;
    inline static const QString Cashier = QStringLiteral("فروشنده");
    Shifts m_shifts;
    QString m_till;
    QString m_day; // the day of the open shift
    int m_closed = 0;
};

// One engine serves the whole fill in sequence, so adding, removing or moving a draw changes the
// values of those after it.
class Dice {
public:
    explicit Dice(unsigned seed) : m_engine(seed) {}
    // Both ends can come up, and low must not be above high; pick therefore needs a list with at
    // least one entry.
    int between(int low, int high) { return std::uniform_int_distribution<int>(low, high)(m_engine); }
    const QString &pick(const QStringList &list) { return list[between(0, int(list.size()) - 1)]; }

private:
    std::mt19937 m_engine;
};

// Days count from 0: 0 is the first day of the year and 364 the 365th. The year must be one that
// solarHijriDate accepts, since its result is used directly.
QString dateOf(int year, int dayOfYear)
{
    const QDate first = *solarHijriDate(year, 1, 1);
    return formatDate(first.addDays(dayOfYear));
}

// An EAN-13 barcode of an Iranian maker (prefix 626) with its check digit.
QString barcodeOf(qint64 code)
{
    const QString twelve = QStringLiteral("626%1").arg(100000000 + code * 7919 % 900000000, 9, 10, QLatin1Char('0'));
    int sum = 0;
    for (int i = 0; i < 12; ++i)
        sum += (twelve[i].unicode() - u'0') * (i % 2 == 0 ? 1 : 3);
    return twelve + QChar(u'0' + (10 - sum % 10) % 10);
}

// The days of business in the year: up to its last day, or the whole year.
int daysOfBusiness(int year, const QString &lastDay)
{
    const QDate first = *solarHijriDate(year, 1, 1);
    const QDate next = *solarHijriDate(year + 1, 1, 1);
    const std::optional<QDate> last = lastDay.isEmpty() ? std::nullopt : parseDate(lastDay);
    const QDate end = last && *last >= first && *last < next ? *last : next.addDays(-1);
    return int(first.daysTo(end)) + 1;
}

} // namespace

Status fillDemoYear(const QSqlDatabase &db, int year, const DemoYearSize &size,
                    const std::function<void(int percent)> &progress)
{
    Dice dice(size.seed);
    GoodsGroups groups(db);
    GoodsCatalogue goods(db);
    QStringList groupNames;
    for (const GoodsKind &kind : kGoods)
        if (!groupNames.contains(QString::fromUtf8(kind.group)))
            groupNames << QString::fromUtf8(kind.group);
    for (const QString &group : groupNames)
        groups.add(group);

    // Goods: purchase prices from 5,000 to 2,000,000 rials, sold at a margin of 10–35 %.
    struct Item {
        QString name;
        qint64 purchasePrice;
        qint64 salePrice;
    };
    QList<Item> items;
    QHash<QString, int> itemByName;
    for (int code = 1; code <= size.goods; ++code) {
        // Each kind of goods in each brand once, then numbered.
        const int index = code - 1;
        const GoodsKind &kind = kGoods[index % kGoods.size()];
        const int round = index / int(kGoods.size());
        QString name = QStringLiteral("%1 %2").arg(QString::fromUtf8(kind.name), kBrands[round % kBrands.size()]);
        if (round >= kBrands.size())
            name += QStringLiteral(" %1").arg(code);
        const qint64 purchase = qint64(dice.between(5, 2000)) * 1000;
        const qint64 sale = purchase + purchase * dice.between(10, 35) / 100 / 1000 * 1000;
        // Every third goods is kept at a minimum of 5, so that the shop sees what runs low;
        // goods sold loose (every seventh) have no barcode.
        const QString minimum = code % 3 == 0 ? QStringLiteral("5") : QString();
        const QString barcode = code % 7 == 0 ? QString() : barcodeOf(code);
        if (!goods.add(QString::number(code), name, amountText(sale), QString::fromUtf8(kind.group), barcode, minimum))
            return failed(InvoiceTexts::Failed, Problem::Failed);
        itemByName.insert(name, int(items.size()));
        items.append({name, purchase, sale});
    }
    for (const auto &[kind, count] :
         {std::pair{PartyKind::Customer, size.customers}, std::pair{PartyKind::Seller, size.sellers}}) {
        Parties parties(db, kind);
        for (int i = 0; i < count; ++i) {
            Party party;
            party.name = dice.pick(kGiven);
            party.family = dice.pick(kFamily);
            party.mobile = QStringLiteral("0912%1").arg(dice.between(1000000, 9999999));
            party.address = QStringLiteral("تهران، خيابان %1").arg(dice.pick(kFamily));
            if (!parties.add(party))
                return failed(InvoiceTexts::Failed, Problem::Failed);
        }
    }

    // A quarter of the invoices are purchases that keep the shelves full; most of the rest are sales.
    InvoiceStore store(db);
    const int daysInYear = daysOfBusiness(year, size.lastDay);
    ChequeStates chequeStates(db);
    Settlements settlements(db);
    TenderStore tenders(db);
    CardPayments cards(db);
    std::optional<DemoShifts> shifts;
    if (!size.shiftsTill.isEmpty()) {
        shifts.emplace(db, size.shiftsTill);
        tenders.keepShiftsOf(size.shiftsTill);
    }
    // A return with nothing to take back is not made: another invoice is tried in its place,
    // so that the year has the invoices asked for.
    Dice chequeDice(size.seed + 1);
    for (int n = 0, attempt = 0; n < size.invoices && attempt < size.invoices * 4; ++attempt) {
        const int roll = dice.between(1, 100);
        const InvoiceKind kind = roll <= 25   ? InvoiceKind::Purchase
                                 : roll <= 28 ? InvoiceKind::PurchaseReturn
                                 : roll <= 96 ? InvoiceKind::Sale
                                              : InvoiceKind::SaleReturn;
        const bool withSeller = kind == InvoiceKind::Purchase || kind == InvoiceKind::PurchaseReturn;
        // A return names one of the last invoices of the kind it returns and takes its party;
        // a sale return takes back only what is left of its sale.
        std::optional<InvoiceHeader> original;
        QHash<QString, Quantity> returnable;
        if (const std::optional<InvoiceKind> against = rulesOf(kind).returnOf) {
            const int last = int(store.nextCode(*against)) - 1;
            if (last < 1)
                continue;
            original = store.header(*against, dice.between(std::max(1, last - 20), last)).valueOr(InvoiceHeader());
            if (!rulesOf(kind).beyondOriginal.isEmpty()) {
                InvoiceHeader asked;
                asked.kind = kind;
                asked.code = store.nextCode(kind);
                asked.number = double(original->code);
                returnable = store.returnableCounts(asked);
                for (auto it = returnable.begin(); it != returnable.end();)
                    it = it.value() < Quantity::fromWhole(1) ? returnable.erase(it) : std::next(it);
                if (returnable.isEmpty())
                    continue;
            }
        }
        LineGrid grid(kind, size.gridRows);
        const int lines = std::min(size.gridRows, dice.between(1, size.linesPerInvoice * 2 - 1));
        QHash<QString, Quantity> taken; // what this invoice takes of each goods so far
        for (int row = 0; row < lines; ++row) {
            // In name order: a hash's order changes from run to run, and the same seed makes the same year.
            QStringList left = returnable.keys();
            left.sort();
            const Item &item = left.isEmpty() ? items[dice.between(0, int(items.size()) - 1)]
                                              : items[itemByName.value(dice.pick(left))];
            int count = kind == InvoiceKind::Purchase ? dice.between(10, 60) : dice.between(1, 4);
            if (!left.isEmpty()) {
                count = std::min<qint64>(count, returnable.value(item.name).thousandths() / Quantity::kScale);
                if (count == 0)
                    continue;
                returnable[item.name] -= Quantity::fromWhole(count);
            }
            if (isOutgoing(kind)) {
                // A shop sells and returns only what it has on the shelf.
                const Quantity left = goods.byName(item.name)->stock - taken.value(item.name);
                count = std::min<qint64>(count, std::max<qint64>(0, left.thousandths() / Quantity::kScale));
                if (count == 0)
                    continue;
                taken[item.name] += Quantity::fromWhole(count);
            }
            GridLine &line = grid.row(row);
            line.goods = item.name;
            line.count = Quantity::fromWhole(count);
            line.purchasePrice = withSeller ? std::optional(item.purchasePrice) : std::nullopt;
            line.salePrice = kind == InvoiceKind::PurchaseReturn ? std::nullopt : std::optional(item.salePrice);
            if (!grid.computeLineTotal(row))
                return failed(InvoiceTexts::Failed, Problem::Failed);
        }
        const Outcome<LineGrid::Totals> totals = grid.totals();
        if (!totals)
            return failed(totals.error());
        InvoiceHeader header;
        header.kind = kind;
        header.code = store.nextCode(kind);
        header.number = original ? double(original->code) : store.nextNumber(kind);
        header.date = original ? original->date : dateOf(year, n * daysInYear / std::max(1, size.invoices));
        const int partyCount = withSeller ? size.sellers : size.customers;
        const qint64 partyCode = dice.between(1, std::max(1, partyCount));
        const std::optional<Party> party =
            Parties(db, withSeller ? PartyKind::Seller : PartyKind::Customer).byKey(partyCode);
        header.party = original ? original->party : party ? std::optional<qint64>(party->code) : std::nullopt;
        header.name = original ? original->name : party ? party->name : QString();
        header.family = original ? original->family : party ? party->family : QString();
        header.discount = dice.between(1, 10) == 1 ? QStringLiteral("5") : QStringLiteral("0");
        const qint64 net = netTotal(totals.value().price, header.discount, false).valueOr(totals.value().price);
        // Most bills are paid at once; some leave a remainder that is settled later.
        const qint64 paid = dice.between(1, 5) == 1 ? net / 2 / 1000 * 1000 : net;
        header.total = net;
        header.paid = paid;
        header.remainder = net - paid;
        header.count = totals.value().count;
        // Some sales paid in full are paid half by card (typed from the terminal's slip) or
        // by transfer: numbered by the invoice, so that the dice fall as before.
        // With shifts, a sale or a sale return is the till's: in the shift of the day the till
        // works on (a return of an earlier day's sale in today's).
        const bool atTill = shifts && (kind == InvoiceKind::Sale || kind == InvoiceKind::SaleReturn);
        if (atTill) {
            if (Status opened = shifts->dayOf(dateOf(year, n * daysInYear / std::max(1, size.invoices))); !opened)
                return opened;
        }
        if (atTill && kind == InvoiceKind::SaleReturn) {
            if (Status fetched = shifts->cashFor(paid); !fetched)
                return fetched;
        }
        const bool halfByCard = kind == InvoiceKind::Sale && paid == net && net > 1 && n % 4 == 1;
        const bool halfByTransfer = kind == InvoiceKind::Sale && paid == net && net > 1 && n % 9 == 4;
        if (halfByCard || halfByTransfer) {
            TenderPayment other{halfByCard ? PaymentKind::Card : PaymentKind::Transfer,
                                net / 2,
                                QString::number(100000000 + n),
                                {},
                                std::nullopt};
            if (halfByCard) {
                const Outcome<TerminalRequest> sent = cards.open(TerminalRequest::Purpose::Sale, other.amount,
                                                                 QStringLiteral("hand"), QString::number(n));
                if (!sent || !cards.approvedBySlip(sent.value().payment, other.reference))
                    return failed(InvoiceTexts::Failed, Problem::Failed);
                other.journal = sent.value().payment;
            }
            if (Status stored = tenders.storeNew(header, grid, net - other.amount, {other}); !stored)
                return stored;
        } else if (atTill) {
            if (Status stored = tenders.storeNew(header, grid, paid, {}); !stored)
                return stored;
        } else if (Status stored = store.storeNew(header, grid); !stored) {
            return stored;
        }

        if (paid < net) {
            // Half of what is left is paid in cash ten days later.
            const Outcome<SettledInvoice> settled = settlements.invoice(kind, header.code);
            const qint64 part = (net - paid) / 2;
            const QString later =
                dateOf(year, std::min(daysInYear - 1, n * daysInYear / std::max(1, size.invoices) + 10));
            if (part > 0 && (!settled || !settlements.payCash(settled.value(), later, part, QString())))
                return failed(InvoiceTexts::Failed, Problem::Failed);
        }
        if (chequeDice.between(1, 10) == 1) {
            // Due up to two months after its invoice (perhaps after the year's last day).
            const int invoiceDay = n * daysInYear / std::max(1, size.invoices);
            const int dueDay = invoiceDay + chequeDice.between(0, 60);
            const qint64 amount = qint64(chequeDice.between(100, 5000)) * 10000;
            const ChequeEntry cheque{withSeller ? ChequeTexts::Issued : ChequeTexts::Received,
                                     header.name + QLatin1Char(' ') + header.family,
                                     dateOf(year, dueDay),
                                     QString::number(chequeDice.between(100000, 999999)),
                                     QString::number(amount),
                                     QString()};
            const Outcome<qint64> added = settlements.cheques().add(cheque);
            if (!added)
                return failed(InvoiceTexts::Failed, Problem::Failed);
            if (const Status moved = moveDemoCheque(chequeStates, added.value(), withSeller, dueDay, daysInYear,
                                                    dateOf(year, dueDay), chequeDice.between(1, 8));
                !moved)
                return moved;
        }
        if (progress && n % 100 == 0)
            progress(n * 100 / size.invoices);
        ++n;
    }

    // A few goods run below their minimum: the shop sees them on the home screen and in the
    // purchase list.
    for (qsizetype i = 1; i < items.size() && i < 25; i += 3) {
        const std::optional<GoodsItem> item = goods.byName(items[i].name);
        if (!item || item->minStock)
            continue;
        const qint64 stock = item->stock.thousandths() / Quantity::kScale;
        const qint64 minimum = std::max<qint64>(stock + 2, 6);
        if (!goods.change(item->key, item->name, amountText(item->price), std::nullopt, QString::number(minimum)))
            return failed(InvoiceTexts::Failed, Problem::Failed);
    }

    ExpenseStore expenses(db);
    for (int day = 0; day < daysInYear; day += 7) {
        const QString date = dateOf(year, day);
        const qint64 amount = qint64(dice.between(50, 3000)) * 10000;
        if (const Outcome<qint64> added = expenses.add({date, amount, dice.pick(kExpenses)}); !added)
            return Status::failure(added);
    }
    if (progress)
        progress(100);
    return succeeded();
}

} // namespace bazarnova
