/*
 * Shows a list of records that can be searched by code, by name or by name and family, and
 * printed. The queries, the pages and the optional settle and payments actions come from the
 * caller's PartySearchSource; the screen itself only decides which of them to run. m_listed
 * remembers the last kind of listing, and rows() turns it back into a query whenever the list is
 * refilled or printed. The caller runs load() before opening the screen.
 */
#include "reports/ui/PartySearchReport.h"

#include "printing/ReportOutput.h"
#include "widgets/FocusChain.h"
#include "widgets/NumericEdit.h"
#include "widgets/Screen.h"
#include "widgets/SearchableList.h"

#include <QGroupBox>
#include <QLineEdit>
#include <QVBoxLayout>

#include <algorithm>

namespace bazarnova {

namespace {

constexpr double kPreviewZoom = 1.25;

} // namespace

PartySearchReport::PartySearchReport(AppContext &context, const QString &objectName, const QString &caption,
                                     const QList<ListColumn> &columns, PartySearchSource source, QWidget *parent)
    : QDialog(parent), m_context(context), m_source(std::move(source))
{
    setUpScreen(this, objectName, caption);
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);

    m_list = new SearchableList(columns, this);
    m_grid = m_list->grid();
    m_code = m_list->addCodeBox(m_list->addGroup(QStringLiteral("جستجو سريع براساس")), QStringLiteral("كد:"),
                                QStringLiteral("codeSearch"));
    QGroupBox *byName = m_list->addGroup(QStringLiteral("جستجوي سريع براساس"), 2);
    m_name = m_list->addNameBox(byName, QStringLiteral("نام:"), QStringLiteral("nameSearch"));
    m_family = m_list->addNameBox(byName, QStringLiteral("فاميلي:"), QStringLiteral("familySearch"));
    // Makes the function that a search box runs. It notes the kind of search before querying;
    // without that note, print() and settle() would go back to an earlier listing.
    const auto searchAs = [this](Listed listed) {
        return [this, listed] {
            m_listed = listed;
            return rows(listed);
        };
    };
    m_list->searchOn(m_code, searchAs(Listed::Code));
    m_list->searchOn(m_name, searchAs(Listed::Name));
    // The family search reads the name box as well, so that box is named along with it.
    m_list->searchOn(m_family, searchAs(Listed::NameAndFamily), {m_name});

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(m_list, 1);
    QList<ScreenCommand> commands{
        {QStringLiteral("جستجو بر اساس كد"), {Qt::Key_F1}, m_list->searchAnewIn(m_code)},
        {QStringLiteral("جستجو براساس نام وفاميلي"), {Qt::Key_F2}, m_list->searchAnewIn(m_name)},
        {QStringLiteral("چاپ"), {Qt::Key_F9}, [this] { print(); }, "print"},
        {CommandTexts::Cancel, {Qt::Key_Escape}, [this] { reject(); }, "close"}};
    // Tested on m_source, since the parameter was already moved from. Position 2 puts the command
    // after the two searches and before printing.
    if (m_source.settle)
        commands.insert(2, {QStringLiteral("تسويه حساب"), {Qt::Key_F5}, [this] { settle(); }, "settlement"});
    // Counted from the end to stay just before printing: position 3 of five commands when settling
    // is there, position 2 of four when it is not.
    if (m_source.payments)
        commands.insert(commands.size() - 2, {QStringLiteral("پرداخت ها"),
                                              {Qt::Key_F6},
                                              [this] {
                                                  // With no current row the record is empty and the
                                                  // command does nothing.
                                                  if (const QSqlRecord current = m_grid->currentRecord();
                                                      !current.isEmpty())
                                                      m_source.payments(current, this);
                                              },
                                              "payments"});
    layout->addLayout(commandButtons(this, commands));
    m_list->addCommands(this, commands);

    auto *chain = new FocusChain(this);
    chain->setOrder({m_code, m_name, m_family});
    // From the code box the focus goes straight to the grid, past the name boxes, which belong to
    // the other search.
    chain->setNext(m_code, m_grid);
    chain->setNext(m_family, m_grid);
    resize(860, 560);
}

void PartySearchReport::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    m_grid->setFocus();
}

QSqlQuery PartySearchReport::rows(Listed listed) const
{
    switch (listed) {
    case Listed::Code:
        return m_source.byCode(m_code->text());
    case Listed::Name:
        return m_source.byName(m_name->text());
    case Listed::NameAndFamily:
        return m_source.byNameAndFamily(m_name->text(), m_family->text());
    case Listed::All:
        break;
    }
    return m_source.all();
}

bool PartySearchReport::load()
{
    m_list->clearSearches();
    // Set after the boxes are cleared, so the listing ends up as All even if clearing them runs a
    // search.
    m_listed = Listed::All;
    m_list->show(rows(m_listed));
    return m_grid->rowCountShown() > 0;
}

void PartySearchReport::settle()
{
    const QSqlRecord current = m_grid->currentRecord();
    if (!m_source.settle || current.isEmpty())
        return;
    // The row is noted before the action, as the refill replaces the rows. Settling may take the
    // record out of the list: from row 4 of five, four rows remain and min(4, 3) selects row 3.
    // With none left, the -1 is raised to 0.
    const int row = m_grid->currentIndex().row();
    m_source.settle(current, this);
    m_list->show(rows(m_listed));
    m_grid->selectRow(std::max(0, std::min(row, m_grid->rowCountShown() - 1)));
    m_grid->setFocus();
}

void PartySearchReport::print()
{
    if (m_grid->rowCountShown() == 0)
        return;
    // The pages get a query of their own, made from the last kind of listing and the present text
    // of its boxes.
    m_context.reports.preview(m_source.pages(rows(m_listed)), kPreviewZoom);
}

} // namespace bazarnova
