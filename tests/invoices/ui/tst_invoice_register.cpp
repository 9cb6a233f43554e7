/*
 * Drives the invoice register as a user does, by date pickers, search boxes and command keys, and
 * checks the rows listed, the current row and the entry screen that opens. RegisterScene stores
 * fourteen sales around a fixed today, so that the expected codes and rows can be written down as
 * constants. The screen is built after its scene, because it lists what is stored when it opens.
 * Tests that open an entry screen hand its keystrokes to whenModalShown before pressing the
 * command key. Two tests cut the PostgreSQL connection under an open register and check that it
 * finds its rows again.
 */
#include "invoices/ui/EntryDescription.h"
#include "invoices/ui/InvoiceRegister.h"
#include "support/KeyTyping.h"
#include "support/ModalDriver.h"
#include "support/PurchaseScene.h"
#include "widgets/JalaliDateEdit.h"
#include "widgets/ListGrid.h"
#include "widgets/NumericEdit.h"

#include <QHeaderView>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

using namespace bazarnova;
using namespace bazarnova::test;

namespace {

// Today is 1405/09/17.
const QDate kSeventeenth(2026, 12, 8);

// Sales 1 to 12 dated the 1st to the 12th of this month, sale 13 of last month and
// sale 14 after today. Buyers: 1 "علي رضايي", 2 "O'Neil Smith", 3 "علی رضوي" (Persian
// yeh), the others "مريم احمدي".
struct RegisterScene : SaleScene {
    // Runs on the year file unless a test asks for Backend::Server, as the two tests that cut the
    // connection do.
    explicit RegisterScene(Backend backend = Backend::YearFile) : SaleScene(backend, kSeventeenth)
    {
        // Both stock columns are raised together, to the same number, before the first sale is
        // stored.
        exec("UPDATE Data_Anbar SET NumberK = 100, BNumberK = 100 WHERE Name = 'دفتر'"); // 14 are sold
        for (int day = 1; day <= 12; ++day) {
            // Days 4 to 12 fall through to the last pair. The first and third buyers differ in the
            // yeh of the name, which the search for either yeh relies on.
            const auto [name, family] = day == 1   ? std::pair{"علي", "رضايي"}
                                        : day == 2 ? std::pair{"O'Neil", "Smith"}
                                        : day == 3 ? std::pair{"علی", "رضوي"}
                                                   : std::pair{"مريم", "احمدي"};
            // The day is padded to two digits, so day 3 gives 1405/09/03. Storing in the order of
            // the days makes the code of each of these sales equal to its day, which kThisMonth
            // and the search rows count on.
            storeSale(QStringLiteral("1405/09/%1").arg(day, 2, 10, QLatin1Char('0')), name, family, std::nullopt,
                      {{"دفتر", "1", "1,000"}});
        }
        // Stored after the twelve, this sale has a higher code but an earlier date than they have.
        // A list in code order would put it last, a list in date order puts it first.
        storeSale("1405/08/28", "مريم", "احمدي", std::nullopt, {{"دفتر", "1", "1,000"}});
        storeSale("1405/09/20", "مريم", "احمدي", std::nullopt, {{"دفتر", "1", "1,000"}});
    }
};

// The model hands out its rows in portions and rowCount() counts just those fetched so far, so
// everything is fetched before the codes are read from column 0. Afterwards the model of the
// screen stays fully loaded.
QStringList codesShown(InvoiceRegister &screen)
{
    auto *grid = screen.findChild<ListGrid *>("grid");
    while (grid->model()->canFetchMore({}))
        grid->model()->fetchMore({});
    QStringList codes;
    for (int row = 0; row < grid->model()->rowCount(); ++row)
        codes << grid->model()->index(row, 0).data().toString();
    return codes;
}

// Counted from 0, and -1 when the grid has no current index, as an invalid QModelIndex gives.
int currentRow(InvoiceRegister &screen)
{
    return screen.findChild<ListGrid *>("grid")->currentIndex().row();
}

// The codes in the order listed for the 1st up to today. Row r holds code r + 1, and
// changedInvoiceStaysCurrent uses this to turn a row into the code it expects.
const QStringList kThisMonth{"1", "2", "3", "4", "5", "6", "7", "8", "9", "10", "11", "12"};

} // namespace

