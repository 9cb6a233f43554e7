// The audit trail: entries in the transaction of each change, the chain's check, and tampering found.
#include "audit/AuditTrail.h"
#include "books/AuditRows.h"
#include "catalogue/Goods.h"
#include "catalogue/Parties.h"
#include "kernel/Accounts.h"
#include "kernel/ShopSettings.h"
#include "money/Expenses.h"
#include "support/SaleScene.h"

#include <QProcess>
#include <QTest>

using namespace bazarnova;
using namespace bazarnova::test;

namespace {

// Fixed clock for the journal. 21 December 2026 is 1405/09/30 in the Persian calendar, so an entry
// written in these tests bears the time 1405/09/30 12:00:00, and the expected messages can spell
// it out.
const QDateTime kNoon(QDate(2026, 12, 21), QTime(12, 0));

// Picks the store that eachAdditionToTheCatalogueIsWritten calls for a data row.
enum class Added { Goods, Group, Customer, Seller };

// A shop whose year's changes go into the trail, as after a login.
struct TrailScene : SaleScene {
    // Attaching happens in the body, once the base has opened the books and the journal exists,
    // because attachTo takes the journal's address. Changes made after this point are written to
    // the trail.
    TrailScene() : SaleScene(currentBackend()) { attached = attachTo(db(), &journal); }
    // Declared before attached on purpose: members are destroyed in reverse order, so the
    // attachment goes first and never outlives the journal it was given.
    AuditJournal journal{session, [] { return kNoon; }};
    std::unique_ptr<AttachedJournal> attached;

    // Reads the trail anew at each call. The tests index the result by position, so they count on
    // the entries coming in the order they were written.
    QList<AuditEntry> entries() const { return AuditRows(db()).find({}); }
    ChainCheck check(ChainScope scope = ChainScope::Whole) const { return verifyChain(db(), scope); }

    // Five entries: an expense added, changed and deleted, a user, the settings.
    void fiveChanges()
    {
        // A QVERIFY that fails here leaves only this helper, not the test that called it; the test
        // goes on and fails at its own checks of the entries.
        ExpenseStore expenses(db());
        // The key of the new row is kept because the change and the deletion below must hit the
        // same expense; that is how the entries' before and after texts line up.
        const qint64 key = expenses.add({"1405/09/10", 5000, "برق"}).value();
        QVERIFY(expenses.change(key, {"1405/09/11", 6000, "برق و آب"}).ok());
        QVERIFY(expenses.remove(key).ok());
        QVERIFY(Accounts(db(), kLegacyShift).create("رضا", "r", RightSet::of(Role::Cashier)).ok());
        // The stored settings are loaded first and one field is altered, so the save is a change
        // of the shop's name alone.
        ShopSettings settings = SettingsStore(db()).loginCache();
        settings.shopName = "فروشگاه نمونه";
        QVERIFY(SettingsStore(db()).save(settings).ok());
    }

    // A statement run by the engine's own command-line client on the closed books, as
    // someone with the file or the server's password would.
    void tamper(const QString &sql)
    {
        QProcess client;
        if (currentBackend() == Backend::YearFile) {
            // The year file is closed before another process writes to it and reopened at the end,
            // since the tests go on using db() after the tampering.
            database.closeDatabase();
            client.start("sqlite3", {session.yearFilePath(), sql});
        } else {
            // The server's books stay open. A year lives in its own schema there, so search_path
            // is set in the same command; otherwise the bare table name in the statement would not
            // be found. ON_ERROR_STOP makes psql report a failed statement in its exit code.
            const ServerLocation server = serverYear->server();
            client.start("psql", {"-h", server.host, "-p", QString::number(server.port), "-U", server.user, "-d",
                                  server.database, "-v", "ON_ERROR_STOP=1", "-c",
                                  QStringLiteral("SET search_path TO %1; %2").arg(serverYear->schema(), sql)});
        }
        // Also false when the client could not be started, so sqlite3 or psql has to be on the
        // PATH. Without this and the exit code check, a statement that never ran would look like
        // tampering that went unnoticed.
        QVERIFY(client.waitForFinished(20000));
        QVERIFY2(client.exitCode() == 0, client.readAllStandardError().constData());
        if (currentBackend() == Backend::YearFile)
            QCOMPARE(database.reopen(), YearDatabase::OpenStatus::Opened);
    }
};

} // namespace

