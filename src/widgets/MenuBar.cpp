/*
 * Builds a column of picture buttons in a frameless modal dialog that holds its caller in run()
 * until closeFromMenu() ends the wait. A click on a button runs its entry's action. Esc is
 * ignored, and a close request is refused unless closeFromMenu() has set a flag, which that
 * request or the next showing clears. Size and position are worked out at each showing from the
 * entries, the optional side panel and the primary screen.
 */
#include "widgets/MenuBar.h"

#include "widgets/Screen.h"

#include <QCloseEvent>
#include <QEventLoop>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QScreen>
#include <QScrollArea>
#include <QVBoxLayout>

// The pictures are compiled into this static library; the linker keeps them only when asked.
static void loadPictures()
{
    // The static makes the registration run once, at the first picture asked for. The function
    // stands outside the namespace because Q_INIT_RESOURCE cannot be used inside one.
    static const bool loaded = [] {
        Q_INIT_RESOURCE(pictures);
        return true;
    }();
    Q_UNUSED(loaded);
}

namespace bazarnova {

namespace {

constexpr int kPictureSize = 44;
constexpr int kPressedSize = 36;

} // namespace

QPixmap menuPicture(const QString &name, int size)
{
    loadPictures();
    const QPixmap picture(QStringLiteral(":/pictures/%1.png").arg(name));
    // The size is a bounding square: a 100×50 picture at size 44 becomes 44×22.
    return picture.scaled(size, size, Qt::KeepAspectRatio, Qt::SmoothTransformation);
}

MenuButton::MenuButton(const MenuEntry &entry, QWidget *parent) : QToolButton(parent)
{
    setObjectName(entry.objectName);
    setText(entry.caption);
    setIcon(QIcon(menuPicture(entry.picture, kPictureSize)));
    setIconSize(QSize(kPictureSize, kPictureSize));
    setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    setAutoRaise(true);
    setFocusPolicy(Qt::StrongFocus);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    // The entry the keyboard is on stands out in the focus colour.
    setStyleSheet(
        QStringLiteral("QToolButton:focus { background-color: %1; border-radius: 8px; }").arg(kFocusColour.name()));
    QFont captionFont = font();
    captionFont.setBold(true);
    setFont(captionFont);
    if (entry.action)
        connect(this, &QToolButton::clicked, this, entry.action);
}

void MenuButton::mousePressEvent(QMouseEvent *event)
{
    setIconSize(QSize(kPressedSize, kPressedSize));
    QToolButton::mousePressEvent(event);
}

void MenuButton::mouseReleaseEvent(QMouseEvent *event)
{
    // Restored before the base class handles the release, because that emits clicked and the
    // entry's action runs inside the call; the other way round the icon would stay small until the
    // action returned.
    setIconSize(QSize(kPictureSize, kPictureSize));
    QToolButton::mouseReleaseEvent(event);
}

void MenuButton::keyPressEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        // click() emits pressed as well as clicked, so Enter also scrolls the entry into view.
        click();
        return;
    }
    QToolButton::keyPressEvent(event);
}

MenuBar::MenuBar(const QString &objectName, const QString &caption, const QList<MenuEntry> &entries, QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::FramelessWindowHint)
{
    setObjectName(objectName);
    setWindowTitle(caption);
    setModal(true);
    setLayoutDirection(Qt::RightToLeft);
    paintScreenColour(this);
    // The entries scroll when the screen is lower than the bar (1366×768 at 1.5 scaling).
    auto *column = new QWidget;
    auto *entriesLayout = new QVBoxLayout(column);
    entriesLayout->setContentsMargins(0, 0, 0, 0);
    entriesLayout->setSpacing(0);
    for (const MenuEntry &entry : entries) {
        auto *button = new MenuButton(entry, column);
        m_buttons << button;
        entriesLayout->addWidget(button);
    }
    m_scroll = new QScrollArea(this);
    m_scroll->setObjectName(QStringLiteral("menuEntries"));
    m_scroll->setFrameShape(QFrame::NoFrame);
    m_scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_scroll->setWidgetResizable(true);
    m_scroll->setWidget(column);
    m_scroll->viewport()->setAutoFillBackground(false);
    // setWidget() switches this on, so it is switched off after that call; otherwise the column
    // would paint over the dialog's colour.
    column->setAutoFillBackground(false);
    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(6, 6, 6, 6);
    layout->setSpacing(0);
    layout->addWidget(m_scroll);
    for (QToolButton *button : m_buttons)
        connect(button, &QToolButton::pressed, this, [this, button] { m_scroll->ensureWidgetVisible(button, 0, 0); });
    setFixedWidth(132);
    setPlacement(this, Placement::Own);
}

