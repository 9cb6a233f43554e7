#include "widgets/Screen.h"

#include "widgets/FocusChain.h"

#include <QAbstractSpinBox>
#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QEvent>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QSettings>
#include <QTextEdit>
#include <QVBoxLayout>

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
    // The window's frame (its title bar and borders, once a window manager has framed it).
    const QSize frameExtra = window->frameGeometry().size() - window->size();
    const QSize room = area.isValid() ? area.size() - frameExtra : QSize();

    QSize size = window->size();
    if (under && placementOf(window) == Placement::CoversParent && placementOf(under) == Placement::CoversParent)
        size = size.expandedTo(under->size());
    // No window is larger than the screen (a laptop at 1.5 scaling is 910×512): one that
    // asks for more is made smaller, frame and all, as far as its layout lets it. One made
    // as large as the screen's free area (the preview) stays so.
    if (room.isValid()) {
        if (size.width() > area.width())
            size.setWidth(room.width());
        if (size.height() > area.height())
            size.setHeight(room.height());
    }
    if (size != window->size())
        window->resize(size);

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

// The edit menu of a text box (undo, cut, copy, paste, select all), or none for a
// widget that holds no text.
QMenu *editMenuOf(QWidget *widget)
{
    auto *edit = qobject_cast<QLineEdit *>(widget);
    if (!edit && qobject_cast<QAbstractSpinBox *>(widget))
        edit = widget->findChild<QLineEdit *>(QString(), Qt::FindDirectChildrenOnly);
    if (edit)
        return edit->createStandardContextMenu();
    if (auto *plain = qobject_cast<QPlainTextEdit *>(widget))
        return plain->createStandardContextMenu();
    if (auto *rich = qobject_cast<QTextEdit *>(widget))
        return rich->createStandardContextMenu();
    return nullptr;
}

bool holdsText(QWidget *widget)
{
    return qobject_cast<QLineEdit *>(widget) || qobject_cast<QAbstractSpinBox *>(widget)
           || qobject_cast<QPlainTextEdit *>(widget) || qobject_cast<QTextEdit *>(widget);
}

// A text box's context menu: its own edit menu, then the screen's commands. The box's
// own entry for deleting the selection goes: beside the screen's "حذف" it would read
// the same (Delete and cutting still delete a selection).
void showEditAndCommandMenu(QWidget *box, const QPoint &at)
{
    QMenu *menu = editMenuOf(box);
    if (!menu)
        return;
    const QStringList deleteTexts{QCoreApplication::translate("QLineEdit", "Delete"),
                                  QCoreApplication::translate("QWidgetTextControl", "Delete")};
    for (QAction *entry : menu->actions())
        if (deleteTexts.contains(entry->text()))
            menu->removeAction(entry);
    menu->addSeparator();
    menu->addActions(box->actions());
    menu->setAttribute(Qt::WA_DeleteOnClose);
    menu->popup(box->mapToGlobal(at));
}

const char *const kCommandMenuProperty = "bazarnovaCommandMenu";

// A key the screen gives a command with Ctrl or Alt is the screen's in a text box too,
// which would otherwise keep it for itself (Ctrl+Insert copies there). Plain keys
// (Delete) stay the box's while the user types.
class CommandKeysFirst : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() != QEvent::ShortcutOverride || !watched->isWidgetType())
            return QObject::eventFilter(watched, event);
        const auto *key = static_cast<QKeyEvent *>(event);
        if (!(key->modifiers() & (Qt::ControlModifier | Qt::AltModifier)))
            return false;
        const QKeySequence pressed(key->keyCombination());
        for (const QAction *command : static_cast<QWidget *>(watched)->actions())
            for (const QKeySequence &keys : command->shortcuts())
                if (keys.matches(pressed) == QKeySequence::ExactMatch)
                    return true; // the box never claims it, so the command's shortcut runs
        return false;
    }
};

// A screen the user may resize: one of the program's own working screens whose size is not fixed.
bool isResizableScreen(const QWidget *window)
{
    return placementOf(window) == Placement::CoversParent && !window->objectName().isEmpty()
           && window->minimumSize() != window->maximumSize();
}

class WindowPlacement : public QObject {
public:
    using QObject::QObject;
    QPointer<QSettings> memory; // where sizes are kept, while a user works
    QString user;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (!watched->isWidgetType() || (event->type() != QEvent::Show && event->type() != QEvent::Hide))
            return false;
        auto *widget = static_cast<QWidget *>(watched);
        if (!widget->isWindow())
            return false;
        if (event->type() == QEvent::Hide) {
            if (memory && isResizableScreen(widget))
                memory->setValue(key(widget), QRect(widget->frameGeometry().topLeft(), widget->size()));
            return false;
        }
        place(widget);
        if (memory && isResizableScreen(widget))
            restore(widget);
        return false;
    }

