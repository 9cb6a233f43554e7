// The "changes and deletions" screen: the audit trail filtered, shown before and after, printed and checked.
#pragma once

#include "books/AuditRows.h"
#include "kernel/AppContext.h"

#include <QDialog>

class QComboBox;
class QLineEdit;
class QTableWidget;

namespace bazarnova {

class JalaliDateEdit;

// The entries of the trail in a period, of one user, one kind of change or one invoice
// (a part of its subject); F9 prints them, F6 checks the whole chain.
class ChangesScreen : public QDialog {
    Q_OBJECT
public:
    explicit ChangesScreen(AppContext &context, QWidget *parent = nullptr);
    ~ChangesScreen() override;

    void list();
    void print();
    void checkChain();
    AuditFilter filter() const;

private:
    AppContext &m_context;
    JalaliDateEdit *m_from;
    JalaliDateEdit *m_to;
    QComboBox *m_user;
    QComboBox *m_change;
    QLineEdit *m_subject;
    QTableWidget *m_grid;
    QList<AuditEntry> m_entries;
};

} // namespace bazarnova