// Every test builds its own scene and register, so none depends on what another stored. A slot
// ending in _data fills the table of rows for the slot of the same name, which Qt Test then runs
// once for each row.
class InvoiceRegisterTest : public QObject {
    Q_OBJECT
private slots:
    void opensOnThisMonthWithTheLastRowCurrent();
    void returnsToTheRememberedRow();
    void changedInvoiceStaysCurrent_data();
    void changedInvoiceStaysCurrent();
    void searches_data();
    void searches();
    void eachKindHasItsOwnLook_data();
    void eachKindHasItsOwnLook();
    void commandsOpenTheEntryScreenOfTheKind_data();
    void commandsOpenTheEntryScreenOfTheKind();
    void listsAgainAfterTheServerLineDropped();
    void showsItsRowsAgainOnceTheServerIsBack();
    void showsTheVatWhileTheShopKeepsIt_data();
    void showsTheVatWhileTheShopKeepsIt();
};

// The range proposed on opening runs from the first of the month to today. That leaves out sale 13
// of last month and sale 14 of the 20th, so twelve rows remain and the last one has index 11.
void InvoiceRegisterTest::opensOnThisMonthWithTheLastRowCurrent()
{
    RegisterScene scene;
    InvoiceRegister screen(scene.context, InvoiceKind::Sale);
    QVERIFY(showActive(&screen));
    QCOMPARE(screen.windowTitle(), QStringLiteral("فاكتورهاي فروش"));
    QCOMPARE(screen.findChild<JalaliDateEdit *>("fromDate")->dateText(), QStringLiteral("1405/09/01"));
    QCOMPARE(screen.findChild<JalaliDateEdit *>("toDate")->dateText(), QStringLiteral("1405/09/17"));
    QCOMPARE(codesShown(screen), kThisMonth);
    QCOMPARE(currentRow(screen), 11);
    QVERIFY(screen.findChild<ListGrid *>("grid")->hasFocus());
    auto *grid = screen.findChild<ListGrid *>("grid");
    QCOMPARE(grid->model()->index(0, 2).data().toString(), QStringLiteral("علي"));
    // Column 7 is the price here because no VAT column stands before it; with VAT kept the price
    // moves to column 8.
    QCOMPARE(grid->model()->index(0, 7).data().toString(), QStringLiteral("1,000"));
    QVERIFY(screen.grab().save(outputPath(QStringLiteral("sales-register.png"))));

    // A wider range by the date pickers.
    screen.findChild<JalaliDateEdit *>("fromDate")->setDateText("1405/08/01");
    // Setting the date is enough to list again, with no key pressed. Sale 13, dated 1405/08/28,
    // comes first because the list runs by date.
    QCOMPARE(codesShown(screen).first(), QStringLiteral("13"));
}

