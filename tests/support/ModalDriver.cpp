#include "support/ModalDriver.h"

#include <QApplication>
#include <QTest>
#include <QTimer>

namespace bazarnova::test {

namespace {

void poll(std::function<void(QWidget *)> action, int triesLeft)
{
    QWidget *modal = QApplication::activeModalWidget();
    if ((modal && modal->isVisible()) || triesLeft == 0) {
        if (modal) {
            QApplication::setActiveWindow(modal);
            QTest::qWaitForWindowActive(modal);
        }
        action(modal);
        return;
    }
    QTimer::singleShot(10, [action = std::move(action), triesLeft] { poll(action, triesLeft - 1); });
}

} // namespace

void whenModalShown(std::function<void(QWidget *modal)> action)
{
    QTimer::singleShot(0, [action = std::move(action)] { poll(action, 500); });
}

} // namespace bazarnova::test
