// The tills' shifts on both engines: expected cash by hand, random days, refused steps, a failed close, two tills.
#include "data/Transaction.h"
#include "invoices/TenderStore.h"
#include "money/Expenses.h"
#include "money/Settlements.h"
#include "money/ShiftPrints.h"
#include "money/Shifts.h"
#include "printing/ReportPainter.h"
#include "support/SaleScene.h"
#include "values/Amount.h"

#include <QDir>
#include <QElapsedTimer>
#include <QRandomGenerator>
#include <QSettings>
#include <QSqlDatabase>
#include <QTemporaryDir>
#include <QTest>

using namespace bazarnova;
using namespace bazarnova::test;

namespace {

// Opens a shift on a till, feeds it cash and card amounts, closes it into a numbered Z, and
// compares the figures, refusals and stored rows with values worked out apart from the store. A
// Scene holds one database and a Shifts over it; short scripts go through apply and step to the
// stores, which write to that same database. Where a refusal is expected, the tables are often
// taken as text before the step and compared after it. Amounts need an open shift on their till,
// and a close ends that shift, so a test that goes on must open a new one.
const QString Till = QStringLiteral("صندوق 1");
const QString Day = QStringLiteral("1405/09/24");

// The base class is built first, so db() is ready when shifts is made over it. The steps of a
// scene share owed: "T" sets it and "P" draws on it, so their order in a script matters.
struct Scene : SaleScene {
    Scene() : SaleScene(currentBackend()), shifts(db())
    {
        // The random days run at most 12 × 24 = 288 steps, and a sale takes one unit, so this
        // stock cannot run out during a test.
        exec(QStringLiteral("UPDATE Data_Anbar SET NumberK = 100000, BNumberK = 100000 WHERE Name = 'قلم'"));
    }