// Which row is current after an entry screen closes depends on the command: change and view come
// back to the row they were called on, while an add goes to the last row, even when the new sale
// was given up.
void InvoiceRegisterTest::returnsToTheRememberedRow()
{
    RegisterScene scene;
    InvoiceRegister screen(scene.context, InvoiceKind::Sale);
    QVERIFY(showActive(&screen));
    auto *grid = screen.findChild<ListGrid *>("grid");
    grid->selectRow(2);
    QString title;
    // Set up before the key is pressed, because the entry screen opens and closes within that key
    // press. The title is compared directly after it.
    whenModalShown([&](QWidget *entry) {
        title = entry->windowTitle();
        QTest::keyClick(entry->focusWidget(), Qt::Key_Escape); // a change closes at once
    });
    QTest::keyClick(grid, Qt::Key_Insert, Qt::ControlModifier);
    QCOMPARE(title, QStringLiteral("اصلاح فاكتور فروش"));
    QCOMPARE(screen.lastMode(), EntryMode::Change);
    QCOMPARE(currentRow(screen), 2);

    // Back from an add: the last row again.
    QVERIFY(showActive(&screen));
    whenModalShown([&](QWidget *entry) {
        title = entry->windowTitle();
        scene.messages.answerYes(); // give up the new sale
        QTest::keyClick(entry->focusWidget(), Qt::Key_Escape);
    });
    QTest::keyClick(grid, Qt::Key_Insert);
    QCOMPARE(title, QStringLiteral("افزودن فاكتورفروش"));
    // Row 2 was current before the add, so 11 shows that the remembered row was dropped.
    QCOMPARE(currentRow(screen), 11);

    // A view of row 5 by Ctrl+Enter, then a range too short for the remembered row.
    QVERIFY(showActive(&screen));
    grid->selectRow(4);
    whenModalShown([&](QWidget *entry) {
        title = entry->windowTitle();
        QTest::keyClick(entry->focusWidget(), Qt::Key_Escape);
    });
    QTest::keyClick(grid, Qt::Key_Return, Qt::ControlModifier);
    QCOMPARE(title, QStringLiteral("مشاهده فاكتورفروش"));
    QCOMPARE(currentRow(screen), 4);
    // Only sales 1 and 2 are left in this range, so the remembered row 4 no longer exists. The
    // register then takes the first row, not the nearest one, which would be row 1.
    screen.findChild<JalaliDateEdit *>("toDate")->setDateText("1405/09/02");
    QCOMPARE(currentRow(screen), 0);
}

// Rows are counted from 0. Sale 3 moved to the 10th follows sales 1, 2 and 4 to 9, eight rows, and
// so lands on row 8. Sale 10 has the same date and comes after it, which shows that equal dates
// are ordered by the code as a number; as text, "10" would come before "3".
void InvoiceRegisterTest::changedInvoiceStaysCurrent_data()
{
    QTest::addColumn<int>("row"); // changed, 0 = first
    QTest::addColumn<QString>("date");
    QTest::addColumn<int>("rowAfter");
    QTest::newRow("sale 3 dated later sorts after sale 9") << 2 << "1405/09/10" << 8;
    QTest::newRow("sale 10 dated the 1st sorts after sale 1") << 9 << "1405/09/01" << 1;
    QTest::newRow("sale 5 stays where it was") << 4 << "1405/09/05" << 4;
}

// The register has to follow the invoice and not the row number: after the save the list is sorted
// anew and the changed sale may stand elsewhere. Viewing the current row afterwards proves that
// commands use the new place too.
void InvoiceRegisterTest::changedInvoiceStaysCurrent()
{
    QFETCH(int, row);
    QFETCH(QString, date);
    QFETCH(int, rowAfter);
    RegisterScene scene;
    InvoiceRegister screen(scene.context, InvoiceKind::Sale);
    QVERIFY(showActive(&screen));
    auto *grid = screen.findChild<ListGrid *>("grid");
    grid->selectRow(row);
    const QString changed = kThisMonth.at(row);
    whenModalShown([&](QWidget *entry) {
        entry->findChild<InvoiceDateEdit *>("date")->setDateText(date);
        // The answer must be waiting before the click, since the question comes up while the click
        // is being handled.
        scene.messages.answerNo(); // no print
        entry->findChild<QPushButton *>("save")->click();
    });
    QTest::keyClick(grid, Qt::Key_Insert, Qt::ControlModifier);
    // Just the first message is compared, because the print question answered above is recorded as
    // well.
    QCOMPARE(scene.messages.texts().first(), InvoiceTexts::Changed);
    QCOMPARE(currentRow(screen), rowAfter);
    QCOMPARE(codesShown(screen).at(rowAfter), changed);
    // The next command acts on the changed invoice.
    QVERIFY(showActive(&screen));
    QString shownCode;
    whenModalShown([&](QWidget *entry) {
        shownCode = entry->findChild<QLineEdit *>("code")->text();
        QTest::keyClick(entry->focusWidget(), Qt::Key_Escape);
    });
    QTest::keyClick(grid, Qt::Key_Return, Qt::ControlModifier);
    QCOMPARE(shownCode, changed);
}

