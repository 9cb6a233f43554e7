/*
 * Offers the four cheque views in a list and opens the register on the chosen one. Enter in the
 * list and the show button both lead to showRegister, which runs the register modally on top of
 * this dialog and then makes the list ready for another choice.
 */
#include "money/ui/ChequeFilterScreen.h"

#include "money/ui/ChequeRegister.h"
#include "widgets/ChoiceList.h"
#include "widgets/Screen.h"

#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace bazarnova {

ChequeFilterScreen::ChequeFilterScreen(AppContext &context, QWidget *parent) : QDialog(parent), m_context(context)
{
    setUpScreen(this, QStringLiteral("chequeFilter"), QStringLiteral("چك"));
    setPlacement(this, Placement::Centred);
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);

    QStringList views;
    // The order matters: showRegister turns the row number back into a ChequeView.
    for (ChequeView view : {ChequeView::OfDay, ChequeView::Past, ChequeView::Future, ChequeView::All})
        views << ChequeRegisterTexts::captionOf(view);
    m_views = new ChoiceList(QStringLiteral("views"), views, this);
    connect(m_views, &ChoiceList::chosen, this, &ChequeFilterScreen::showRegister);
    connect(m_views, &ChoiceList::cancelled, this, &QDialog::reject);

    QPushButton *show = screenButton(QStringLiteral("نمايش"), QStringLiteral("show"), this);
    QPushButton *close = screenButton(CommandTexts::Cancel, QStringLiteral("close"), this);
    // The buttons take no focus, so the keyboard stays with the list even after a click.
    for (QPushButton *button : {show, close})
        button->setFocusPolicy(Qt::NoFocus);
    connect(show, &QPushButton::clicked, this, &ChequeFilterScreen::showRegister);
    connect(close, &QPushButton::clicked, this, &QDialog::reject);

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel(QStringLiteral("نمايش:"), this));
    layout->addWidget(m_views);
    layout->addLayout(centredRow({show, close}));
    setMinimumWidth(280);
}

void ChequeFilterScreen::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    becomeActive();
}

void ChequeFilterScreen::becomeActive()
{
    m_views->setCurrentRow(0);
    m_views->setFocus();
}

void ChequeFilterScreen::showRegister()
{
    // With no current row the list reports -1, which is taken as the first view.
    const int row = std::max(0, m_views->currentRow());
    // The enum's values must run from 1 in the list's order: row 0 becomes ChequeView(1), row 3
    // becomes ChequeView(4).
    const auto view = ChequeView(row + 1);
    ChequeRegister screen(m_context, view, ChequeRegisterTexts::captionOf(view), this);
    screen.exec();
    activateWindow();
    becomeActive();
}

} // namespace bazarnova