    // Amounts of the shift as the stores write them, in one operation each.
    Status record(const QString &till, ShiftEntryRole role, PaymentKind kind, qint64 amount)
    {
        // The entry is written inside an operation that this helper begins and commits itself. A
        // refused entry returns before the commit, and the tests rely on nothing of it remaining
        // in the tables.
        WriteCounter counter;
        Operation operation(db(), counter, ShiftTexts::Failed);
        if (!operation.begin())
            return operation.failure();
        if (Status kept = shifts.record(operation, till, role, kind, amount, 3, 1, "s"); !kept)
            return kept;
        return operation.commit();
    }
    // "R cash 50000" or "F card 100": roles R(eceived) F(refunded) E(xpense); "I 500" and "O 500"
    // move cash. Through the stores: "X 500" an expense paid from the till, "T 500" a sale
    // with 500 of its 1000 paid in cash at the tender, "P 500" cash paid later on the rest of
    // the last such sale.
    Status step(const QString &till, const QString &step)
    {
        // In a script such as "R cash 1; F cash 2" the second piece starts with a space. Without
        // the trim its first word would be empty and the role would be lost.
        const QStringList words = step.trimmed().split(QLatin1Char(' '));
        const QString role = words.at(0);
        // Taking the last word serves both the two-word steps ("O 500") and the three-word ones
        // ("R cash 500").
        const qint64 amount = words.last().toLongLong();
        if (role == "I" || role == "O")
            return shifts.move(till, role == "I", amount, "صندوق امانات", "s");
        if (role == "X") {
            const Outcome<qint64> added = ExpenseStore(db()).add({Day, amount, "پول چاي"}, till);
            return added ? succeeded() : Status::failure(added);
        }
        if (role == "T") {
            // The sale is twice the amount, so what stays unpaid equals what was paid: "T 500"
            // stores a sale of 1000 and leaves 500 for later "P" steps.
            const LoadedInvoice invoice = sale(2 * amount);
            TenderStore tender(db());
            // Ties this store to the till; without it the cash paid here would not be looked for
            // in that till's shift.
            tender.keepShiftsOf(till);
            const Status stored = tender.storeNew(invoice.header, invoice.grid, amount, {});
            // Only a stored sale replaces the one that "P" pays; after a refusal the earlier sale
            // stays the current one.
            if (stored)
                owed = {tender.storedCode(), amount};
            return stored;
        }
        if (role == "P") {
            Settlements settlements(db());
            settlements.keepShiftsOf(till);
            // The invoice is read again for each payment, so it carries the remainder left by
            // earlier ones. A "T" must have been stored before, since value() needs an invoice to
            // be found under owed.first.
            const Status paid =
                settlements.payCash(settlements.invoice(InvoiceKind::Sale, owed.first).value(), Day, amount, "");
            if (paid)
                owed.second -= amount;
            return paid;
        }
        // Script words must match these keys exactly: value() gives the zero kind for a missing
        // key instead of reporting it.
        const QMap<QString, PaymentKind> kinds{{"cash", PaymentKind::Cash},
                                               {"card", PaymentKind::Card},
                                               {"transfer", PaymentKind::Transfer},
                                               {"cheque", PaymentKind::Cheque}};
        // The letters I, O, X, T and P have returned by now, so whatever is neither R nor F is
        // stored as an expense.
        const ShiftEntryRole stored = role == "R"   ? ShiftEntryRole::Received
                                      : role == "F" ? ShiftEntryRole::Refunded
                                                    : ShiftEntryRole::Expense;
        return record(till, stored, kinds.value(words.at(1)), amount);
    }
    // QVERIFY2 returns from this helper only. A failed step ends the script and marks the test
    // failed, but the calling test still runs on.
    void apply(const QString &till, const QString &script)
    {
        // Some rows pass an empty script. Keeping empty parts would turn it into one empty step,
        // and step would then ask for a second word that is not there.
        for (const QString &each : script.split(QLatin1Char(';'), Qt::SkipEmptyParts)) {
            const Status done = step(till, each);
            QVERIFY2(done, qPrintable(each + QStringLiteral(": ") + done.error()));
        }
    }
    // A sale of one line of this total, to store through the tender.
    LoadedInvoice sale(qint64 total) const
    {
        LoadedInvoice invoice = store.prepareNew(InvoiceKind::Sale, 3, Day);
        GridLine &line = invoice.grid.row(0);
        line.goods = QStringLiteral("قلم");
        line.setText(LineCell::SalePrice, QString::number(total));
        line.setText(LineCell::Count, QStringLiteral("1"));
        // The order matters: price and count are set first, then the line total is computed, and
        // only then does the header copy the grid's totals, so that header and lines agree.
        invoice.grid.computeLineTotal(0);
        invoice.header.name = QStringLiteral("علي");
        invoice.header.count = invoice.grid.totals().value().count;
        invoice.header.total = invoice.grid.totals().value().price;
        return invoice;
    }
    std::pair<qint64, qint64> owed{0, 0}; // the last tender sale's code and what it still owes
    // The cash rows of the shift summed by the books themselves.
    qint64 cashRowsSum(qint64 shift) const
    {
        // A second way to the expected cash, straight from the rows and without the Shifts code.
        // Roles 1 and 4 add and the others subtract: 500 in role 1 and 200 in another role give
        // 300. SUM over no rows is NULL, which COALESCE turns into 0. The opening float is not
        // included, so the caller adds it.
        return value(QStringLiteral("SELECT COALESCE(SUM(CASE WHEN SeRole IN (1, 4) THEN SeAmount ELSE -SeAmount END), "
                                    "0) FROM ShiftEntries WHERE SeKind = 0 AND SeShift = %1")
                         .arg(shift))
            .toLongLong();
    }
    // Whole tables as text, so an added, changed or removed row shows up in a comparison. The sale
    // tables are not among them; a test about refused sales has to compare those itself.
    QString shiftBooks() const
    {
        QStringList all;
        for (const char *table : {"TillShifts", "ShiftEntries", "ZCloses", "Hazeneh"})
            all << tableRows(db(), table);
        return all.join('\n');
    }
    Shifts shifts;
};

} // namespace

// Qt Test runs the private slots as tests, and a slot ending in _data supplies the rows for the
// slot of the same name. The tests build their own Scene, so none depends on what another one
// stored.
class ShiftsTest : public QObject {
    Q_OBJECT
private slots:
    // Rows added here are global: each test runs once for each engine, and a test with rows of its
    // own runs all of them on each engine. Scene picks the engine up through currentBackend().
    void initTestCase_data() { addBackendRows(); }
    void expectedCashByHand_data();
    void expectedCashByHand();
    void randomDaysCountTheirCashRows();
    void cashPaidOutNeverTakesTheDrawerBelowZero_data();
    void cashPaidOutNeverTakesTheDrawerBelowZero();
    void aCloseDoesNotWaitLongForAStore();
    void aNewShopKeepsShifts();
    void refusedStepsLeaveTheShift();
    void denominationsAndCounts_data();
    void denominationsAndCounts();
    void aFailedCloseLeavesNoZ();
    void aSaleBelongsToItsTillsShiftOnly();
    void theRegisterSearches();
    void theZPrintsItsFigures_data();
    void theZPrintsItsFigures();
};