// Each search works inside the date range on the screen, so prefix 1 finds 1, 10, 11 and 12 but
// neither 13 nor 14, whose dates lie outside it.
void InvoiceRegisterTest::searches_data()
{
    QTest::addColumn<QString>("box");
    QTest::addColumn<QString>("name"); // typed into the name box first, for the family search
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QStringList>("codes");
    QTest::newRow("code prefix 1") << "codeSearch" << QString() << "1" << QStringList{"1", "10", "11", "12"};
    QTest::newRow("code prefix 12") << "codeSearch" << QString() << "12" << QStringList{"12"};
    QTest::newRow("code of last month") << "codeSearch" << QString() << "13" << QStringList{};
    // Typed with the Arabic yeh, and still finds sale 3, whose buyer is stored with the Persian
    // one.
    QTest::newRow("name, either yeh") << "nameSearch" << QString() << "علي" << QStringList{"1", "3"};
    QTest::newRow("name with an apostrophe") << "nameSearch" << QString() << "O'" << QStringList{"2"};
    // Both boxes narrow the list together: the name fits sales 1 and 3, but of their families only
    // that of sale 1 begins with the typed letters.
    QTest::newRow("name and family") << "familySearch"
                                     << "علي"
                                     << "رضا" << QStringList{"1"};
    QTest::newRow("family alone") << "familySearch" << QString() << "رض" << QStringList{"1", "3"};
    // The percent sign has to be searched as a plain character. Taken as an SQL wildcard it would
    // match every name and list the whole month.
    QTest::newRow("nothing begins so") << "nameSearch" << QString() << "%" << QStringList{};
}

void InvoiceRegisterTest::searches()
{
    QFETCH(QString, box);
    QFETCH(QString, name);
    QFETCH(QString, typed);
    QFETCH(QStringList, codes);
    RegisterScene scene;
    InvoiceRegister screen(scene.context, InvoiceKind::Sale);
    QVERIFY(showActive(&screen));
    // Filled before the tested box. For the name searches it is empty and the typed text then goes
    // into this same box; for the code and family searches it stays as a second condition.
    screen.findChild<QLineEdit *>("nameSearch")->setText(name);
    auto *search = screen.findChild<QLineEdit *>(box);
    search->setFocus();
    // Pasted (the name boxes type Persian from the keys), then the key released searches.
    search->insert(typed);
    // Inserting text sends no key event, so the release of Ctrl+V is sent by hand to start the
    // search.
    QTest::keyRelease(search, Qt::Key_V, Qt::ControlModifier);
    QCOMPARE(codesShown(screen), codes);
    if (!codes.isEmpty())
        QCOMPARE(currentRow(screen), 0);

    // F1 empties the searches; the list stays until it is asked again.
    QTest::keyClick(search, Qt::Key_F1);
    QVERIFY(search->text().isEmpty());
    QVERIFY(screen.findChild<JalaliDateEdit *>("fromDate")->hasFocus());
    // Enter in the first date asks for the list again; with the searches emptied the whole month
    // comes back.
    QTest::keyClick(screen.findChild<JalaliDateEdit *>("fromDate"), Qt::Key_Return);
    QCOMPARE(codesShown(screen), kThisMonth);
}

