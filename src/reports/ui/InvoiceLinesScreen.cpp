/*
 * Lists the goods lines of one invoice kind and prints them for a chosen party. Each listing goes
 * through show(), which remembers its filter, and print() reads the lines again by that filter.
 * The party is held in two widgets, its code in a read-only box and its name in a label, and the
 * label decides whether printing is allowed. The caller runs loadEveryLine() before opening the
 * screen; pickParty() and Enter in the month and day boxes then narrow the list.
 */
#include "reports/ui/InvoiceLinesScreen.h"

#include "books/Books.h"
#include "catalogue/ui/PartiesScreen.h"
#include "kernel/Messages.h"
#include "kernel/Session.h"
#include "printing/ReportOutput.h"
#include "widgets/FocusChain.h"
#include "widgets/NumericEdit.h"
#include "widgets/Screen.h"
#include "widgets/SearchableList.h"

#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace bazarnova {

namespace {

constexpr double kPreviewZoom = 1.25;

} // namespace

InvoiceLinesScreen::InvoiceLinesScreen(AppContext &context, InvoiceKind kind, QWidget *parent)
    : QDialog(parent), m_context(context), m_kind(kind), m_lines(context.books.make<InvoiceLines>(kind))
{
    setUpScreen(this, QStringLiteral("invoiceLinesScreen"), InvoiceReportTexts::linesCaption(kind));
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);

    // The unit price column takes its field from the kind, while the other columns are the same
    // for each kind.
    m_list = new SearchableList({{QStringLiteral("نام محصول"), InvoiceLineColumns::Goods, 0, {}, true},
                                 {QStringLiteral("ماه"), InvoiceLineColumns::Month, 0, kNumberAlignment},
                                 {QStringLiteral("روز"), InvoiceLineColumns::Day, 0, kNumberAlignment},
                                 {QStringLiteral("قيمت في(ريال)"), unitPriceField(kind), 0, kNumberAlignment},
                                 {QStringLiteral("تعداد"), InvoiceLineColumns::Count, 0, kNumberAlignment},
                                 {QStringLiteral("قيمت کل(ريال)"), InvoiceLineColumns::Total, 0, kNumberAlignment}},
                                this);
    m_grid = m_list->grid();
    QGroupBox *search = m_list->addGroup(QStringLiteral("جستجو سريع"), 3);
    // The code comes only from the picker: the box takes no typed characters.
    m_code = new QLineEdit(this);
    m_code->setObjectName(QStringLiteral("partyCode"));
    m_code->setReadOnly(true);
    m_code->setMaximumWidth(90);
    m_list->addField(search, QStringLiteral("كد:"), m_code);
    auto *pick = new QPushButton(QStringLiteral("..."), this);
    pick->setObjectName(QStringLiteral("pickParty"));
    // A click on the button leaves the keyboard focus where it was, and Tab passes the button by.
    pick->setFocusPolicy(Qt::NoFocus);
    pick->setMaximumWidth(40);
    connect(pick, &QPushButton::clicked, this, &InvoiceLinesScreen::pickParty);
    // The cast is not checked at run time, so the group made by addGroup() must keep a
    // QHBoxLayout.
    static_cast<QHBoxLayout *>(search->layout())->addWidget(pick);
    m_party = new QLabel(InvoiceReportTexts::NoParty, this);
    m_party->setObjectName(QStringLiteral("partyName"));
    m_party->setMinimumWidth(160);
    static_cast<QHBoxLayout *>(search->layout())->addWidget(m_party, 1);
    m_month = m_list->addCodeBox(search, QStringLiteral("ماه:"), QStringLiteral("month"));
    m_day = m_list->addCodeBox(search, QStringLiteral("روز:"), QStringLiteral("day"));
    for (NumericEdit *box : {m_month, m_day}) {
        box->setMaxLength(2);
        box->setMaximumWidth(50);
    }

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(m_list, 1);
    // The quick search command empties the party's code and name along with the search boxes. With
    // the name gone, print() refuses until a party is picked again.
    const QList<ScreenCommand> commands{{QStringLiteral("جستجو سريع"),
                                         {Qt::Key_F1},
                                         [this] {
                                             m_list->clearSearches();
                                             m_code->clear();
                                             forgetParty();
                                             m_code->setFocus();
                                         }},
                                        {QStringLiteral("چاپ"), {Qt::Key_F9}, [this] { print(); }, "print"},
                                        {CommandTexts::Cancel, {Qt::Key_Escape}, [this] { reject(); }, "close"}};
    layout->addLayout(commandButtons(this, commands));
    m_list->addCommands(this, commands);

    auto *chain = new FocusChain(this);
    chain->setOrder({m_code, m_month, m_day});
    // The code box cannot be typed in, so Enter there opens the picker.
    chain->setEnterHandler(m_code, [this] {
        pickParty();
        return true;
    });
    // Enter in the month or day box reads the lines again with both boxes, then moves on: from
    // month to day, and from day to the grid.
    chain->setEnterHandler(m_month, [this] {
        loadPartyLines();
        m_day->setFocus();
        return true;
    });
    chain->setEnterHandler(m_day, [this] {
        loadPartyLines();
        m_grid->setFocus();
        return true;
    });
    resize(860, 560);
}

