/*
 * Plays the customers and sellers screen by key clicks: searching, adding, changing, deleting and
 * picking a party for an invoice. Each test starts from the same ten people in a fresh database,
 * and their codes follow the order of adding, so the expected codes can be read off that list. A
 * dialog's handler is registered before the key that opens it, and the stored row is checked after
 * the dialog has closed. Boxes are looked up by object name, so those names are part of what the
 * tests rely on.
 */
#include "catalogue/Parties.h"
#include "catalogue/ui/PartiesScreen.h"
#include "support/AppFixture.h"
#include "support/KeyTyping.h"
#include "support/ModalDriver.h"
#include "widgets/ApplicationLook.h"
#include "widgets/ListGrid.h"
#include "widgets/NumericEdit.h"

#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

using namespace bazarnova;
using namespace bazarnova::test;

namespace {

// The same ten people are stored as customers or as sellers, depending on the kind. A screen must
// be opened with the same kind to find them.
struct PartiesScene : AppFixture {
    explicit PartiesScene(PartyKind kind = PartyKind::Customer) : parties(db(), kind)
    {
        // No code is set here; the parties get 1 to 10 in this order. Customers 1 and 3 share a
        // name, and 2 and 3 share a family, so it takes both searches to single out customer 3.
        // O'Neil is there for the quote in the name, which would end an SQL text early if it were
        // pasted in as it is.
        const QList<std::pair<const char *, const char *>> people{
            {"علي", "رضايي"}, {"حسن", "کريمي"},  {"علي", "کريمي"},  {"O'Neil", "Pat"}, {"مريم", "احمدي"},
            {"زهرا", "نوري"}, {"سارا", "اميني"}, {"مينا", "صادقي"}, {"رضا", "شريفي"},  {"نرگس", "موسوي"}};
        for (const auto &[name, family] : people) {
            Party party;
            party.name = name;
            party.family = family;
            parties.add(party);
        }
    }
    Parties parties;
};

// The codes are sorted as numbers before they are returned, so a comparison says who is listed and
// not in what order.
QList<qint64> shownCodes(PartiesScreen &screen)
{
    auto *grid = screen.findChild<ListGrid *>("grid");
    QList<qint64> codes;
    for (int row = 0; row < grid->model()->rowCount(); ++row)
        codes << grid->model()->index(row, 0).data().toLongLong();
    std::sort(codes.begin(), codes.end());
    return codes;
}

// The box gets the focus first, as it would have when a user types in it.
void typeAndRelease(QWidget *box, const QString &text)
{
    box->setFocus();
    typeText(box, text); // key clicks: a press and a release each
}

} // namespace

class PartiesScreenTest : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { applyApplicationLook(*qApp); }
    void searchesAsTheUserTypes();
    void addByKeys();
    void changeAndEscape();
    void ctrlInsertChangesFromEveryBox_data();
    void ctrlInsertChangesFromEveryBox();
    void deleteFollowsTheUnsettledRule();
    void pickerHandsBackTheRow();
    void sellersStartInTheList();
};

