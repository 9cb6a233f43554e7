// Prints the name of every stored table and column (with --tables, of every table), one a
// line, for the house check of where stored names may appear.
#include "data/Schema.h"

#include <QSet>
#include <QTextStream>

int main(int argc, char *argv[])
{
    using namespace bazarnova;
    const bool tablesOnly = argc > 1 && QLatin1String(argv[1]) == QLatin1String("--tables");
    QSet<QString> names;
    for (const QList<TableDefinition> *tables : {&Schema::tables(), &Schema::ownTables()})
        for (const TableDefinition &table : *tables) {
            names.insert(table.name);
            if (!tablesOnly)
                for (const Column &column : table.columns)
                    names.insert(column.name);
        }
    QTextStream out(stdout);
    for (const QString &name : std::as_const(names))
        out << name << '\n';
    return 0;
}