// Lets addColumn and QFETCH carry the two enums through QVariant. The macro has to stand outside
// any namespace.
Q_DECLARE_METATYPE(Added)
Q_DECLARE_METATYPE(Change)

class AuditTrailTest : public QObject {
    Q_OBJECT
private slots:
    // Global data: Qt Test runs each test function of the class once for every backend row added
    // here, and once more for each of its own data rows. The tests ask currentBackend() which one
    // is meant.
    void initTestCase_data() { addBackendRows(); }
    void eachChangeWritesOneChainedEntry();
    void anInvoiceIsShownBeforeAndAfter();
    void tamperingIsNamed_data();
    void tamperingIsNamed();
    void aFailedChangeLeavesNoEntry_data();
    void aFailedChangeLeavesNoEntry();
    void eachAdditionToTheCatalogueIsWritten_data();
    void eachAdditionToTheCatalogueIsWritten();
    void aFailedPartyAdditionLeavesNoEntry_data();
    void aFailedPartyAdditionLeavesNoEntry();
    void theStartUpCheckReadsOnlyNewEntries();
    void aNewYearsChainStartsFromLastYearsLastHash();
};

void AuditTrailTest::eachChangeWritesOneChainedEntry()
{
    TrailScene scene;
    // Set after the journal was attached, yet the entries must bear this name: the user is read
    // when an entry is written, not when the journal is attached.
    scene.session.setCurrentUser("مدير");
    scene.fiveChanges();
    const QList<AuditEntry> entries = scene.entries();
    QList<int> changes;
    for (const AuditEntry &entry : entries)
        changes << entry.change;
    // One entry for each of the five calls and in their order; a second entry for one call, or a
    // missing one, shows as a different list.
    QCOMPARE(changes, (QList<int>{int(Change::ExpenseAdded), int(Change::ExpenseChanged), int(Change::ExpenseDeleted),
                                  int(Change::UserAdded), int(Change::SettingsChanged)}));
    QCOMPARE(entries[1].before, QStringLiteral("1405/09/10 · 5000 · برق"));
    QCOMPARE(entries[1].after, QStringLiteral("1405/09/11 · 6000 · برق و آب"));
    QCOMPARE(entries[2].after, QString());
    QCOMPARE(entries[0].user, QStringLiteral("مدير"));
    // The clock's 21 December 2026, written as a Persian date.
    QCOMPARE(entries[0].at, QStringLiteral("1405/09/30 12:00:00"));
    QVERIFY(!entries[3].after.contains("r")); // the rights, never the password
    // Rebuilds the chain by hand. The first entry is hashed with an empty previous hash, as no
    // year came before this one, and each later entry with the hash of the one before it; that
    // link is what makes a later edit show.
    QString previous;
    for (const AuditEntry &entry : entries) {
        QCOMPARE(entry.hash, chainHash(previous, entry));
        previous = entry.hash;
    }
    const ChainCheck check = scene.check();
    QVERIFY2(check.intact(), qPrintable(check.message));
    QCOMPARE(check.checked, 5);
}