// One screen goes through all three search boxes, so text left in a box still counts in the next
// step. The focus is checked after each moving key.
void PartiesScreenTest::searchesAsTheUserTypes()
{
    PartiesScene scene;
    PartiesScreen screen(scene.context, PartyKind::Customer);
    QVERIFY(showActive(&screen));
    QCOMPARE(screen.windowTitle(), QStringLiteral("مشتري"));
    QCOMPARE(shownCodes(screen).size(), 10);
    screen.grab().save(outputPath("customers-screen.png"));
    auto *code = screen.findChild<NumericEdit *>("codeSearch");
    auto *name = screen.findChild<QLineEdit *>("nameSearch");
    auto *family = screen.findChild<QLineEdit *>("familySearch");

    // The code is matched by its beginning, which finds 1 and 10.
    typeAndRelease(code, "1");
    QCOMPARE(shownCodes(screen), (QList<qint64>{1, 10}));
    QTest::keyClick(code, Qt::Key_Backspace);
    QCOMPARE(shownCodes(screen).size(), 10); // an empty box lists everyone
    QTest::keyClick(code, Qt::Key_Return);
    QVERIFY(screen.findChild<ListGrid *>("grid")->hasFocus());

    // The function keys are sent to the screen itself, not to a box, and must still move the
    // focus.
    QTest::keyClick(&screen, Qt::Key_F2);
    QVERIFY(name->hasFocus());
    typeAndRelease(name, QStringLiteral("علی")); // Persian yeh finds the Arabic one
    QCOMPARE(shownCodes(screen), (QList<qint64>{1, 3}));
    QTest::keyClick(name, Qt::Key_Return);
    QVERIFY(family->hasFocus());
    // The name is still in its box, and both searches apply together: the family alone would find
    // 2 and 3, the name alone 1 and 3.
    typeAndRelease(family, QStringLiteral("کر"));
    QCOMPARE(shownCodes(screen), (QList<qint64>{3}));
    QTest::keyClick(family, Qt::Key_Control);
    QVERIFY(name->hasFocus());

    name->clear();
    family->clear();
    name->setText("O'"); // pasted: typed on the Persian layout these keys give other letters
    // Setting the text sends no key event. This release of End types nothing and stands in for the
    // last key, after all the boxes have been changed.
    QTest::keyRelease(name, Qt::Key_End);
    QCOMPARE(shownCodes(screen), (QList<qint64>{4}));
    QTest::keyClick(&screen, Qt::Key_F1);
    QVERIFY(code->hasFocus());
}

// Walks through the whole dialog with Return, and with Ctrl for one step back. The two required
// boxes are first left empty, to see that each one holds the user with its own message.
void PartiesScreenTest::addByKeys()
{
    PartiesScene scene;
    PartiesScreen screen(scene.context, PartyKind::Customer);
    QVERIFY(showActive(&screen));
    whenModalShown([&](QWidget *dialog) {
        QCOMPARE(dialog->windowTitle(), QStringLiteral("افزودن"));
        // The next code is already filled in, 11 after the ten people, so the focus can start in
        // the name.
        QCOMPARE(dialog->findChild<QLineEdit *>("code")->text(), QStringLiteral("11"));
        auto *name = dialog->findChild<QLineEdit *>("name");
        QVERIFY(name->hasFocus());
        QTest::keyClick(name, Qt::Key_Return);
        QCOMPARE(scene.messages.lastText(), PartyTexts::NameMissing);
        typeText(name, "کاوه");
        QTest::keyClick(name, Qt::Key_Return);
        auto *family = dialog->findChild<QLineEdit *>("family");
        QVERIFY(family->hasFocus());
        QTest::keyClick(family, Qt::Key_Return);
        QCOMPARE(scene.messages.lastText(), PartyTexts::FamilyMissing);
        typeText(family, "آهنگر");
        QTest::keyClick(family, Qt::Key_Return);
        auto *mobile = dialog->findChild<QLineEdit *>("mobile");
        QVERIFY(mobile->hasFocus());
        // Letters and the percent sign are dropped while digits and the point stay, so 0912a%345.6
        // becomes 0912345.6.
        typeText(mobile, "0912a%345.6");
        QCOMPARE(mobile->text(), QStringLiteral("0912345.6"));
        QTest::keyClick(mobile, Qt::Key_Return);
        // One step back from the telephone is the mobile; the Return after it goes forward again.
        QTest::keyClick(dialog->findChild<QLineEdit *>("telephone"), Qt::Key_Control);
        QVERIFY(mobile->hasFocus());
        QTest::keyClick(mobile, Qt::Key_Return);
        QTest::keyClick(dialog->findChild<QLineEdit *>("telephone"), Qt::Key_Return);
        QTest::keyClick(dialog->findChild<QLineEdit *>("bank"), Qt::Key_Return);
        auto *address = dialog->findChild<QLineEdit *>("address");
        typeText(address, "تهران");
        dialog->grab().save(outputPath("customer-edit.png"));
        QTest::keyClick(address, Qt::Key_Return); // Enter in the address saves
    });
    QTest::keyClick(screen.findChild<ListGrid *>("grid"), Qt::Key_Insert);
    QCOMPARE(shownCodes(screen).size(), 11);
    const Party added = *scene.parties.byKey(11);
    QCOMPARE(added.name, QStringLiteral("کاوه"));
    QCOMPARE(added.mobile, QStringLiteral("0912345.6"));
    QCOMPARE(added.address, QStringLiteral("تهران"));
}

