/*
 * Sends keyboard and context-menu events to a widget, so that tests give input as a user would.
 * Typed characters pass through keyOf() to become key events, and pasteBy() uses either key events
 * or the widget's own menu. Menu work goes through withContextMenu(), which runs a callback while
 * the popup is up; menuEntry() and menuCaptions() serve such callbacks.
 */
#include "support/KeyTyping.h"

#include <QAction>
#include <QApplication>
#include <QContextMenuEvent>
#include <QKeyEvent>
#include <QMenu>
#include <QTest>
#include <QTimer>

#include <memory>
#include <utility>

namespace bazarnova::test {

namespace {

Qt::Key keyOf(QChar c)
{
    // Qt's codes for printable ASCII keys equal the upper-case character, so 'a' gives 0x41,
    // Qt::Key_A. Other characters get Key_unknown and are carried by the event's text alone.
    if (c.unicode() < 128 && c.isPrint())
        return Qt::Key(c.toUpper().unicode());
    return Qt::Key_unknown;
}

} // namespace

void typeText(QWidget *target, const QString &text)
{
    for (const QChar c : text)
        QTest::sendKeyEvent(QTest::Click, target, keyOf(c), QString(c), Qt::NoModifier);
}

void pressKey(QWidget *target, const QString &text, Qt::KeyboardModifiers modifiers, int evdevCode)
{
    // Only the first character picks the key, though the whole text travels with the event.
    const Qt::Key key = text.isEmpty() ? Qt::Key_unknown : keyOf(text[0]);
    // For example, evdev code 30 is sent as scan code 38, while 0 stays 0 and means no scan code.
    QKeyEvent press(QEvent::KeyPress, key, modifiers, evdevCode ? quint32(evdevCode + 8) : 0, 0, 0, text);
    QApplication::sendEvent(target, &press);
    QKeyEvent release(QEvent::KeyRelease, key, modifiers, evdevCode ? quint32(evdevCode + 8) : 0, 0, 0, text);
    QApplication::sendEvent(target, &release);
}

void pasteBy(QWidget *target, const QString &how)
{
    if (how == QLatin1String("Ctrl+V")) {
        QTest::keyPress(target, Qt::Key_Control, Qt::ControlModifier);
        QTest::keyClick(target, Qt::Key_V, Qt::ControlModifier);
        QTest::keyRelease(target, Qt::Key_Control);
    } else if (how == QLatin1String("Shift+Insert")) {
        QTest::keyClick(target, Qt::Key_Insert, Qt::ShiftModifier);
    } else {
        QAction *paste = nullptr;
        QStringList captions;
        const bool opened = withContextMenu(target, [&](QMenu *menu) {
            // Kept for the failure message below, because the menu is closed by then.
            captions = menuCaptions(menu);
            if ((paste = menuEntry(menu, QCoreApplication::translate("QLineEdit", "&Paste"))))
                paste->trigger();
        });
        QVERIFY2(opened, "no context menu");
        QVERIFY2(paste, qPrintable(captions.join(QLatin1Char('|'))));
    }
}

bool withContextMenu(QWidget *widget, const std::function<void(QMenu *menu)> &action)
{
    // Shared with the timer's lambda, which may run after this function has returned.
    auto acted = std::make_shared<bool>(false);
    const auto actOnMenu = [acted, action] {
        // The flag is set before the action runs, so a nested event loop inside the action cannot
        // start it again. It is put back when no popup is found, which leaves the other attempt
        // free to act.
        if (std::exchange(*acted, true))
            return;
        if (auto *menu = qobject_cast<QMenu *>(QApplication::activePopupWidget())) {
            action(menu);
            menu->close();
        } else {
            *acted = false;
        }
    };
    // A menu of actions runs its own event loop: the timer acts inside it.
    QTimer::singleShot(0, widget, actOnMenu);
    QContextMenuEvent event(QContextMenuEvent::Keyboard, widget->rect().center(),
                            widget->mapToGlobal(widget->rect().center()));
    QApplication::sendEvent(widget, &event);
    // Serves a menu that opened without blocking, where the timer has not fired yet. It does
    // nothing if the timer has already acted.
    actOnMenu();
    return *acted;
}

namespace {

QString captionOf(const QAction *entry)
{
    // Text after a tab is the shortcut, so "&Paste\tCtrl+V" becomes "Paste".
    return entry->text().section(QLatin1Char('\t'), 0, 0).remove(QLatin1Char('&'));
}

} // namespace

QAction *menuEntry(const QMenu *menu, const QString &caption)
{
    const QString wanted = QString(caption).remove(QLatin1Char('&'));
    // The cleaned captions must be equal in full, and the first match wins.
    for (QAction *entry : menu->actions())
        if (!entry->isSeparator() && captionOf(entry) == wanted)
            return entry;
    return nullptr;
}

QStringList menuCaptions(const QMenu *menu)
{
    QStringList captions;
    for (const QAction *entry : menu->actions())
        if (!entry->isSeparator())
            captions << captionOf(entry);
    return captions;
}

} // namespace bazarnova::test
