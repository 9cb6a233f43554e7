/*
 * Checks logging in, the upkeep of user accounts, the shop's settings and the count of cheques due
 * on a day, against a database filled by AppFixture. The tests put an Accounts or SettingsStore
 * object, or a call of chequesDueOn, over the fixture's connection, change something through it,
 * and read the outcome back through the same object or with plain SQL where the stored form
 * matters. They count on the fixture's starting rows: one account, with key 1, and a Settings row.
 * Each test builds its own fixture, so what one test writes is not meant to reach the next.
 */
#include "kernel/Accounts.h"
#include "kernel/Passwords.h"
#include "kernel/ShopSettings.h"
#include "money/DueCheques.h"
#include "support/AppFixture.h"

#include <QSqlQuery>
#include <QTest>

using namespace bazarnova;
using namespace bazarnova::test;

// Qt Test runs the private slots in the order they are declared. A slot whose name ends in _data
// is not a test: it fills the table for the slot of the same name, which then runs once per row.
class AccountsAndSettingsTest : public QObject {
    Q_OBJECT
private slots:
    void logInChecksNameAndPassword_data();
    void logInChecksNameAndPassword();
    void legacyPasswordIsRewrittenHashed();
    void createRefusesDuplicatesAndEmptiness();
    void pastedUserNamesKeepNoStrayCodes();
    void changedPasswordReplacesTheOld();
    void deletingYourselfIsRefused();
    void loginCacheReadsZeroRowsAsFifteen();
    void saveAddsTheRowAndKeepsOrReplacesTheSignature();
    void pastedShopTextsKeepNoStrayCodes();
    void failedSaveLeavesTheSettingsAsTheyWere_data();
    void failedSaveLeavesTheSettingsAsTheyWere();
    void chequesDueToday();
};

void AccountsAndSettingsTest::logInChecksNameAndPassword_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("password");
    QTest::addColumn<bool>("ok");
    QTest::newRow("right") << AppFixture::Admin << AppFixture::AdminPassword << true;
    QTest::newRow("wrong password") << AppFixture::Admin << "12345" << false;
    QTest::newRow("empty password") << AppFixture::Admin << "" << false;
    QTest::newRow("unknown name") << "کسي" << AppFixture::AdminPassword << false;
    // This spelling has the Persian yeh, U+06CC, not the Arabic one, U+064A. Both look alike
    // inside a word, but logIn does not treat them as one letter.
    QTest::newRow("name with Persian yeh is another name")
        << QStringLiteral("مدیر") << AppFixture::AdminPassword << false;
    // Glued into the text of a query, this value would change its condition and match a row. It
    // has to be compared as an ordinary name and password instead.
    QTest::newRow("an apostrophe is only text") << "' OR '1'='1"
                                                << "' OR '1'='1" << false;
}

void AccountsAndSettingsTest::logInChecksNameAndPassword()
{
    QFETCH(QString, name);
    QFETCH(QString, password);
    QFETCH(bool, ok);
    AppFixture app;
    Accounts accounts(app.db(), AppFixture::kLegacyShift);
    QCOMPARE(accounts.logIn(name, password), ok);
}

// An account from before hashing holds its password with each character moved on by a fixed shift.
// The first successful logIn replaces that text by a hash, and later logins are checked against
// the hash.
void AccountsAndSettingsTest::legacyPasswordIsRewrittenHashed()
{
    AppFixture app;
    QSqlQuery query(app.db());
    // Key 2, since the fixture's own account has key 1. The row is written with SQL because
    // Accounts::create would store a hash at once.
    query.prepare("INSERT INTO System (R, UserName, PassWord) VALUES (2, 'قديمي', :P0)");
    query.bindValue(":P0", Passwords::legacyForm("abc", AppFixture::kLegacyShift));
    QVERIFY(query.exec());
    // With a shift of 5, a becomes f, b becomes g and c becomes h. The stored text compared below
    // is the same, so the fixture's shift has to give this result too.
    QCOMPARE(Passwords::legacyForm("abc", 5), QStringLiteral("fgh"));

    Accounts accounts(app.db(), AppFixture::kLegacyShift);
    QVERIFY(!accounts.logIn("قديمي", "abd"));
    QCOMPARE(accounts.find("قديمي")->storedPassword, QStringLiteral("fgh")); // untouched by a failure
    QVERIFY(accounts.logIn("قديمي", "abc"));
    const QString stored = accounts.find("قديمي")->storedPassword;
    QVERIFY(Passwords::isHashed(stored));
    // The second login goes through the hashed form, which shows that the rewrite kept the
    // password itself.
    QVERIFY(accounts.logIn("قديمي", "abc"));
    // The old stored text is not a password: it must not open the account after the rewrite.
    QVERIFY(!accounts.logIn("قديمي", "fgh"));
}

