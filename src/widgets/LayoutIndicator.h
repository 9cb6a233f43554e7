#pragma once

#include "widgets/KeyboardLayout.h"

#include <QObject>
#include <QPointer>

class QLabel;
class QWidget;

namespace bazarnova {

// Shows the keyboard layout a text box types in while it has the focus (the current
// one, Latin in a password box): a small badge, "فا" or "EN", inside the box at the end
// where its text does not start (the cell under the cursor, in a grid). Every line edit,
// a spin or date box's own included, keeps room for it there from the start, so that its
// text never runs under the badge and nothing moves when it shows.
class LayoutIndicator : public QObject {
    Q_OBJECT
public:
    explicit LayoutIndicator(KeyboardLayout &layout);

    static QString textOf(InputLanguage language);
    // The width a box of this font keeps free for the badge.
    static int roomFor(const QWidget *box);
    // The badge shown in this window, or none.
    static QLabel *shownIn(const QWidget *window);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void follow(QWidget *now);
    void leave();
    void showOn(QWidget *box);
    void place();
    QLabel *badgeFor(QWidget *window);

    KeyboardLayout &m_layout;
    QPointer<QWidget> m_box;
    QPointer<QLabel> m_badge;
};

} // namespace bazarnova
