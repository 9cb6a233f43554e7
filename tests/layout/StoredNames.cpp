// Prints the name of every stored table and column, one a line, for the house check of
// where stored names may appear.
#include "data/Schema.h"

#include <QSet>
#include <QTextStream>

int main()
{
    using namespace bazarnova;
    QSet<QString> names;
    for (const QList<TableDefinition> *tables : {&Schema::tables(), &Schema::ownTables()})
        for (const TableDefinition &table : *tables) {
            names.insert(table.name);
            for (const Column &column : table.columns)
                names.insert(column.name);
        }
    QTextStream out(stdout);
    for (const QString &name : std::as_const(names))
        out << name << '\n';
    return 0;
}