// The kinds are given as the bare numbers 1 to 4 that InvoiceKind is built from, which also pins
// these numbers to their captions.
void InvoiceRegisterTest::eachKindHasItsOwnLook_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<QString>("caption");
    QTest::addColumn<QString>("partyHeading");
    QTest::addColumn<QString>("addButton");
    QTest::newRow("sales") << 3 << "فاكتورهاي فروش"
                           << "نام خريدار"
                           << "فروش كالا";
    QTest::newRow("sale returns") << 4 << "فاكتورهاي برگشت از فروش"
                                  << "نام خريدار"
                                  << "فاكتوربرگشتي";
    QTest::newRow("purchases") << 1 << "فاكتورهاي خريد"
                               << "نام فروشنده"
                               << "خريد كالا";
    QTest::newRow("purchase returns") << 2 << "فاكتورهاي برگشت از خريد"
                                      << "فاميلي فروشنده"
                                      << "برگشت ازخريد";
}

void InvoiceRegisterTest::eachKindHasItsOwnLook()
{
    QFETCH(int, kind);
    QFETCH(QString, caption);
    QFETCH(QString, partyHeading);
    QFETCH(QString, addButton);
    RegisterScene scene;
    InvoiceRegister screen(scene.context, InvoiceKind(kind));
    QVERIFY(showActive(&screen));
    QCOMPARE(screen.windowTitle(), caption);
    auto *grid = screen.findChild<ListGrid *>("grid");
    // The party's name and family stand in columns 2 and 3. Three rows of the table expect the
    // heading of the name and the purchase returns that of the family, so either column may hold
    // it.
    const QStringList headings{grid->model()->headerData(2, Qt::Horizontal).toString(),
                               grid->model()->headerData(3, Qt::Horizontal).toString()};
    QVERIFY2(headings.contains(partyHeading), qPrintable(headings.join(',')));
    QCOMPARE(screen.findChild<QPushButton *>("add")->text(), addButton);
    // Only sales are in this year so far.
    QCOMPARE(codesShown(screen).size(), kind == 3 ? 12 : 0);
    // Insert opens the one entry screen on this kind; commands that need an invoice do
    // nothing on an empty list.
    if (kind != 3) {
        QString entryTitle;
        whenModalShown([&](QWidget *entry) {
            entryTitle = entry->windowTitle();
            scene.messages.answerYes(); // "give up?"
            QTest::keyClick(entry, Qt::Key_Escape);
        });
        QTest::keyClick(grid, Qt::Key_Insert);
        QTRY_COMPARE(entryTitle, entryDescriptionOf(InvoiceKind(kind)).addTitle);
        QCOMPARE(screen.lastMode(), EntryMode::Add);
        // No handler is set for this press, as nothing may open. The mode left by the add before
        // it would turn to Change if the command had gone through.
        QTest::keyClick(grid, Qt::Key_Insert, Qt::ControlModifier);
        QVERIFY(screen.isVisible());
        QCOMPARE(screen.lastMode(), EntryMode::Add);
    }
}

void InvoiceRegisterTest::commandsOpenTheEntryScreenOfTheKind_data()
{
    QTest::addColumn<int>("kind");
    QTest::newRow("purchases") << int(InvoiceKind::Purchase);
    QTest::newRow("purchase returns") << int(InvoiceKind::PurchaseReturn);
    QTest::newRow("sale returns") << int(InvoiceKind::SaleReturn);
}

