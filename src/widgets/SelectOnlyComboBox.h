#pragma once

#include <QComboBox>

namespace bazarnova {

// A drop-down list the user can only choose from: typed characters are dropped
// (Enter is left to the screen's focus chain); the arrow keys and the pop-up still choose.
class SelectOnlyComboBox : public QComboBox {
    Q_OBJECT
public:
    explicit SelectOnlyComboBox(QWidget *parent = nullptr);

protected:
    void keyPressEvent(QKeyEvent *event) override;
};

} // namespace bazarnova