// The same edit is made twice on customer 2. Leaving with Escape must keep the old family, and the
// save button must store the new one under the same code.
void PartiesScreenTest::changeAndEscape()
{
    PartiesScene scene;
    PartiesScreen screen(scene.context, PartyKind::Customer);
    QVERIFY(showActive(&screen));
    auto *grid = screen.findChild<ListGrid *>("grid");
    // Rows count from 0, so row 1 is customer 2 as long as the list is in code order.
    grid->setCurrentIndex(grid->model()->index(1, 0)); // customer 2
    whenModalShown([&](QWidget *dialog) {
        QCOMPARE(dialog->windowTitle(), QStringLiteral("اصلاح"));
        QCOMPARE(dialog->findChild<QLineEdit *>("code")->text(), QStringLiteral("2"));
        auto *family = dialog->findChild<QLineEdit *>("family");
        family->setFocus();
        family->setText("کريم زاده");
        QTest::keyClick(family, Qt::Key_Escape); // leaves without saving
    });
    QTest::keyClick(grid, Qt::Key_Insert, Qt::ControlModifier);
    QCOMPARE(scene.parties.byKey(2)->family, QStringLiteral("کريمي"));

    QVERIFY(showActive(&screen)); // offscreen, nothing gives the window back its activation
    whenModalShown([&](QWidget *dialog) {
        auto *family = dialog->findChild<QLineEdit *>("family");
        family->setText("کريم زاده");
        dialog->findChild<QPushButton *>("save")->click();
    });
    QTest::keyClick(grid, Qt::Key_Insert, Qt::ControlModifier);
    QCOMPARE(scene.parties.byKey(2)->family, QStringLiteral("کريم زاده"));
    QCOMPARE(scene.parties.byKey(2)->code, 2);
}

void PartiesScreenTest::ctrlInsertChangesFromEveryBox_data()
{
    // Where the focus is, what is typed there first, and the customer then current.
    QTest::addColumn<QString>("box");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("code");
    // Nothing is typed, so the first customer in the list is the current one.
    QTest::newRow("list") << "grid"
                          << ""
                          << "1";
    // No other code among the ten begins with 3, so a single row is left.
    QTest::newRow("code search") << "codeSearch"
                                 << "3"
                                 << "3";
    QTest::newRow("name search") << "nameSearch" << QStringLiteral("مريم") << "5";
    QTest::newRow("family search") << "familySearch" << QStringLiteral("نوري") << "6";
}

// Whichever box has the focus, Ctrl+Insert must open the change dialog for the customer that the
// search left current. The dialog is closed with Escape, so nothing is stored.
void PartiesScreenTest::ctrlInsertChangesFromEveryBox()
{
    QFETCH(QString, box);
    QFETCH(QString, typed);
    QFETCH(QString, code);
    PartiesScene scene;
    PartiesScreen screen(scene.context, PartyKind::Customer);
    QVERIFY(showActive(&screen));
    auto *target = screen.findChild<QWidget *>(box);
    target->setFocus();
    typeText(target, typed);
    // Remains empty if no dialog opens, which makes the final comparison fail.
    QString opened;
    whenModalShown([&](QWidget *dialog) {
        opened = dialog->windowTitle() + QLatin1Char(' ') + dialog->findChild<QLineEdit *>("code")->text();
        QTest::keyClick(dialog->focusWidget(), Qt::Key_Escape);
    });
    // As a keyboard sends it: Ctrl goes down first, alone, then Insert. In a search box
    // Qt would take Ctrl+Insert as copy.
    QTest::keyPress(target, Qt::Key_Control, Qt::ControlModifier);
    QTest::keyClick(target, Qt::Key_Insert, Qt::ControlModifier);
    QTest::keyRelease(target, Qt::Key_Control);
    QCOMPARE(opened, QStringLiteral("اصلاح ") + code);
}