void ShiftsTest::expectedCashByHand_data()
{
    QTest::addColumn<qint64>("openingFloat");
    QTest::addColumn<QString>("script");
    QTest::addColumn<qint64>("expected");
    QTest::addColumn<qint64>("card");
    QTest::addColumn<qint64>("counted");
    QTest::addColumn<qint64>("difference");
    // Expected by hand: float + cash received − cash refunded − cash expenses + in − out.
    QTest::newRow("float only") << qint64(500000) << "" << qint64(500000) << qint64(0) << qint64(500000) << qint64(0);
    // 500000 + 120000 + 80000 − 30000 = 670000.
    QTest::newRow("sales and a return") << qint64(500000) << "R cash 120000; R cash 80000; F cash 30000"
                                        << qint64(670000) << qint64(0) << qint64(670000) << qint64(0);
    // Only the 50000 in cash reaches the drawer. The card figure is net of refunds: 200000 − 20000
    // = 180000.
    QTest::newRow("card and transfer leave the drawer")
        << qint64(0) << "R cash 50000; R card 200000; R transfer 70000; F card 20000" << qint64(50000) << qint64(180000)
        << qint64(50000) << qint64(0);
    // 1000000 + 300000 − 45000 − 800000 + 100000 = 555000. The drawer covers the 800000 taken out
    // when its turn comes, as it holds 1255000 by then.
    QTest::newRow("expenses and movements") << qint64(1000000) << "R cash 300000; E cash 45000; O 800000; I 100000"
                                            << qint64(555000) << qint64(0) << qint64(555000) << qint64(0);
    // The cheque does not count as cash, so 300000 is expected; the difference is counted minus
    // expected, 310000 − 300000 = 10000.
    QTest::newRow("counted over") << qint64(200000) << "R cash 100000; R cheque 900000" << qint64(300000) << qint64(0)
                                  << qint64(310000) << qint64(10000);
    // Expected is 200000 + 100000 − 5000 − 1000 = 294000, and 290000 − 294000 = −4000: a shortage
    // is negative.
    QTest::newRow("counted under") << qint64(200000) << "R cash 100000; F cash 5000; E cash 1000" << qint64(294000)
                                   << qint64(0) << qint64(290000) << qint64(-4000);
}

void ShiftsTest::expectedCashByHand()
{
    QFETCH(qint64, openingFloat);
    QFETCH(QString, script);
    QFETCH(qint64, expected);
    QFETCH(qint64, card);
    QFETCH(qint64, counted);
    QFETCH(qint64, difference);
    Scene scene;
    const Outcome<qint64> opened = scene.shifts.open(Till, "مريم", Day, "1405/09/24 08:00", openingFloat);
    QVERIFY2(opened, qPrintable(opened.error()));
    scene.apply(Till, script);
    // Read before the close, because afterwards the till has no open shift to give figures for.
    const Outcome<ShiftFigures> x = scene.shifts.current(Till);
    QVERIFY(x);
    QCOMPARE(x.value().expectedCash, expected);
    QCOMPARE(x.value().cardNet(), card);
    // A close whose count differs from the expected cash is refused without a reason, so one is
    // given just for the rows that have a difference.
    const Outcome<qint64> z =
        scene.shifts.close(Till, ZCount{counted, {}, card, difference ? "شمارش دوباره" : ""}, "1405/09/25 00:40");
    QVERIFY2(z, qPrintable(z.error()));
    const ZCloseRow row = scene.shifts.z(z.value()).value();
    QCOMPARE(row.expected, expected);
    QCOMPARE(row.counted, counted);
    QCOMPARE(row.difference, difference);
    QCOMPARE(row.cardTotal, card);
    // Closed after midnight, it belongs to the day it was opened.
    QCOMPARE(row.day, Day);
    QVERIFY(!scene.shifts.openShift(Till));
}

