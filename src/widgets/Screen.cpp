#include "widgets/Screen.h"

#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QEvent>
#include <QHBoxLayout>
#include <QPushButton>
#include <QScreen>

namespace bazarnova {

namespace {

const char *const kPlacementProperty = "bazarnovaPlacement";

// The area a window is kept inside: the free area of the screen it opens on.
QRect freeArea(const QWidget *window, const QWidget *under)
{
    const QScreen *screen = under ? under->screen() : window->screen();
    if (!screen)
        screen = QGuiApplication::primaryScreen();
    return screen ? screen->availableGeometry() : QRect();
}

void place(QWidget *window)
{
    const Qt::WindowType type = window->windowType();
    if ((type != Qt::Window && type != Qt::Dialog) || placementOf(window) == Placement::Own)
        return;
    QWidget *under = window->parentWidget() ? window->parentWidget()->window() : nullptr;
    // A box without a parent (a message) belongs to the window the user is working in.
    if (!under && window->isModal())
        under = QApplication::activeWindow();
    if (under == window || (under && !under->isVisible()))
        under = nullptr;
    // A window of its own that the program has put somewhere stays there.
    if (!under && window->testAttribute(Qt::WA_Moved))
        return;
    const QRect area = freeArea(window, under);

    if (under && placementOf(window) == Placement::CoversParent && placementOf(under) == Placement::CoversParent) {
        QSize size = window->size().expandedTo(under->size());
        if (area.isValid())
            size = size.boundedTo(area.size());
        window->resize(size);
    }

    // The frame is the window's own size until a window manager has framed it.
    const QRect frame = window->frameGeometry();
    QRect placed(QPoint(), frame.size());
    placed.moveCenter(under ? under->frameGeometry().center() : area.center());
    if (area.isValid()) {
        placed.moveRight(std::min(placed.right(), area.right()));
        placed.moveLeft(std::max(placed.left(), area.left()));
        placed.moveBottom(std::min(placed.bottom(), area.bottom()));
        placed.moveTop(std::max(placed.top(), area.top()));
    }
    window->move(placed.topLeft());
}

class WindowPlacement : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Show && watched->isWidgetType()) {
            auto *widget = static_cast<QWidget *>(watched);
            if (widget->isWindow())
                place(widget);
        }
        return false;
    }
};

} // namespace

void setPlacement(QWidget *window, Placement placement)
{
    window->setProperty(kPlacementProperty, int(placement));
}

Placement placementOf(const QWidget *window)
{
    const QVariant chosen = window->property(kPlacementProperty);
    if (chosen.isValid())
        return Placement(chosen.toInt());
    // The program's own dialogs are working screens; Qt's own dialogs are only centred.
    const bool ours = qobject_cast<const QDialog *>(window)
                      && QByteArray(window->metaObject()->className()).startsWith("bazarnova::");
    return ours ? Placement::CoversParent : Placement::Centred;
}

void installWindowPlacement(QApplication &app)
{
    static const char *const installed = "bazarnovaWindowPlacement";
    if (app.property(installed).toBool())
        return;
    app.setProperty(installed, true);
    app.installEventFilter(new WindowPlacement(&app));
}

void paintScreenColour(QWidget *screen)
{
    QPalette palette = screen->palette();
    palette.setColor(QPalette::Window, kScreenColour);
    screen->setPalette(palette);
    screen->setAutoFillBackground(true);
}

void setUpScreen(QDialog *screen, const QString &objectName, const QString &caption)
{
    screen->setObjectName(objectName);
    screen->setWindowTitle(caption);
    screen->setModal(true);
    screen->setLayoutDirection(Qt::RightToLeft);
    paintScreenColour(screen);
}

QPushButton *screenButton(const QString &caption, const QString &objectName, QWidget *parent)
{
    auto *button = new QPushButton(caption, parent);
    button->setObjectName(objectName);
    button->setAutoDefault(false);
    return button;
}

QHBoxLayout *centredRow(std::initializer_list<QWidget *> widgets)
{
    auto *row = new QHBoxLayout;
    row->addStretch();
    for (QWidget *widget : widgets)
        row->addWidget(widget);
    row->addStretch();
    return row;
}

QHBoxLayout *commandButtons(QWidget *screen, const QList<CommandButton> &buttons)
{
    auto *row = new QHBoxLayout;
    row->addStretch();
    for (const CommandButton &command : buttons) {
        QPushButton *button = screenButton(command.caption, command.objectName, screen);
        button->setFocusPolicy(Qt::NoFocus);
        QObject::connect(button, &QPushButton::clicked, screen, command.run);
        row->addWidget(button);
    }
    row->addStretch();
    return row;
}

QAction *addScreenAction(QWidget *screen, const QList<QWidget *> &menuOn, const QString &caption,
                         const QKeySequence &keys, const std::function<void()> &run)
{
    return addScreenAction(screen, menuOn, ScreenCommand{caption, {keys}, run});
}

QAction *addScreenAction(QWidget *screen, const QList<QWidget *> &menuOn, const ScreenCommand &command)
{
    auto *action = new QAction(command.caption, screen);
    action->setShortcuts(command.keys);
    action->setShortcutContext(Qt::WindowShortcut);
    QObject::connect(action, &QAction::triggered, screen, command.run);
    screen->addAction(action);
    for (QWidget *widget : menuOn) {
        widget->setContextMenuPolicy(Qt::ActionsContextMenu);
        widget->addAction(action);
    }
    return action;
}

} // namespace bazarnova