void AccountsAndSettingsTest::createRefusesDuplicatesAndEmptiness()
{
    AppFixture app;
    Accounts accounts(app.db(), AppFixture::kLegacyShift);
    // The spaces around the name are cut off before the comparison, so this is the existing name
    // again.
    QCOMPARE(accounts.create("  " + AppFixture::Admin + " ", "x").error(), AccountTexts::DuplicateName);
    // Cut down, a name of spaces is empty, and that is reported as incomplete rather than stored.
    QCOMPARE(accounts.create("   ", "x").error(), AccountTexts::Incomplete);
    QCOMPARE(accounts.create("رضا", "").error(), AccountTexts::Incomplete);
    QVERIFY(accounts.create(" رضا ", "x").ok()); // one character is enough
    const QList<Account> all = accounts.list();
    // Two accounts, the fixture's and the new one: the three refused calls above added no row.
    QCOMPARE(all.size(), 2);
    QCOMPARE(all[1].userName, QStringLiteral("رضا"));
    // The new account takes the key after the fixture's 1, and list() gives it second.
    QCOMPARE(all[1].key, 2);
    QVERIFY(accounts.logIn("رضا", "x"));
    QVERIFY(Passwords::isHashed(all[1].storedPassword));
}

// A name pasted with a byte-order mark before it is the same name: refused as a duplicate,
// and a new one is stored without the mark (and without a lone surrogate half).
void AccountsAndSettingsTest::pastedUserNamesKeepNoStrayCodes()
{
    AppFixture app;
    Accounts accounts(app.db(), AppFixture::kLegacyShift);
    // Takes the length up to the closing zero, so the text may hold codes that are not valid
    // Unicode, such as half a surrogate pair.
    const auto typed = [](const char16_t *text) { return QStringView(text).toString(); };
    QCOMPARE(accounts.create(QChar(0xFEFF) + AppFixture::Admin, "x").error(), AccountTexts::DuplicateName);
    // A hexadecimal escape runs on as long as hex digits follow. The Arabic letter after FEFF ends
    // it, whereas a letter from a to f there would be swallowed into the code.
    QVERIFY(accounts.create(typed(u"\xFEFFرضا\xDC00"), "x").ok());
    QCOMPARE(accounts.list().last().userName, QStringLiteral("رضا"));
    QVERIFY(accounts.logIn("رضا", "x"));
}

void AccountsAndSettingsTest::changedPasswordReplacesTheOld()
{
    AppFixture app;
    Accounts accounts(app.db(), AppFixture::kLegacyShift);
    QVERIFY(accounts.create("رضا", "old").ok());
    // The account is named by its key here, not by its user name, so the key is looked up first.
    QVERIFY(accounts.changePassword(accounts.find("رضا")->key, "new").ok());
    QVERIFY(!accounts.logIn("رضا", "old"));
    QVERIFY(accounts.logIn("رضا", "new"));
    QVERIFY(accounts.logIn(AppFixture::Admin, AppFixture::AdminPassword)); // others unchanged
}

void AccountsAndSettingsTest::deletingYourselfIsRefused()
{
    AppFixture app;
    Accounts accounts(app.db(), AppFixture::kLegacyShift);
    QVERIFY(accounts.create("رضا", "1").ok());
    // Key 1 is the account of the user named in the second argument, so the removal is refused.
    // Key 2 belongs to someone else and goes, which leaves one account.
    QCOMPARE(accounts.remove(1, AppFixture::Admin).error(), AccountTexts::CannotDeleteYourself);
    QVERIFY(accounts.remove(2, AppFixture::Admin).ok());
    QCOMPARE(accounts.list().size(), 1);
}

// load() gives the row as it stands, while loginCache() gives values ready for use: 0 invoice rows
// become 15, the shop name loses its outer spaces and a NULL number reads as 0.
void AccountsAndSettingsTest::loginCacheReadsZeroRowsAsFifteen()
{
    AppFixture app;
    app.exec("UPDATE Settings SET RowF = 0, CompanyName = '  فروشگاه نمونه  ', InsK = NULL");
    SettingsStore store(app.db());
    QCOMPARE(store.load()->invoiceRows, 0);
    const ShopSettings cache = store.loginCache();
    QCOMPARE(cache.invoiceRows, 15);
    QCOMPARE(cache.shopName, QStringLiteral("فروشگاه نمونه"));
    QCOMPARE(cache.goodsInsertion, 0);
    // A number other than 0 is kept as it is. The same store sees the new value, so loginCache()
    // reads the table again at this call.
    app.exec("UPDATE Settings SET RowF = 7");
    QCOMPARE(store.loginCache().invoiceRows, 7);
}