void InvoiceLinesScreen::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    m_grid->setFocus();
}

bool InvoiceLinesScreen::loadEveryLine()
{
    // The code "0" with no month or day asks for the lines of every party. The party label is left
    // alone, so on a new screen this full list can be seen but not printed.
    show(LineFilter{QStringLiteral("0")});
    return m_grid->rowCountShown() > 0;
}

void InvoiceLinesScreen::show(const LineFilter &filter)
{
    // Kept so that print() repeats what the grid shows and not what the boxes hold by then. If
    // month 3 is listed and 4 is typed without Enter, month 3 is printed.
    m_shown = filter;
    m_list->show(m_lines.lines(filter));
}

bool InvoiceLinesScreen::partyChosen() const
{
    // The label's text is the only record of the choice, so it must be set to exactly NoParty
    // whenever no party is chosen.
    return m_party->text() != InvoiceReportTexts::NoParty;
}

void InvoiceLinesScreen::forgetParty()
{
    // An empty code box names no party: nothing of an earlier one may print.
    m_party->setText(InvoiceReportTexts::NoParty);
}

void InvoiceLinesScreen::loadPartyLines()
{
    // toInt() gives 0 for an empty box: code 12 with month 7 and no day makes the filter {12, 7,
    // 0}.
    show(LineFilter{m_code->text().trimmed(), m_month->text().toInt(), m_day->text().toInt()});
}

void InvoiceLinesScreen::pickParty()
{
    // Cleared before the picker opens, so a month or day meant for the earlier party does not
    // narrow the new one's lines. This holds for a cancelled pick too.
    m_month->clear();
    m_day->clear();
    // The kind's rules say whether its invoices belong to customers or to sellers, and so which
    // parties are offered.
    const PartyKind parties = rulesOf(m_kind).party;
    if (const std::optional<Party> party = PartiesScreen::pick(m_context, parties, PartyPicking::ForReport, this)) {
        m_code->setText(QString::number(party->code));
        m_party->setText(party->family + QLatin1Char(' ') + party->name);
    }
    activateWindow();
    // A cancelled pick leaves the code as it was. An earlier party's lines are then listed again,
    // now without month and day; with no earlier party the list stays as it is.
    if (m_code->text().isEmpty())
        forgetParty();
    else
        loadPartyLines();
    m_grid->setFocus();
}

void InvoiceLinesScreen::print()
{
    // The missing party is told to the user, while an empty grid just prints nothing.
    if (!partyChosen()) {
        m_context.messages.showInfo(InvoiceReportTexts::ChooseParty);
        return;
    }
    if (m_grid->rowCountShown() == 0)
        return;
    // The lines come from a new query, separate from the one handed to the grid.
    m_context.reports.preview(invoiceLinesPages(m_lines.lines(m_shown), m_kind, m_context.session.settings().shopName,
                                                m_party->text()),
                              kPreviewZoom);
}

} // namespace bazarnova
