/*
 * Waits for a new modal window by polling from single-shot timers, which keep firing inside the
 * window's own event loop. The action runs once, with the window or with null when none appeared
 * in time.
 */
#include "support/ModalDriver.h"

#include <QApplication>
#include <QPointer>
#include <QTest>
#include <QTimer>

namespace bazarnova::test {

namespace {

void poll(std::function<void(QWidget *)> action, QPointer<QWidget> before, int triesLeft)
{
    // A new modal window: not the one that was up when the action was arranged.
    QWidget *modal = QApplication::activeModalWidget();
    if (modal == before.data())
        modal = nullptr;
    if ((modal && modal->isVisible()) || triesLeft == 0) {
        if (modal) {
            QApplication::setActiveWindow(modal);
            QTest::qWaitForWindowActive(modal);
        }
        action(modal);
        return;
    }
    QTimer::singleShot(10, [action = std::move(action), before, triesLeft] { poll(action, before, triesLeft - 1); });
}

} // namespace

void whenModalShown(std::function<void(QWidget *modal)> action)
{
    // Noted now rather than in the timer, as the awaited window may be up by then.
    QPointer<QWidget> before = QApplication::activeModalWidget();
    // 500 retries at 10 ms give about five seconds.
    QTimer::singleShot(0, [action = std::move(action), before] { poll(action, before, 500); });
}

} // namespace bazarnova::test