void ShiftsTest::randomDaysCountTheirCashRows()
{
    // One scene serves all twelve days, so a sale left partly unpaid on one day can be paid in a
    // later day's shift, and the cash belongs to that later shift.
    Scene scene;
    // The fixed seed gives the same days on each run and on both engines, so a failure can be
    // repeated.
    QRandomGenerator random(37);
    for (int day = 0; day < 12; ++day) {
        const qint64 openingFloat = random.bounded(0, 2000) * 1000;
        const qint64 shift = scene.shifts.open(Till, "علي", Day, "s", openingFloat).value();
        // The drawer by hand: what each step that was stored put in or took out.
        qint64 held = openingFloat;
        // Between 0 and 24 steps, so a day may also be closed with nothing but its float.
        for (int step = random.bounded(0, 25); step > 0; --step) {
            qint64 amount = random.bounded(1, 5000) * 100;
            static const QStringList shapes{"R cash", "F cash",     "E cash", "I", "O", "R card",
                                            "F card", "R transfer", "X",      "T", "P"};
            const QString shape = shapes.at(random.bounded(qsizetype(shapes.size())));
            // A later payment needs a sale that still owes something. With none, the step is used
            // up without an action; otherwise the amount is cut to the remainder, so a payment is
            // not refused for being too large.
            if (shape == "P") {
                if (scene.owed.second == 0)
                    continue;
                amount = std::min(amount, scene.owed.second);
            }
            const QString text = shape + QLatin1Char(' ') + QString::number(amount);
            const bool paysOut = shape == "F cash" || shape == "E cash" || shape == "O" || shape == "X";
            const bool paysIn = shape == "R cash" || shape == "I" || shape == "T" || shape == "P";
            const QString before = scene.shiftBooks();
            const Status done = scene.step(Till, text);
            // The refusal starts strictly above what is held: with 500 in the drawer, paying out
            // 500 is stored and 600 is refused.
            if (paysOut && amount > held) {
                // Never below nothing: refused, and nothing of it stored.
                QCOMPARE(done.error(), ShiftTexts::BelowZero.arg(Till, amountText(held), amountText(amount)));
                QCOMPARE(scene.shiftBooks(), before);
                continue;
            }
            QVERIFY2(done, qPrintable(text + QStringLiteral(": ") + done.error()));
            // For "T" only the cash half counts: "T 500" sells for 1000 but adds 500. Card and
            // transfer steps leave the drawer as it was.
            held += paysIn ? amount : paysOut ? -amount : 0;
        }
        const qint64 expected = scene.shifts.current(Till).value().expectedCash;
        // Three sums have to agree: the store's figure, the tally kept in this loop, and the float
        // plus the stored cash rows.
        QCOMPARE(expected, held);
        QCOMPARE(expected, openingFloat + scene.cashRowsSum(shift));
        QVERIFY(expected >= 0);
        // The count is up to 2000 off either way, and max keeps it from going negative: with 1000
        // expected and −2 drawn, the count is 0 and the difference −1000.
        const qint64 counted = std::max<qint64>(0, expected + random.bounded(-2, 3) * 1000);
        const Outcome<qint64> closed = scene.shifts.close(Till, ZCount{counted, {}, 0, "شمارش"}, "s");
        QVERIFY2(closed, qPrintable(closed.error()));
        const qint64 number = closed.value();
        QCOMPARE(scene.shifts.z(number)->expected, expected);
        QCOMPARE(scene.shifts.z(number)->difference, counted - expected);
    }
    QCOMPARE(scene.shifts.closes({}).size(), 12);
    // Each amount stored through a store is in exactly one shift.
    QCOMPARE(scene.value("SELECT COUNT(*) FROM ShiftEntries WHERE SeShift NOT IN (SELECT R FROM TillShifts)").toInt(),
             0);
}