// Customer 1 has an invoice row and must stay, even though the question is answered with yes.
// Customer 2 has none and goes.
void PartiesScreenTest::deleteFollowsTheUnsettledRule()
{
    PartiesScene scene;
    scene.exec("INSERT INTO Data_FactKh1 (R, Code, Type, CodeF, Rem) VALUES (1, 1, 3, 1, 1000)");
    PartiesScreen screen(scene.context, PartyKind::Customer);
    QVERIFY(showActive(&screen));
    auto *grid = screen.findChild<ListGrid *>("grid");
    scene.messages.answerYes();
    QTest::keyClick(grid, Qt::Key_Delete);
    // The order of the messages is checked too: the question comes first, then the reason, then
    // the refusal.
    QCOMPARE(scene.messages.texts(),
             (QStringList{PartyTexts::AskDelete, PartyTexts::NotSettled, PartyTexts::CannotDelete}));
    QCOMPARE(shownCodes(screen).size(), 10);
    // Still row 1 for customer 2, because the refused delete left the list unchanged.
    grid->setCurrentIndex(grid->model()->index(1, 0));
    scene.messages.answerYes();
    QTest::keyClick(grid, Qt::Key_Delete);
    QCOMPARE(shownCodes(screen).size(), 9);
    QVERIFY(!shownCodes(screen).contains(2));
}

// Compares the two ways of opening the screen: for an invoice, Return on a row closes it and hands
// the party back, while from the menu the same key has no such effect.
void PartiesScreenTest::pickerHandsBackTheRow()
{
    PartiesScene scene;
    // The sales entry asks for a customer: the screen starts in the family box.
    std::optional<Party> picked;
    // Must be registered before pick() is called, because pick() returns only after the choice has
    // been made.
    whenModalShown([&](QWidget *modal) {
        auto *family = modal->findChild<QLineEdit *>("familySearch");
        QVERIFY(family->hasFocus());
        // Just one family begins with this letter, نوري, so customer 6 is the row that Return
        // picks.
        typeText(family, "ن");
        QTest::keyClick(family, Qt::Key_Return); // to the list
        QTest::keyClick(modal->findChild<ListGrid *>("grid"), Qt::Key_Return);
    });
    picked = PartiesScreen::pick(scene.context, PartyKind::Customer, PartyPicking::ForInvoice);
    QVERIFY(picked);
    QCOMPARE(picked->code, 6);
    QCOMPARE(picked->family, QStringLiteral("نوري"));

    // From the menu, Enter picks nothing and the screen stays.
    PartiesScreen menuScreen(scene.context, PartyKind::Customer, PartyPicking::Browse);
    QVERIFY(showActive(&menuScreen));
    QTest::keyClick(menuScreen.findChild<ListGrid *>("grid"), Qt::Key_Return);
    QVERIFY(menuScreen.isVisible());
    QVERIFY(!menuScreen.picked());
}

// Opened for an invoice just as for a customer, but a seller screen starts in the list and not in
// the family box. The kind of party decides this, not the picking mode.
void PartiesScreenTest::sellersStartInTheList()
{
    PartiesScene scene(PartyKind::Seller);
    PartiesScreen screen(scene.context, PartyKind::Seller, PartyPicking::ForInvoice);
    QVERIFY(showActive(&screen));
    QCOMPARE(screen.windowTitle(), QStringLiteral("فروشنده"));
    QVERIFY(screen.findChild<ListGrid *>("grid")->hasFocus());
    QCOMPARE(shownCodes(screen).size(), 10);
    screen.grab().save(outputPath("sellers-screen.png"));
}

// The screens are widgets, so the tests run under a full QApplication, which this macro creates.
QTEST_MAIN(PartiesScreenTest)
#include "tst_parties_screen.moc"
