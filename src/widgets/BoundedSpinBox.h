// A number spinner that refuses a typed number beyond its limits instead of cutting it.
#pragma once

#include <QSpinBox>

namespace bazarnova {

// Qt's spinner drops the keystroke that would take the number past its largest value, so
// 200 typed into a box of 1 to 98 silently stays 20. This one keeps what is typed and
// takes it on Enter or when the box is left: a number outside the limits is refused
// (refused() gives it) and the box goes back to its value. Set by the program, a value
// is still brought to the nearer limit.
class BoundedSpinBox : public QSpinBox {
    Q_OBJECT
public:
    explicit BoundedSpinBox(QWidget *parent = nullptr);

    // Takes what was typed: true when it is within the limits (or nothing was typed);
    // else refuses it and returns false. Enter does this before an entry screen moves on.
    bool takeTyped();

    QValidator::State validate(QString &input, int &pos) const override;

signals:
    void refused(const QString &typed);

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;

private:
    // The typed text when it is a number outside the limits, else nothing.
    std::optional<QString> beyondLimits() const;
};

} // namespace bazarnova