void ShiftsTest::cashPaidOutNeverTakesTheDrawerBelowZero_data()
{
    QTest::addColumn<QString>("before");
    QTest::addColumn<QString>("step");
    // For a refused row this is the cash in the drawer that the message must name, and 0 is a
    // valid amount there, which is why −1 marks the stored ones.
    QTest::addColumn<qint64>("held"); // -1: the step is stored
    // Each starts from a float of 100,000.
    QTest::newRow("cash out beyond") << "R cash 50000"
                                     << "O 150001" << qint64(150000);
    // The exact limit: 100000 + 50000 − 150000 leaves an empty drawer, which is allowed, while the
    // row above asks for one more.
    QTest::newRow("cash out of all of it") << "R cash 50000"
                                           << "O 150000" << qint64(-1);
    // 100000 − 30000 leaves 70000, so a refund of 70001 is one too many.
    QTest::newRow("a cash refund beyond") << "E cash 30000"
                                          << "F cash 70001" << qint64(70000);
    // This row goes through the expense store instead of a direct entry, so the same limit is
    // tested on that path, with nothing left in the drawer.
    QTest::newRow("an expense from the till beyond") << "O 100000"
                                                     << "X 1" << qint64(0);
    QTest::newRow("a card refund is not the drawer's") << ""
                                                       << "F card 900000" << qint64(-1);
    // Cash put in counts at once: 600000 is more than the float but exactly what the drawer holds
    // after the 500000.
    QTest::newRow("cash in first, then out") << "I 500000"
                                             << "O 600000" << qint64(-1);
}

void ShiftsTest::cashPaidOutNeverTakesTheDrawerBelowZero()
{
    QFETCH(QString, before);
    QFETCH(QString, step);
    QFETCH(qint64, held);
    Scene scene;
    QVERIFY(scene.shifts.open(Till, "مريم", Day, "08:00", 100000));
    scene.apply(Till, before);
    // Taken after the preparing steps, so the comparison covers the refused step alone.
    const QString books = scene.shiftBooks();
    const Status done = scene.step(Till, step);
    if (held >= 0) {
        const qint64 amount = step.split(' ').last().toLongLong();
        QCOMPARE(done.error(), ShiftTexts::BelowZero.arg(Till, amountText(held), amountText(amount)));
        QCOMPARE(scene.shiftBooks(), books);
        return;
    }
    QVERIFY2(done, qPrintable(done.error()));
    QVERIFY(scene.shifts.current(Till).value().expectedCash >= 0);
}

void ShiftsTest::aCloseDoesNotWaitLongForAStore()
{
    if (currentBackend() == Backend::YearFile)
        QSKIP("a year file has one writer: no store of another program holds its lock");
    Scene scene;
    QVERIFY(scene.shifts.open(Till, "مريم", Day, "08:00", 100000));
    const QString before = scene.shiftBooks();
    // Another till's connection storing that moment: it holds the books' write lock.
    const QString name = QStringLiteral("other-till");
    {
        // The connection lives in this inner block because removeDatabase below needs the
        // QSqlDatabase objects using that name to be gone first.
        QSqlDatabase other = QSqlDatabase::cloneDatabase(scene.db(), name);
        QVERIFY(other.open());
        QVERIFY(other.transaction());
        // The lock belongs to the transaction begun just before and is held until the commit
        // further down, so the close in between must run into it.
        QVERIFY(lockBookWrites(other));
        QElapsedTimer waited;
        waited.start();
        QCOMPARE(scene.shifts.close(Till, ZCount{100000, {}, 0, {}}, "s").error(), ShiftTexts::StoreUnderway.arg(Till));
        // The lower bound shows that the close did wait for the lock, with 50 ms allowed for timer
        // inaccuracy; the upper one leaves a slow machine 3 seconds beyond the limit.
        QVERIFY(waited.elapsed() >= Shifts::CloseLockWaitMs - 50);
        QVERIFY(waited.elapsed() < Shifts::CloseLockWaitMs + 3000);
        QCOMPARE(scene.shiftBooks(), before);
        // The refused close leaves the shift open, so the same close can be repeated once the
        // other connection has committed.
        QVERIFY(scene.shifts.openShift(Till));
        // The store done, the close goes through.
        QVERIFY(other.commit());
        other.close();
    }
    QSqlDatabase::removeDatabase(name);
    QVERIFY(scene.shifts.close(Till, ZCount{100000, {}, 0, {}}, "s"));
}