// Each kind counts its codes for itself: the return is number 1 of its list although a purchase is
// stored before it. That is why every kind expects the single code "1" here.
void InvoiceRegisterTest::commandsOpenTheEntryScreenOfTheKind()
{
    QFETCH(int, kind);
    const InvoiceKind k = InvoiceKind(kind);
    PurchaseScene scene;
    scene.storePurchase("1405/09/20", 1, {{"دفتر", "2", "15,000", "20,000"}});
    if (k == InvoiceKind::PurchaseReturn)
        scene.storeReturn(k, 1, {{"دفتر", "1", "15,000"}});
    if (k == InvoiceKind::SaleReturn) {
        // The goods must have been sold before they can come back, so the sale is stored ahead of
        // its return.
        scene.storeSale("1405/09/21", "علي", "رضايي", 1, {{"دفتر", "2", "20,000"}});
        scene.storeReturn(k, 1, {{"دفتر", "1", "20,000"}});
    }
    InvoiceRegister screen(scene.context, k);
    QVERIFY(showActive(&screen));
    auto *grid = screen.findChild<ListGrid *>("grid");
    QCOMPARE(codesShown(screen), QStringList{"1"});
    const EntryDescription &entry = entryDescriptionOf(k);
    // Each command by its key; the entry screen shows the current invoice in view and change.
    const QList<std::tuple<Qt::Key, Qt::KeyboardModifiers, QString>> commands{
        {Qt::Key_Return, Qt::ControlModifier, entry.viewTitle},
        {Qt::Key_Insert, Qt::ControlModifier, entry.changeTitle},
        {Qt::Key_Insert, Qt::NoModifier, entry.addTitle}};
    // The register is activated again for each command, because the entry screen before it took
    // the focus away.
    for (const auto &[key, modifiers, title] : commands) {
        QVERIFY(showActive(&screen));
        QString shownTitle;
        QString shownCode;
        whenModalShown([&](QWidget *opened) {
            shownTitle = opened->windowTitle();
            shownCode = opened->findChild<QLineEdit *>("code")->text();
            // Prepared for all three commands, though view and change close on Escape without
            // asking.
            scene.messages.answerYes(); // give up a new one
            QTest::keyClick(opened->focusWidget(), Qt::Key_Escape);
        });
        QTest::keyClick(grid, key, modifiers);
        QCOMPARE(shownTitle, title);
        // An add shows the next free code, 2 after the one stored invoice; view and change show
        // the code of the current row.
        QCOMPARE(shownCode, title == entry.addTitle ? QStringLiteral("2") : QStringLiteral("1"));
    }
}

// On a server: the line cut under the open register (the server restarted, or the network
// dropped); its next search reads on a new line, without the register being opened again.
void InvoiceRegisterTest::listsAgainAfterTheServerLineDropped()
{
    RegisterScene scene(Backend::Server);
    InvoiceRegister screen(scene.context, InvoiceKind::Sale);
    QVERIFY(showActive(&screen));
    QCOMPARE(codesShown(screen), kThisMonth);
    // Cut twice, so that the line opened after the first drop is shown to be replaceable too. The
    // process number is read anew each time, because a new line has a new server process.
    for (int drop = 0; drop < 2; ++drop) {
        const int pid = scalar(scene.db(), QStringLiteral("SELECT pg_backend_pid()")).toInt();
        const ServerConnection cluster(testServer());
        // Sent over a second connection, which survives to return the result. With the timeout of
        // 10,000 ms PostgreSQL waits for the process to be gone, so the search below cannot still
        // reach the old line.
        QCOMPARE(scalar(cluster.db(), QStringLiteral("SELECT pg_terminate_backend(%1, 10000)").arg(pid)).toBool(),
                 true);
        // The range changes with each drop, to 13 rows with sale 13 and back to 12. Rows left over
        // from the search before would therefore give the wrong number.
        screen.findChild<JalaliDateEdit *>("fromDate")->setDateText(drop == 0 ? "1405/08/01" : "1405/09/01");
        QCOMPARE(codesShown(screen).size(), drop == 0 ? 13 : 12);
    }
}

// On a server that stays away a while (here: the year's schema cannot be found, so the
// line cannot be opened again): the register shows nothing, then its rows on its own
// once the line is back, without a key pressed.
void InvoiceRegisterTest::showsItsRowsAgainOnceTheServerIsBack()
{
    RegisterScene scene(Backend::Server);
    InvoiceRegister screen(scene.context, InvoiceKind::Sale);
    QVERIFY(showActive(&screen));
    QCOMPARE(codesShown(screen), kThisMonth);
    const QString schema = scene.serverYear->schema();
    const int pid = scalar(scene.db(), QStringLiteral("SELECT pg_backend_pid()")).toInt();
    const ServerConnection cluster(testServer());
    // Renamed before the line is cut. The other way round the register could connect again in
    // between and never show the empty list.
    execOrFail(cluster.db(), QStringLiteral("ALTER SCHEMA %1 RENAME TO %1_away").arg(schema));
    QCOMPARE(scalar(cluster.db(), QStringLiteral("SELECT pg_terminate_backend(%1, 10000)").arg(pid)).toBool(), true);
    screen.refresh();
    QCOMPARE(codesShown(screen), QStringList());
    execOrFail(cluster.db(), QStringLiteral("ALTER SCHEMA %1_away RENAME TO %1").arg(schema));
    // Polls for up to ten seconds and lets the event loop run meanwhile, so the register can try
    // again by itself; the test neither refreshes it nor presses a key.
    QTRY_COMPARE_WITH_TIMEOUT(codesShown(screen), kThisMonth, 10000);
}