void AccountsAndSettingsTest::saveAddsTheRowAndKeepsOrReplacesTheSignature()
{
    AppFixture app;
    app.exec("DELETE FROM Settings");
    SettingsStore store(app.db());
    QVERIFY(!store.load());
    ShopSettings settings;
    // The outer spaces are to be cut off and the apostrophes to survive, as the comparison after
    // the save shows.
    settings.shopName = " فروشگاه 'نور' ";
    settings.invoiceRows = 20;
    settings.signaturePrinted = 1;
    // These bytes are no complete picture. The store hands them back unchanged, so the test needs
    // no real image.
    QVERIFY(store.save(settings, QByteArray("BMpicture")).ok());
    QCOMPARE(scalar(app.db(), "SELECT COUNT(*) FROM Settings").toInt(), 1);
    QCOMPARE(store.load()->shopName, QStringLiteral("فروشگاه 'نور'"));
    QCOMPARE(store.signature(), QByteArray("BMpicture"));

    settings.signaturePrinted = 0;
    QVERIFY(store.save(settings).ok()); // no new picture: the stored one stays
    QCOMPARE(store.signature(), QByteArray("BMpicture"));
    QCOMPARE(store.load()->signaturePrinted, 0);
    // Still one row: the second save changed the existing row instead of adding another.
    QCOMPARE(scalar(app.db(), "SELECT COUNT(*) FROM Settings").toInt(), 1);
}

void AccountsAndSettingsTest::pastedShopTextsKeepNoStrayCodes()
{
    // A byte-order mark before the name and a lone surrogate half in it are not stored.
    AppFixture app;
    SettingsStore store(app.db());
    ShopSettings settings = store.load().value_or(ShopSettings{});
    // Seven letters, a space and three letters make the 11 characters counted below. A byte-order
    // mark left in place would make it 12.
    settings.shopName = QStringView(u"\xFEFFفروشگاه نور\xD83D").toString();
    QVERIFY(store.save(settings).ok());
    // Counted in the file itself: reading the text back would drop a leading mark anyway.
    QCOMPARE(scalar(app.db(), "SELECT length(CompanyName) FROM Settings").toInt(), 11);
    QCOMPARE(store.load()->shopName, QStringLiteral("فروشگاه نور"));
}

// failAt counts the writes of one save from 0. Without a row there are three, adding the row, its
// settings and its signature; with a row the first falls away, so the signature is number 1
// instead of 2.
void AccountsAndSettingsTest::failedSaveLeavesTheSettingsAsTheyWere_data()
{
    QTest::addColumn<bool>("hasRow");
    QTest::addColumn<int>("failAt");
    QTest::newRow("adding the row") << false << 0;
    QTest::newRow("settings of the added row") << false << 1;
    QTest::newRow("signature of the added row") << false << 2;
    QTest::newRow("settings") << true << 0;
    QTest::newRow("signature") << true << 1;
}

// The settings and their signature picture are one save: a save that fails at any of its
// writes leaves the row as it was, or no row at all.
void AccountsAndSettingsTest::failedSaveLeavesTheSettingsAsTheyWere()
{
    QFETCH(bool, hasRow);
    QFETCH(int, failAt);
    AppFixture app;
    app.exec("DELETE FROM Settings");
    SettingsStore store(app.db());
    ShopSettings before;
    before.shopName = "نور";
    if (hasRow)
        QVERIFY(store.save(before, QByteArray("old")).ok());
    ShopSettings after = before;
    after.shopName = "ستاره";
    // Set only after the preparing save above, which would otherwise be the one to fail.
    store.failAtStatement(failAt);
    const Status saved = store.save(after, QByteArray("new"));
    QVERIFY(!saved.ok());
    QCOMPARE(saved.problem(), Problem::Failed);
    // With no row before, a row added by the first write must be gone again when a later write
    // fails.
    QCOMPARE(scalar(app.db(), "SELECT COUNT(*) FROM Settings").toInt(), hasRow ? 1 : 0);
    if (hasRow) {
        QCOMPARE(store.load()->shopName, QStringLiteral("نور"));
        QCOMPARE(store.signature(), QByteArray("old"));
    }
    QVERIFY(store.save(after, QByteArray("new")).ok()); // the failure was for one save only
    QCOMPARE(store.load()->shopName, QStringLiteral("ستاره"));
}

// Dc holds the date as one number, year, month and day in a row, so 1405/09/24 is 14050924. Of the
// three cheques two carry that number, and the day before gives 0 although later cheques exist:
// only the exact day counts.
void AccountsAndSettingsTest::chequesDueToday()
{
    AppFixture app;
    QCOMPARE(chequesDueOn(app.db(), 14050924), 0);
    app.exec("INSERT INTO CheckBank (R, DateChD, Dc) VALUES (1, '1405/09/24', 14050924)");
    app.exec("INSERT INTO CheckBank (R, DateChD, Dc) VALUES (2, '1405/09/25', 14050925)");
    app.exec("INSERT INTO CheckBank (R, DateChD, Dc) VALUES (3, '1405/09/24', 14050924)");
    QCOMPARE(chequesDueOn(app.db(), 14050924), 2);
    QCOMPARE(chequesDueOn(app.db(), 14050923), 0);
}

// Starts the tests with a QCoreApplication, so nothing in them may use widgets. The moc file is
// included below because the Q_OBJECT class is declared in a source file.
QTEST_GUILESS_MAIN(AccountsAndSettingsTest)
#include "tst_accounts_and_settings.moc"