void ShiftsTest::aNewShopKeepsShifts()
{
    // Declared before the settings so that it is destroyed after them: they may still write their
    // files when they go, and the folder has to exist until then.
    QTemporaryDir folder;
    QSettings fresh(folder.filePath("fresh.conf"), QSettings::IniFormat);
    ShiftSettings::keepForNewShop(fresh);
    QCOMPARE(ShiftSettings::keptTill(fresh), std::optional<QString>(ShiftSettings::DefaultName));
    // An installation that chose not to keep them keeps its choice.
    QSettings chosen(folder.filePath("chosen.conf"), QSettings::IniFormat);
    // An explicit false differs from an absent key: only the absent one is filled in for a new
    // shop.
    chosen.setValue(ShiftSettings::KeepKey, false);
    ShiftSettings::keepForNewShop(chosen);
    QCOMPARE(ShiftSettings::keptTill(chosen), std::nullopt);
    // The tests' own configuration keeps none unless a test turns them on.
    Scene scene;
    QCOMPARE(ShiftSettings::keptTill(scene.settings), std::nullopt);
}

void ShiftsTest::refusedStepsLeaveTheShift()
{
    Scene scene;
    QCOMPARE(scene.shifts.close(Till, ZCount{}, "s").error(), ShiftTexts::NoOpenShift.arg(Till));
    QCOMPARE(scene.shifts.move(Till, true, 1000, "تنخواه", "s").error(), ShiftTexts::NoOpenShift.arg(Till));
    QVERIFY(!scene.record(Till, ShiftEntryRole::Received, PaymentKind::Cash, 1000));
    // A refused opening must leave no shift behind, or the valid opening on the next line would be
    // turned down as a second one.
    QCOMPARE(scene.shifts.open(Till, "مريم", Day, "08:00", -1).error(), ShiftTexts::NegativeFloat);
    QVERIFY(scene.shifts.open(Till, "مريم", Day, "08:00", 100000));
    // The refusals below are compared with this state in one go, so a valid step must not be put
    // between here and the final comparison.
    const QString before = scene.shiftBooks();
    // The message names the time and cashier of the shift already open, not those of the attempt.
    QCOMPARE(scene.shifts.open(Till, "علي", Day, "09:00", 0).error(),
             ShiftTexts::AlreadyOpen.arg(Till, "08:00", "مريم"));
    QCOMPARE(scene.shifts.move(Till, false, -5, "بانك", "s").error(), ShiftTexts::MovementNotPositive);
    QCOMPARE(scene.shifts.move(Till, false, 5000, "  ", "s").error(), ShiftTexts::MovementReason);
    // 90000 counted against a float of 100000 gives −10000, and the empty reason makes the close
    // fail.
    QCOMPARE(scene.shifts.close(Till, ZCount{90000, {}, 0, ""}, "s").error(),
             ShiftTexts::DifferenceReason.arg(amountText(-10000)));
    QCOMPARE(scene.shiftBooks(), before);
}

void ShiftsTest::denominationsAndCounts_data()
{
    QTest::addColumn<QString>("setting");
    QTest::addColumn<QStringList>("typed");
    QTest::addColumn<qint64>("total"); // -1: refused
    QTest::addColumn<QString>("kept");
    // Counts go by position: one note of 2000000, none of the second kind, two of 500000, together
    // 3000000. The blank entry counts as none and is left out of the kept text.
    QTest::newRow("usual notes") << "" << QStringList{"1", "", "2"} << qint64(2000000 + 2 * 500000)
                                 << "2000000×1 500000×2";
    // The setting lists the smaller note first, but the notes come back largest first, so the
    // typed ۳ belongs to 1000000: 3000000 + 200000 = 3200000.
    QTest::newRow("shop's own, persian digits")
        << "۵۰۰۰۰ 1,000,000" << QStringList{"۳", "4"} << qint64(3 * 1000000 + 4 * 50000) << "1000000×3 50000×4";
    QTest::newRow("half a note") << "" << QStringList{"1.5"} << qint64(-1) << "";
    QTest::newRow("negative") << "" << QStringList{"-2"} << qint64(-1) << "";
    QTest::newRow("words") << "" << QStringList{"دو"} << qint64(-1) << "";
}

