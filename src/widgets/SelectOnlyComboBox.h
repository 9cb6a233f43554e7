#pragma once

#include <QComboBox>

namespace bazarnova {

// A drop-down list the user can only choose from: typed characters are dropped
// (Enter is left to the screen's focus chain, Esc to the screen); the arrow keys and
// the pop-up still choose.
class SelectOnlyComboBox : public QComboBox {
    Q_OBJECT
public:
    explicit SelectOnlyComboBox(QWidget *parent = nullptr);
    // A list named for tests, holding these entries.
    static SelectOnlyComboBox *withItems(const QString &objectName, const QStringList &entries, QWidget *parent);

protected:
    void keyPressEvent(QKeyEvent *event) override;
};

} // namespace bazarnova
