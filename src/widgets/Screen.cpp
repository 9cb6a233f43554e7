#include "widgets/Screen.h"

#include <QAction>
#include <QDialog>
#include <QHBoxLayout>
#include <QPushButton>

namespace bazarnova {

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
