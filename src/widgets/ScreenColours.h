#pragma once

#include <QColor>
#include <QObject>

class QWidget;

namespace bazarnova {

inline const QColor kScreenColour(255, 255, 196); // pale yellow behind every entry screen
inline const QColor kFocusColour(0, 255, 128);    // the box that has the focus
inline const QColor kFieldColour(Qt::white);      // every other box

// Paints an entry box or list in the focus colour while it has the focus and white
// again when it loses it; a button or choice with the focus shows the style's focus
// frame. Installed once on the application, it serves every screen.
class FocusHighlighter : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;
    static bool isEntryField(const QWidget *widget);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
};

} // namespace bazarnova
