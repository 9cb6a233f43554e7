#pragma once

#include "kernel/Messages.h"

#include <QDialog>

class QLabel;
class QPushButton;

namespace bazarnova {

// One of the program's own boxes: Persian, right to left, centred, modal, and closed
// only by its own buttons (the window's close command is refused).
class MessageBox : public QDialog {
    Q_OBJECT
public:
    enum class Kind { YesNo, Information };

    MessageBox(Kind kind, QWidget *parent = nullptr);

    // Shows the text (trimmed) with the variant's picture and waits; true for yes (or confirm).
    bool run(const QString &text, Messages::Variant variant = Messages::Variant::Question);

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    void reject() override;

private:
    void answer(bool yes);
    void fitText();

    Kind m_kind;
    QLabel *m_picture;
    QLabel *m_text;
    bool m_closePermitted = false;
    bool m_lastAnswerYes = false;
};

// The real Messages: the two boxes, made once and reused.
class MessageBoxes : public Messages {
public:
    MessageBoxes();
    bool askYesNo(const QString &text, Variant variant = Variant::Question) override;
    void showInfo(const QString &text) override;

    MessageBox &yesNoBox() { return m_yesNo; }
    MessageBox &informationBox() { return m_information; }

private:
    MessageBox m_yesNo;
    MessageBox m_information;
};

} // namespace bazarnova