void AuditTrailTest::anInvoiceIsShownBeforeAndAfter()
{
    TrailScene scene;
    const qint64 code = scene.storeSale("1405/09/30", "علي", "رضايي", 1, {{"دفتر", "2", "20000"}}, "40000");
    // deleteLoaded works from a loaded invoice, not from a code, so the sale is read back first.
    Outcome<LoadedInvoice> loaded = scene.store.load(InvoiceKind::Sale, code, 0);
    QVERIFY(loaded.ok());
    QVERIFY(scene.store.deleteLoaded(loaded.value()).ok());
    const QList<AuditEntry> entries = scene.entries();
    // The header and the lines of an invoice make one entry together, so storing and deleting
    // leave two.
    QCOMPARE(entries.size(), 2);
    QCOMPARE(entries[0].change, int(Change::InvoiceStored));
    QCOMPARE(entries[1].change, int(Change::InvoiceDeleted));
    QCOMPARE(entries[0].subject, entries[1].subject);
    QVERIFY2(entries[0].after.contains("دفتر · 2"), qPrintable(entries[0].after));
    // The text written at the deletion comes from the invoice as loaded from the books. Being
    // equal to the text of the storing shows that nothing was lost on the way in or out.
    QCOMPARE(entries[1].before, entries[0].after);
    QVERIFY(scene.check().intact());
}

void AuditTrailTest::tamperingIsNamed_data()
{
    QTest::addColumn<QString>("statement");
    QTest::addColumn<qint64>("brokenAt");
    QTest::addColumn<QString>("message");
    // With entry 2 gone, the check meets 3 where it awaits 2. The break is put at the missing
    // number 2, and the message names both numbers and the time of an entry.
    QTest::newRow("deleted") << "DELETE FROM AuditEntries WHERE R = 2" << qint64(2)
                             << AuditTexts::Missing.arg(2).arg(3).arg("1405/09/30 12:00:00");
    // Entry 3 is the deletion, whose before text was the expense of 6000. The row stays in its
    // place with its old hash, which no longer fits the text.
    QTest::newRow("altered") << "UPDATE AuditEntries SET OldRows = '1405/09/10 · 500 · برق' WHERE R = 3" << qint64(3)
                             << AuditTexts::Altered.arg(3).arg("1405/09/30 12:00:00");
    // Swaps entries 2 and 3 by way of the unused number -2, so that no two rows hold the same
    // number in between. The numbers run from 1 to 5 without a gap afterwards; only the hash gives
    // the swap away, first at 2.
    QTest::newRow("reordered") << "UPDATE AuditEntries SET R = -2 WHERE R = 2; UPDATE AuditEntries SET R = 2 WHERE R = "
                                  "3; UPDATE AuditEntries SET R = 3 WHERE R = -2"
                               << qint64(2) << AuditTexts::Altered.arg(2).arg("1405/09/30 12:00:00");
    // Entries 1 to 3 still form a whole chain by themselves. The cut shows only because the
    // chain's head is kept apart from the entries and still says 5, so the break is at 4, the
    // first number missing.
    QTest::newRow("tail cut") << "DELETE FROM AuditEntries WHERE R >= 4" << qint64(4)
                              << AuditTexts::Truncated.arg(3).arg("1405/09/30 12:00:00").arg(5);
}

void AuditTrailTest::tamperingIsNamed()
{
    QFETCH(QString, statement);
    QFETCH(qint64, brokenAt);
    QFETCH(QString, message);
    TrailScene scene;
    scene.fiveChanges();
    scene.tamper(statement);
    const ChainCheck check = scene.check();
    QVERIFY(!check.intact());
    QCOMPARE(check.brokenAt, brokenAt);
    QCOMPARE(check.message, message);
    // Never repaired: the next check finds the same break, and a new entry does not hide it.
    ExpenseStore(scene.db()).add({"1405/09/12", 100, "چاي"});
    // The new expense is written after the break, so the first place where the chain fails stays
    // the same number.
    QCOMPARE(scene.check().brokenAt, brokenAt);
}

void AuditTrailTest::aFailedChangeLeavesNoEntry_data()
{
    // Position, counted from 0, of the write that fails within one add: the expense, then its
    // entry, then the head. Another write in that transaction would shift these numbers.
    QTest::addColumn<int>("failingWrite");
    QTest::newRow("the expense's row") << 0;
    QTest::newRow("the trail's entry") << 1;
    QTest::newRow("the chain's head") << 2;
}

