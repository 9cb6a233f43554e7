#pragma once

#include <QHash>
#include <QList>
#include <QObject>
#include <QPointer>

#include <functional>

class QWidget;

namespace bazarnova {

// The keyboard order of an entry screen: Enter moves on to the next field, Enter in the
// last field runs the screen's save action, the Ctrl key moves back to the previous
// field, and Esc cancels where the screen asks for it. Fields that are hidden or
// disabled are passed over.
class FocusChain : public QObject {
    Q_OBJECT
public:
    explicit FocusChain(QObject *parent = nullptr);

    void setOrder(const QList<QWidget *> &fields);
    // Run when Enter is pressed in the last field.
    void setOnLastEnter(std::function<void()> action) { m_onLastEnter = std::move(action); }
    // Run on Esc in any field of the chain; without it Esc goes its usual way.
    void setOnEscape(std::function<void()> action) { m_onEscape = std::move(action); }
    // Enter in this field runs the handler instead of moving on; it returns false to
    // let the chain move on after all (for example after a check that passed).
    void setEnterHandler(QWidget *field, std::function<bool()> handler);
    // Where Enter and Ctrl go from a field when the screen says so rather than the order.
    void setNext(QWidget *from, QWidget *to) { m_next.insert(from, to); }
    void setPrevious(QWidget *from, QWidget *to) { m_previous.insert(from, to); }

    void moveNext(QWidget *from);
    void movePrevious(QWidget *from);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QWidget *step(QWidget *from, int direction) const;
    static bool canTakeFocus(const QWidget *field);
    static void focus(QWidget *field);

    QList<QPointer<QWidget>> m_fields;
    QHash<QWidget *, std::function<bool()>> m_enterHandlers;
    QHash<QWidget *, QWidget *> m_next;
    QHash<QWidget *, QWidget *> m_previous;
    std::function<void()> m_onLastEnter;
    std::function<void()> m_onEscape;
    // The field where the Ctrl key went down with no other key yet: released there, it
    // moves back; Ctrl+Insert, Ctrl+Enter and the like leave the focus where it is.
    QPointer<QWidget> m_ctrlAloneIn;
};

} // namespace bazarnova
