#pragma once

#include "kernel/Messages.h"

#include <QList>
#include <QQueue>
#include <QString>
#include <QStringList>

#include <functional>

namespace bazarnova::test {

// Messages for tests: records every box a screen shows and answers the yes/no
// questions from a queue (no when the queue is empty). A hook may act while a box
// "is up", for example to look at the screen behind it.
class ScriptedMessages : public Messages {
public:
    enum class Kind { Question, Deletion, Information };
    struct Shown {
        Kind kind;
        QString text;
    };

    bool askYesNo(const QString &text, Variant variant = Variant::Question) override;
    void showInfo(const QString &text) override;

    void answer(bool yes) { m_answers.enqueue(yes); }
    void answerYes() { answer(true); }
    void answerNo() { answer(false); }
    void forgetAnswers() { m_answers.clear(); }
    void onShow(std::function<void(const Shown &)> hook) { m_hook = std::move(hook); }

    const QList<Shown> &shown() const { return m_shown; }
    QStringList texts() const;
    QString lastText() const { return m_shown.isEmpty() ? QString() : m_shown.last().text; }
    int unansweredQuestions() const { return m_unanswered; }
    int pendingAnswers() const { return static_cast<int>(m_answers.size()); }
    void clear();

private:
    QList<Shown> m_shown;
    QQueue<bool> m_answers;
    int m_unanswered = 0;
    std::function<void(const Shown &)> m_hook;
};

} // namespace bazarnova::test
