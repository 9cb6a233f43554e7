#include "money/ui/ChequeFilterScreen.h"

#include "money/ui/ChequeRegister.h"
#include "widgets/Screen.h"

#include <QKeyEvent>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

namespace bazarnova {

ChequeFilterScreen::ChequeFilterScreen(AppContext &context, QWidget *parent) : QDialog(parent), m_context(context)
{
    setUpScreen(this, QStringLiteral("chequeFilter"), QStringLiteral("چك"));
    setPlacement(this, Placement::Centred);
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);

    m_views = new QListWidget(this);
    m_views->setObjectName(QStringLiteral("views"));
    for (ChequeView view : {ChequeView::OfDay, ChequeView::Past, ChequeView::Future, ChequeView::All})
        m_views->addItem(ChequeRegisterTexts::captionOf(view));
    m_views->installEventFilter(this);
    m_views->setFixedHeight(m_views->sizeHintForRow(0) * m_views->count() + 2 * m_views->frameWidth() + 4);

    QPushButton *show = screenButton(QStringLiteral("نمايش"), QStringLiteral("show"), this);
    QPushButton *close = screenButton(CommandTexts::Cancel, QStringLiteral("close"), this);
    for (QPushButton *button : {show, close})
        button->setFocusPolicy(Qt::NoFocus);
    connect(show, &QPushButton::clicked, this, &ChequeFilterScreen::showRegister);
    connect(close, &QPushButton::clicked, this, &QDialog::reject);
    connect(m_views, &QListWidget::itemDoubleClicked, this, &ChequeFilterScreen::showRegister);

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

bool ChequeFilterScreen::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_views && event->type() == QEvent::KeyPress) {
        switch (static_cast<QKeyEvent *>(event)->key()) {
        case Qt::Key_Return:
        case Qt::Key_Enter:
            showRegister();
            return true;
        case Qt::Key_Escape:
            reject();
            return true;
        case Qt::Key_Up:
        case Qt::Key_Down:
        case Qt::Key_Home:
        case Qt::Key_End:
        case Qt::Key_PageUp:
        case Qt::Key_PageDown:
            return false;
        default:
            return true; // typed keys choose nothing
        }
    }
    return QDialog::eventFilter(watched, event);
}

void ChequeFilterScreen::showRegister()
{
    const int row = std::max(0, m_views->currentRow());
    const auto view = ChequeView(row + 1);
    ChequeRegister screen(m_context, view, ChequeRegisterTexts::captionOf(view), this);
    screen.exec();
    activateWindow();
    becomeActive();
}

} // namespace bazarnova
