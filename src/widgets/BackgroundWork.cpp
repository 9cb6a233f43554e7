/*
 * Runs the work on a thread of its own while a local event loop keeps the screen painting, then
 * hands back the work's Status.
 */
#include "widgets/BackgroundWork.h"

#include <QCoreApplication>
#include <QEvent>
#include <QEventLoop>
#include <QPointer>
#include <QProgressBar>
#include <QThread>

#include <memory>

namespace bazarnova {

Status runInBackground(const std::function<Status(const std::function<void(int)> &progress)> &work, QProgressBar *bar)
{
    QPointer<QProgressBar> target(bar);
    const auto progress = [target](int percent) {
        if (target)
            QMetaObject::invokeMethod(target, "setValue", Qt::QueuedConnection, Q_ARG(int, percent));
    };
    // A failure without a text stands until the work assigns its own result.
    auto result = std::make_shared<Status>(failed(QString()));
    std::unique_ptr<QThread> thread(QThread::create([work, progress, result] { *result = work(progress); }));
    QEventLoop loop;
    QObject::connect(thread.get(), &QThread::finished, &loop, &QEventLoop::quit);
    thread->start();
    // Clicks and keys wait until the loop ends, so none can start something else meanwhile.
    loop.exec(QEventLoop::ExcludeUserInputEvents);
    thread->wait();
    QCoreApplication::sendPostedEvents(target, QEvent::MetaCall); // the last percentage shows
    return *result;
}

} // namespace bazarnova
