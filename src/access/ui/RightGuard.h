// The screens' check of a right, with a supervisor's name and password allowing one action on the spot.
#pragma once

#include "books/InvoiceKind.h"
#include "kernel/AppContext.h"
#include "values/Rights.h"

#include <QDialog>

class QLineEdit;

namespace bazarnova {

// Whether an action may go ahead. While it lives, an action a supervisor allowed is
// recorded in the trail as the supervisor's; keep it until the action is stored.
class Allowance {
public:
    Allowance() = default;
    Allowance(Session &session, bool allowed, const QString &supervisor);
    Allowance(Allowance &&other) noexcept;
    Allowance &operator=(Allowance &&) = delete;
    ~Allowance();

    explicit operator bool() const { return m_allowed; }

private:
    Session *m_session = nullptr;
    bool m_allowed = false;
};

// The logged-in user's right, or else (when the user asks for it) a supervisor who has it
// types name and password; a refusal says which right is missing.
Allowance allow(AppContext &context, Right right, QWidget *parent);
// All of them: one supervisor who has every one the user lacks allows them together.
Allowance allowAll(AppContext &context, const QList<Right> &rights, QWidget *parent);
bool hasRight(const AppContext &context, Right right);
// A purchase and its return are priced at what the goods cost the shop: their registers,
// lists and lines need the right to see costs; sales and their returns need none.
Allowance allowPricesOf(AppContext &context, InvoiceKind kind, QWidget *parent);

// The supervisor's name and password, asked on the spot.
class SupervisorDialog : public QDialog {
    Q_OBJECT
public:
    explicit SupervisorDialog(QWidget *parent = nullptr);
    QString userName() const;
    QString password() const;

private:
    QLineEdit *m_userName;
    QLineEdit *m_password;
};

} // namespace bazarnova