void MenuBar::setSidePanel(QWidget *panel)
{
    m_side = panel;
    // Taken while the width is still fixed: 132 less two margins of 6 leaves 120 for the entries.
    // The bar's own limits are then lifted so that showEvent() can widen it to the screen.
    const int barWidth = width() - layout()->contentsMargins().left() - layout()->contentsMargins().right();
    m_scroll->setFixedWidth(barWidth);
    setMinimumWidth(0);
    setMaximumWidth(QWIDGETSIZE_MAX);
    layout()->addWidget(panel); // right to left: beside the entries, on their left
}

QToolButton *MenuBar::entry(const QString &objectName) const
{
    for (QToolButton *button : m_buttons)
        if (button->objectName() == objectName)
            return button;
    return nullptr;
}

void MenuBar::run()
{
    QEventLoop loop;
    m_loop = &loop;
    show();
    loop.exec(QEventLoop::DialogExec);
    // The loop is local, so closeFromMenu() must not find its address after this call returns.
    m_loop = nullptr;
}

void MenuBar::closeFromMenu()
{
    // hide() sends no close event, so the permission stays for one later close request unless the
    // bar is shown again first.
    m_closePermitted = true;
    hide();
    if (m_loop)
        m_loop->quit();
}

void MenuBar::closeEvent(QCloseEvent *event)
{
    // Every close request uses up the permission, given or not.
    const bool permitted = m_closePermitted;
    m_closePermitted = false;
    if (permitted)
        event->accept();
    else
        event->ignore();
}

void MenuBar::reject()
{
    // Esc does not close a menu: only its own entries do.
}

void MenuBar::keyPressEvent(QKeyEvent *event)
{
    // With five entries, Down on index 4 gives 5 % 5 = 0 and Up on index 0 gives 4, so the ends
    // wrap round.
    const int current = static_cast<int>(m_buttons.indexOf(qobject_cast<QToolButton *>(focusWidget())));
    int next = current;
    switch (event->key()) {
    case Qt::Key_Down:
        next = (current + 1) % m_buttons.size();
        break;
    case Qt::Key_Up:
        next = (current - 1 + m_buttons.size()) % m_buttons.size();
        break;
    case Qt::Key_Home:
        next = 0;
        break;
    case Qt::Key_End:
        next = static_cast<int>(m_buttons.size()) - 1;
        break;
    default:
        QDialog::keyPressEvent(event);
        return;
    }
    if (next >= 0 && next < m_buttons.size()) {
        m_buttons[next]->setFocus();
        m_scroll->ensureWidgetVisible(m_buttons[next], 0, 0);
    }
}

void MenuBar::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    m_closePermitted = false;
    const QScreen *screen = QGuiApplication::primaryScreen();
    const QRect area = screen ? screen->availableGeometry() : QRect();
    // As tall as its entries, but never taller than the screen's free area.
    const int wanted = m_scroll->widget()->sizeHint().height() + layout()->contentsMargins().top()
                       + layout()->contentsMargins().bottom();
    // Without a side panel, entries 700 high make wanted 712: a free area 680 high allows the
    // scroll bar and caps the height at 680, while one 1000 high keeps it off and places the bar
    // 144 below the area's top.
    const bool scrolls = area.isValid() && wanted > area.height();
    m_scroll->setVerticalScrollBarPolicy(scrolls ? Qt::ScrollBarAsNeeded : Qt::ScrollBarAlwaysOff);
    if (m_side && area.isValid()) {
        setGeometry(area); // the bar and its panel fill the screen
    } else {
        resize(width(), area.isValid() ? std::min(wanted, area.height()) : wanted);
        // On the right of the screen, as a right-to-left program's menu belongs.
        if (area.isValid())
            move(area.right() - width() - 16, area.top() + (area.height() - height()) / 2);
    }
    // An entry that already has the focus keeps it; otherwise the first one takes it, so the
    // keyboard starts on an entry.
    if (!m_buttons.isEmpty() && !m_buttons.contains(focusWidget()))
        m_buttons.first()->setFocus();
}

} // namespace bazarnova