void ShiftsTest::denominationsAndCounts()
{
    QFETCH(QString, setting);
    QFETCH(QStringList, typed);
    QFETCH(qint64, total);
    QFETCH(QString, kept);
    const QList<qint64> notes = denominations(setting);
    QList<NoteCount> counts;
    // Fewer counts than notes may be typed, but not more, because notes.at(i) needs a note for
    // each of them.
    for (int i = 0; i < typed.size(); ++i)
        counts.append({notes.at(i), typed.at(i)});
    const Outcome<qint64> counted = countedTotal(counts);
    if (total < 0) {
        // The refused rows type a single count, so the message has to name the largest note and
        // the text as it was typed.
        QCOMPARE(counted.error(), ShiftTexts::BadCount.arg(amountText(notes.at(0)), typed.at(0)));
        return;
    }
    QCOMPARE(counted.value(), total);
    QCOMPARE(countsText(counts), kept);
}

void ShiftsTest::aFailedCloseLeavesNoZ()
{
    // Each pass makes a different write of the close fail, on a fresh scene, so that a failure
    // after a first successful write is covered as well.
    for (int write = 0; write < 2; ++write) {
        Scene scene;
        QVERIFY(scene.shifts.open(Till, "مريم", Day, "08:00", 100000));
        scene.apply(Till, "R cash 50000");
        const QString before = scene.shiftBooks();
        scene.shifts.failAtStatement(write);
        QVERIFY(!scene.shifts.close(Till, ZCount{150000, {}, 0, {}}, "s"));
        QCOMPARE(scene.shiftBooks(), before);
        // The same close is repeated without resetting anything, so the forced failure must apply
        // once only, and the failed attempt must have left the shift open.
        QVERIFY(scene.shifts.close(Till, ZCount{150000, {}, 0, {}}, "s"));
    }
}

void ShiftsTest::aSaleBelongsToItsTillsShiftOnly()
{
    Scene scene;
    TenderStore first(scene.db());
    TenderStore second(scene.db());
    first.keepShiftsOf(QStringLiteral("1"));
    second.keepShiftsOf(QStringLiteral("2"));
    auto sale = [&scene](qint64 total) { return scene.sale(total); };
    LoadedInvoice refused = sale(10000);
    // A sale without an open shift must be refused as a whole: checking only the shift tables
    // would miss an invoice stored without its cash.
    const QString before = tableRows(scene.db(), "Data_FactKh1");
    QCOMPARE(first.storeNew(refused.header, refused.grid, 10000, {}).error(), ShiftTexts::NoOpenShift.arg("1"));
    QCOMPARE(tableRows(scene.db(), "Data_FactKh1"), before);
    QVERIFY(scene.shifts.open("1", "مريم", Day, "08:00", 0));
    QVERIFY(scene.shifts.open("2", "علي", Day, "08:00", 0));
    LoadedInvoice a = sale(10000);
    QVERIFY(first.storeNew(a.header, a.grid, 10000, {}));
    LoadedInvoice b = sale(20000);
    // 15000 in cash and 5000 by transfer make up the 20000; only the cash part is expected in the
    // drawer of till 2.
    QVERIFY(second.storeNew(b.header, b.grid, 15000, {{PaymentKind::Transfer, 5000, "123", {}, {}}}));
    QCOMPARE(scene.shifts.current("1").value().expectedCash, qint64(10000));
    QCOMPARE(scene.shifts.current("2").value().expectedCash, qint64(15000));
    QCOMPARE(scene.shifts.current("2").value().transfersReceived, qint64(5000));
    QVERIFY(scene.shifts.close("1", ZCount{10000, {}, 0, {}}, "s"));
    LoadedInvoice c = sale(10000);
    // Till 1 is closed by now while till 2 is still open. The same invoice is refused by one store
    // and taken by the other, which brings till 2 to 15000 + 10000 = 25000.
    QVERIFY(!first.storeNew(c.header, c.grid, 10000, {}));
    QVERIFY(second.storeNew(c.header, c.grid, 10000, {}));
    QCOMPARE(scene.shifts.current("2").value().expectedCash, qint64(25000));
}