private:
    QString key(const QWidget *window) const
    {
        return QStringLiteral("windows/%1/%2").arg(QString::fromLatin1(user.toUtf8().toHex()), window->objectName());
    }
    // The size and place the user left the screen at, where the screen still holds it.
    void restore(QWidget *window) const
    {
        const QRect kept = memory->value(key(window)).toRect();
        const QScreen *screen = window->screen();
        if (!kept.isValid() || !screen)
            return;
        const QRect area = screen->availableGeometry();
        const QSize frameExtra = window->frameGeometry().size() - window->size();
        const QSize size = kept.size().boundedTo(area.size() - frameExtra).expandedTo(window->minimumSizeHint());
        window->resize(size);
        // Kept as the frame's place (a window manager may not have framed it yet) and its inside's size.
        if (area.contains(QRect(kept.topLeft(), size + frameExtra)))
            window->move(kept.topLeft());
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

void rememberWindowSizes(QApplication &app, QSettings *settings, const QString &user)
{
    installWindowPlacement(app);
    // Named, as it has no meta-object of its own for findChild to tell it by.
    if (auto *found = app.findChild<QObject *>(QStringLiteral("windowPlacement"), Qt::FindDirectChildrenOnly)) {
        auto *placement = static_cast<WindowPlacement *>(found);
        placement->memory = settings;
        placement->user = user;
    }
}

void installWindowPlacement(QApplication &app)
{
    static const char *const installed = "bazarnovaWindowPlacement";
    if (app.property(installed).toBool())
        return;
    app.setProperty(installed, true);
    auto *placement = new WindowPlacement(&app);
    placement->setObjectName(QStringLiteral("windowPlacement"));
    app.installEventFilter(placement);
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

namespace {

// A page that asks for its whole size and scrolls only when the screen cannot give it.
class ScrollingPage : public QScrollArea {
public:
    explicit ScrollingPage(QWidget *parent) : QScrollArea(parent)
    {
        // Enter walks the fields by setFocus, which a scroll area does not follow by itself.
        connect(qApp, &QApplication::focusChanged, this, [this](QWidget *, QWidget *now) {
            if (now && widget() && widget()->isAncestorOf(now))
                ensureWidgetVisible(now);
        });
    }
    QSize sizeHint() const override
    {
        const QSize page = widget() ? widget()->sizeHint() : QSize();
        const int bar = verticalScrollBar()->sizeHint().width();
        return page + QSize(2 * frameWidth() + bar, 2 * frameWidth());
    }
    QSize minimumSizeHint() const override
    {
        const QSize page = widget() ? widget()->minimumSizeHint() : QSize();
        return QSize(page.width() + verticalScrollBar()->sizeHint().width(), std::min(page.height(), 120));
    }
};

} // namespace

QScrollArea *scrollingPage(QLayout *content, QWidget *parent)
{
    auto *page = new QWidget;
    page->setLayout(content); // its widgets move onto the page
    auto *scroll = new ScrollingPage(parent);
    scroll->setObjectName(QStringLiteral("scrollingPage"));
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->setWidgetResizable(true);
    scroll->setWidget(page);
    scroll->viewport()->setAutoFillBackground(false);
    page->setAutoFillBackground(false);
    return scroll;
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

void layOutChoiceScreen(QDialog *screen, const ChoiceScreenLayout &choices)
{
    QPushButton *run = screenButton(choices.runCaption, choices.runName, screen);
    QPushButton *close = screenButton(CommandTexts::Cancel, QStringLiteral("close"), screen);
    QObject::connect(run, &QPushButton::clicked, screen, choices.run);
    QObject::connect(close, &QPushButton::clicked, screen, &QDialog::reject);
    auto *layout = new QVBoxLayout(screen);
    layout->addLayout(choices.form);
    layout->addLayout(centredRow({run, close}));
    screen->setMinimumWidth(choices.minimumWidth);

    auto *chain = new FocusChain(screen);
    chain->setOrder(choices.fields);
    chain->setOnLastEnter(choices.run);
    chain->setOnEscape([screen] { screen->reject(); });
}

QHBoxLayout *commandButtons(QWidget *screen, const QList<ScreenCommand> &commands)
{
    QList<CommandButton> buttons;
    for (const ScreenCommand &command : commands)
        if (!command.button.isEmpty())
            buttons.append({command.caption, command.button, command.run});
    return commandButtons(screen, buttons);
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

void addCommandsTo(QWidget *widget, const QList<QAction *> &commands)
{
    widget->addActions(commands);
    if (!holdsText(widget)) {
        widget->setContextMenuPolicy(Qt::ActionsContextMenu);
        return;
    }
    if (widget->property(kCommandMenuProperty).toBool())
        return;
    widget->setProperty(kCommandMenuProperty, true);
    widget->installEventFilter(new CommandKeysFirst(widget));
    widget->setContextMenuPolicy(Qt::CustomContextMenu);
    QObject::connect(widget, &QWidget::customContextMenuRequested, widget,
                     [widget](const QPoint &at) { showEditAndCommandMenu(widget, at); });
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
    for (QWidget *widget : menuOn)
        addCommandsTo(widget, {action});
    return action;
}

QList<QAction *> addScreenCommands(QWidget *screen, const QList<QWidget *> &menuOn,
                                   const QList<ScreenCommand> &commands)
{
    QList<QAction *> actions;
    for (const ScreenCommand &command : commands)
        if (!command.keys.isEmpty())
            actions << addScreenAction(screen, menuOn, command);
    return actions;
}

} // namespace bazarnova