void AuditTrailTest::aFailedChangeLeavesNoEntry()
{
    QFETCH(int, failingWrite);
    TrailScene scene;
    ExpenseStore expenses(scene.db());
    // Makes one add fail at the given write. The same store succeeds on the second add below, so
    // the failure does not stay on.
    expenses.failAtStatement(failingWrite);
    QVERIFY(!expenses.add({"1405/09/10", 5000, "برق"}).ok());
    QCOMPARE(scene.value("SELECT COUNT(*) FROM Hazeneh").toInt(), 0);
    QVERIFY(scene.entries().isEmpty());
    QVERIFY(scene.check().intact());
    QVERIFY(expenses.add({"1405/09/10", 5000, "برق"}).ok());
    QCOMPARE(scene.entries().size(), 1);
    // The entry rolled back has not used up number 1. A gap here would later be reported as a
    // missing entry.
    QCOMPARE(scene.entries()[0].number, 1);
    QVERIFY(scene.check().intact());
}

void AuditTrailTest::eachAdditionToTheCatalogueIsWritten_data()
{
    QTest::addColumn<Added>("added");
    QTest::addColumn<Change>("change");
    QTest::addColumn<QString>("subject");
    QTest::addColumn<QString>("after");
    // The after text has its own field order: the group comes before the price, while add() takes
    // the price first.
    QTest::newRow("goods") << Added::Goods << Change::GoodsAdded << "خط کش"
                           << "901 · خط کش · لوازم التحرير · 5000 · 6260000000017";
    QTest::newRow("group") << Added::Group << Change::GroupAdded << "لوازم برقي"
                           << "لوازم برقي";
    // For a party the subject is name and family with a blank between them, and the after text
    // sets the fields apart with dots.
    QTest::newRow("customer") << Added::Customer << Change::CustomerAdded << "مريم احمدي"
                              << "مريم · احمدي · 09120000000";
    QTest::newRow("seller") << Added::Seller << Change::SellerAdded << "مريم احمدي"
                            << "مريم · احمدي · 09120000000";
}

void AuditTrailTest::eachAdditionToTheCatalogueIsWritten()
{
    QFETCH(Added, added);
    QFETCH(Change, change);
    QFETCH(QString, subject);
    QFETCH(QString, after);
    TrailScene scene;
    scene.session.setCurrentUser("مدير");
    Party party;
    party.name = "مريم";
    party.family = "احمدي";
    party.mobile = "09120000000";
    switch (added) {
    case Added::Goods:
        QVERIFY(GoodsCatalogue(scene.db()).add("901", "خط کش", "5000", "لوازم التحرير", "6260000000017", "").ok());
        break;
    case Added::Group:
        QVERIFY(GoodsGroups(scene.db()).add("لوازم برقي").ok());
        break;
    // Both kinds of party go through the same class and differ only in PartyKind, so they share
    // the Party filled in above.
    case Added::Customer:
    case Added::Seller:
        QVERIFY(
            Parties(scene.db(), added == Added::Customer ? PartyKind::Customer : PartyKind::Seller).add(party).ok());
        break;
    }
    const QList<AuditEntry> entries = scene.entries();
    QCOMPARE(entries.size(), 1);
    QCOMPARE(entries[0].change, int(change));
    QCOMPARE(entries[0].subject, subject);
    QCOMPARE(entries[0].before, QString());
    // Looks for the row's text within the entry instead of comparing the whole, so further fields
    // beside those listed do not fail the test.
    QVERIFY2(entries[0].after.contains(after), qPrintable(entries[0].after));
    QCOMPARE(entries[0].user, QStringLiteral("مدير"));
    QVERIFY(scene.check().intact());
}

void AuditTrailTest::aFailedPartyAdditionLeavesNoEntry_data()
{
    // A party has one write more than an expense: the record of the code given out comes second,
    // so the trail's entry is at 2 and the head at 3.
    QTest::addColumn<int>("failingWrite");
    QTest::newRow("the party's row") << 0;
    QTest::newRow("the code issued") << 1;
    QTest::newRow("the trail's entry") << 2;
    QTest::newRow("the chain's head") << 3;
}

