// The journal attached to each connection.
#include "data/Journal.h"

#include <QHash>
#include <QStringList>

namespace bazarnova {

namespace {

// One program thread, as its connections have: a name's journal is set and read there.
QHash<QString, Journal *> &journals()
{
    static QHash<QString, Journal *> attached;
    return attached;
}

} // namespace

QString journalText(std::initializer_list<QString> fields)
{
    QStringList kept;
    for (const QString &field : fields)
        if (!field.isEmpty())
            kept << field;
    return kept.join(QStringLiteral(" · "));
}

void attachJournal(const QString &connectionName, Journal *journal)
{
    if (journal)
        journals().insert(connectionName, journal);
    else
        journals().remove(connectionName);
}

Journal *journalOf(const QSqlDatabase &db)
{
    return journals().value(db.connectionName(), nullptr);
}

} // namespace bazarnova
