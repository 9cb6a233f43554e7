#pragma once

#include <QDialog>
#include <QString>

#include <optional>

class QLabel;
class QLineEdit;

namespace bazarnova {

class FocusChain;

// Asked once on a new installation: the password of the first account.
class InitialPasswordDialog : public QDialog {
    Q_OBJECT
public:
    explicit InitialPasswordDialog(QWidget *parent = nullptr);

    static std::optional<QString> ask(QWidget *parent = nullptr);
    QString password() const;

private:
    void confirm();

    QLineEdit *m_password;
    QLineEdit *m_repeat;
    QLabel *m_problem;
    FocusChain *m_chain;
};

} // namespace bazarnova