void ShiftsTest::theRegisterSearches()
{
    Scene scene;
    const QList<std::tuple<QString, QString, QString>> days{
        {"1", "مريم", "1405/09/23"}, {"2", "علي", "1405/09/23"}, {"1", "علي", "1405/09/24"}};
    for (const auto &[till, cashier, day] : days) {
        // With a zero float and an empty count there is no difference, so the closes need no
        // reason. Till 1 can open a second time because its first shift is already closed.
        QVERIFY(scene.shifts.open(till, cashier, day, "s", 0));
        QVERIFY(scene.shifts.close(till, ZCount{}, "s"));
    }
    auto numbers = [&](const ZCloseFilter &filter) {
        QList<qint64> found;
        for (const ZCloseRow &row : scene.shifts.closes(filter))
            found << row.number;
        return found;
    };
    // The lists are compared in order, so closes must return the rows by rising number; the
    // numbers run on across the tills.
    QCOMPARE(numbers({}), (QList<qint64>{1, 2, 3}));
    QCOMPARE(numbers({"1405/09/24", {}, {}, {}}), QList<qint64>{3});
    // The first two fields bound the day from below and above, both inclusive: up to 1405/09/23
    // leaves 1 and 2, and till 1 leaves only 1.
    QCOMPARE(numbers({{}, "1405/09/23", "1", {}}), QList<qint64>{1});
    QCOMPARE(numbers({{}, {}, {}, "علي"}), (QList<qint64>{2, 3}));
}

void ShiftsTest::theZPrintsItsFigures_data()
{
    QTest::addColumn<double>("paper");
    QTest::newRow("A5") << 148.0;
    QTest::newRow("roll") << 80.0;
}

void ShiftsTest::theZPrintsItsFigures()
{
    QFETCH(double, paper);
    Scene scene;
    QVERIFY(scene.shifts.open(Till, "مريم", Day, "08:00", 500000));
    scene.apply(Till, "R cash 120000; F cash 20000; R card 300000; R transfer 75000; O 100000");
    // Shift and figures are taken while the shift is open, since openShift has nothing to give
    // after the close; the same values then serve both reports.
    const ShiftRow shift = *scene.shifts.openShift(Till);
    const ShiftFigures figures = scene.shifts.current(Till).value();
    // Without a Z row the report is the interim one with the X title; passing the row further down
    // turns the same figures into the Z.
    const QList<ReportPage> x = shiftReportPages(shift, figures, std::nullopt, "فروشگاه نمونه", paper);
    QCOMPARE(x.first().textsOf("Memo3"), QStringList{ShiftPrintTexts::XTitle.arg(Till)});
    // Expected is 500000 + 120000 − 20000 − 100000 = 500000, so a count of 495000 is 5000 short
    // and needs its reason.
    const qint64 number = scene.shifts.close(Till, ZCount{495000, {}, 300000, "سكه گم شده"}, "s").value();
    const QList<ReportPage> pages = shiftReportPages(shift, figures, scene.shifts.z(number), "فروشگاه نمونه", paper);
    QCOMPARE(pages.size(), 1);
    const ReportPage &page = pages.first();
    QCOMPARE(page.textsOf("Memo3"), QStringList{ShiftPrintTexts::ZTitle.arg(number).arg(Till)});
    QCOMPARE(page.textsOf("Field0"),
             (QStringList{ShiftPrintTexts::Float, ShiftPrintTexts::CashReceived, ShiftPrintTexts::CashRefunded,
                          ShiftPrintTexts::CashExpenses, ShiftPrintTexts::CashIn, ShiftPrintTexts::CashOut,
                          ShiftPrintTexts::Expected, ShiftPrintTexts::Card, ShiftPrintTexts::Transfer.arg(1),
                          ShiftPrintTexts::Batch, ShiftPrintTexts::Counted,
                          ShiftPrintTexts::DifferenceWithReason.arg("سكه گم شده")}));
    // The values pair with the labels above by position, twelve of each. Money that left the
    // drawer prints with a minus, and lines without an amount stay as 0.
    QCOMPARE(page.textsOf("Field1"), (QStringList{"500,000", "120,000", "-20,000", "0", "0", "-100,000", "500,000",
                                                  "300,000", "75,000", "300,000", "495,000", "-5,000"}));
    // The PDF is written only when the variable names a folder, and the paper width in the file
    // name keeps the two formats apart.
    if (const QByteArray folder = qgetenv("BAZARNOVA_TEST_OUTPUT"); !folder.isEmpty() && QDir().mkpath(folder))
        QVERIFY(ReportPainter::writePdf(pages,
                                        QString::fromLocal8Bit(folder) + QStringLiteral("/z-%1.pdf").arg(int(paper))));
}

QTEST_MAIN(ShiftsTest)
#include "tst_shifts.moc"
