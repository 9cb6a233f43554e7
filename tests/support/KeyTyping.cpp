#include "support/KeyTyping.h"

#include <QApplication>
#include <QKeyEvent>
#include <QTest>

namespace bazarnova::test {

namespace {

Qt::Key keyOf(QChar c)
{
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
    const Qt::Key key = text.isEmpty() ? Qt::Key_unknown : keyOf(text[0]);
    QKeyEvent press(QEvent::KeyPress, key, modifiers, evdevCode ? quint32(evdevCode + 8) : 0, 0, 0, text);
    QApplication::sendEvent(target, &press);
    QKeyEvent release(QEvent::KeyRelease, key, modifiers, evdevCode ? quint32(evdevCode + 8) : 0, 0, 0, text);
    QApplication::sendEvent(target, &release);
}

} // namespace bazarnova::test
