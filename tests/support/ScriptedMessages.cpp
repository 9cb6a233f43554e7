/*
 * Stands in for real message boxes by recording each text, trimmed, and answering questions from a
 * queue.
 */
#include "support/ScriptedMessages.h"

namespace bazarnova::test {

bool ScriptedMessages::askYesNo(const QString &text, Variant variant)
{
    m_shown.append({variant == Variant::Deletion ? Kind::Deletion : Kind::Question, text.trimmed()});
    // The hook runs after recording but before the answer is taken, so it can still queue the
    // answer to this very question.
    if (m_hook)
        m_hook(m_shown.last());
    if (m_answers.isEmpty()) {
        ++m_unanswered;
        return false;
    }
    return m_answers.dequeue();
}

void ScriptedMessages::showInfo(const QString &text)
{
    m_shown.append({Kind::Information, text.trimmed()});
    if (m_hook)
        m_hook(m_shown.last());
}

QStringList ScriptedMessages::texts() const
{
    QStringList all;
    for (const Shown &shown : m_shown)
        all << shown.text;
    return all;
}

void ScriptedMessages::clear()
{
    // The hook stays in place; only the records, answers and count are reset.
    m_shown.clear();
    m_answers.clear();
    m_unanswered = 0;
}

} // namespace bazarnova::test