// The seven captions in before are common to every row; the VAT column stands between the count
// and the price. VAT of 100 on 1,000 gives a total of 1,100.
void InvoiceRegisterTest::showsTheVatWhileTheShopKeepsIt_data()
{
    QTest::addColumn<Backend>("backend");
    QTest::addColumn<bool>("vatOn");
    QTest::addColumn<QStringList>("captions");
    QTest::addColumn<QStringList>("lastRow");
    const QStringList before{"كد", "تاريخ صدور", "نام خريدار", "فاميلي خريدار", "پيش پرداخت", "مانده", "تعداد"};
    QTest::newRow("year file, VAT kept") << Backend::YearFile << true << before + QStringList{"ماليات", "قيمت(ريال)"}
                                         << QStringList{"2", "100", "1,100"};
    QTest::newRow("server, VAT kept") << Backend::Server << true << before + QStringList{"ماليات", "قيمت(ريال)"}
                                      << QStringList{"2", "100", "1,100"};
    QTest::newRow("no VAT: no column") << Backend::YearFile << false << before + QStringList{"قيمت(ريال)"}
                                       << QStringList{"2", "1,000"};
}

void InvoiceRegisterTest::showsTheVatWhileTheShopKeepsIt()
{
    QFETCH(Backend, backend);
    QFETCH(bool, vatOn);
    QFETCH(QStringList, captions);
    QFETCH(QStringList, lastRow);
    SaleScene scene(backend, kSeventeenth);
    // Written before the sales are stored and the screen is built. RegisterScene stores its sales
    // in its constructor and would leave no moment for this, so the plain SaleScene is used.
    scene.exec(QStringLiteral("UPDATE Settings SET VatOn = %1").arg(vatOn ? 1 : 0));
    scene.storeSale("1405/09/01", "علي", "رضايي", std::nullopt, {{"دفتر", "1", "1,000"}});
    scene.storeSale("1405/09/02", "مريم", "احمدي", std::nullopt, {{"دفتر", "1", "1,000"}});
    InvoiceRegister screen(scene.context, InvoiceKind::Sale);
    QVERIFY(showActive(&screen));
    auto *grid = screen.findChild<ListGrid *>("grid");
    QStringList shownCaptions;
    for (int column = 0; column < grid->model()->columnCount(); ++column)
        shownCaptions << grid->model()->headerData(column, Qt::Horizontal).toString();
    QCOMPARE(shownCaptions, captions);
    // The last sale's code, then its VAT and its total with it (the columns after the count).
    const int last = grid->model()->rowCount() - 1;
    QStringList cells{grid->model()->index(last, 0).data().toString()};
    // Starts after the seven common columns: with VAT there are nine and columns 7 and 8 are read,
    // without it there are eight and only the price is read.
    for (int column = 7; column < captions.size(); ++column)
        cells << grid->model()->index(last, column).data().toString();
    QCOMPARE(cells, lastRow);
    if (vatOn && backend == Backend::YearFile)
        QVERIFY(screen.grab().save(outputPath(QStringLiteral("sales-register-vat.png"))));
}

// Supplies main() with a QApplication. The .moc file has to be included below because the Q_OBJECT
// class is declared in this source file and not in a header.
QTEST_MAIN(InvoiceRegisterTest)
#include "tst_invoice_register.moc"