void AuditTrailTest::aFailedPartyAdditionLeavesNoEntry()
{
    QFETCH(int, failingWrite);
    TrailScene scene;
    Party party;
    party.name = "مريم";
    party.family = "احمدي";
    Parties sellers(scene.db(), PartyKind::Seller);
    // Taken before the failing add; the same value afterwards shows that the code record was
    // rolled back along with the party's row.
    const qint64 before = sellers.nextCode();
    sellers.failAtStatement(failingWrite);
    QVERIFY(!sellers.add(party).ok());
    QVERIFY(scene.entries().isEmpty());
    QCOMPARE(sellers.nextCode(), before);
    QVERIFY(sellers.add(party).ok());
    QCOMPARE(scene.entries().size(), 1);
    QVERIFY(scene.check().intact());
}

void AuditTrailTest::theStartUpCheckReadsOnlyNewEntries()
{
    TrailScene scene;
    scene.fiveChanges();
    // A check that succeeds also remembers how far it came. The first reads all 5 entries, the
    // second has none left to read, and after one more expense the next reads 1.
    QCOMPARE(scene.check(ChainScope::SinceVerified).checked, 5);
    QCOMPARE(scene.check(ChainScope::SinceVerified).checked, 0);
    ExpenseStore(scene.db()).add({"1405/09/12", 100, "چاي"});
    QCOMPARE(scene.check(ChainScope::SinceVerified).checked, 1);
    // An entry altered before the last check shows in the whole check only.
    scene.tamper("UPDATE AuditEntries SET UserName = 'x' WHERE R = 1");
    QVERIFY(scene.check(ChainScope::SinceVerified).intact());
    // The whole check starts again from the first entry whatever was verified before, so it
    // reaches the altered entry 1.
    QCOMPARE(scene.check(ChainScope::Whole).brokenAt, 1);
}

void AuditTrailTest::aNewYearsChainStartsFromLastYearsLastHash()
{
    if (currentBackend() == Backend::Server)
        QSKIP("the rollover of a folder's year files");
    TrailScene scene;
    scene.fiveChanges();
    // Read while the old year is still open; the new year's chain is compared with this hash
    // further down.
    const ChainPoint lastYears = AuditRows(scene.db()).lastStored();
    const int next = scene.session.currentYear() + 1;
    scene.database.closeDatabase();
    QVERIFY(scene.folder.files().rollOverYear(next).ok());
    YearDatabase newYear(QStringLiteral("new-year"));
    QCOMPARE(newYear.open(scene.folder.pathFor(next)), YearDatabase::OpenStatus::Opened);
    const AuditRows rows(newYear.connection());
    QCOMPARE(rows.state().origin, lastYears.hash);
    QVERIFY(rows.find({}).isEmpty()); // last year's entries stay in last year
    // A chain with an origin and no entries yet counts as whole.
    QVERIFY(verifyChain(newYear.connection(), ChainScope::Whole).intact());
    // The scene's attachment belongs to the old year's connection, so the journal is attached
    // again to the new one. It is declared after newYear and is therefore released before that
    // database goes.
    const std::unique_ptr<AttachedJournal> attached = attachTo(newYear.connection(), &scene.journal);
    QVERIFY(ExpenseStore(newYear.connection()).add({"1406/01/05", 100, "چاي"}).ok());
    // value(0) gives a default entry when the list is empty, so a missing entry fails the
    // comparison below instead of reading past the end.
    const AuditEntry first = rows.find({}).value(0);
    QCOMPARE(first.number, 1);
    // The first entry is hashed with last year's last hash, not with an empty one. That ties the
    // two files together.
    QCOMPARE(first.hash, chainHash(lastYears.hash, first));
    const ChainCheck check = verifyChain(newYear.connection(), ChainScope::Whole);
    QVERIFY2(check.intact(), qPrintable(check.message));
}

// No widgets are shown, so a QCoreApplication is enough. The moc output is included below because
// the Q_OBJECT class is defined in this source file.
QTEST_GUILESS_MAIN(AuditTrailTest)
#include "tst_audit_trail.moc"
