#pragma once

#include <QListWidget>

namespace bazarnova {

// A short list of fixed choices on a filter screen: the arrow keys move, Enter (or a
// double-click) chooses, Esc cancels, and typed keys choose nothing. As high as its rows.
class ChoiceList : public QListWidget {
    Q_OBJECT
public:
    ChoiceList(const QString &objectName, const QStringList &choices, QWidget *parent = nullptr);

signals:
    void chosen();
    void cancelled();

protected:
    void keyPressEvent(QKeyEvent *event) override;
};

} // namespace bazarnova
