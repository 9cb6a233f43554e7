// The crash tests' shop and their checks of the files a crash left (kills and power cuts).
#pragma once

#include "data/YearDatabase.h"
#include "data/YearFiles.h"
#include "values/Quantity.h"

#include <QHash>
#include <QSqlDatabase>
#include <QString>
#include <QStringList>

namespace bazarnova::test {

inline constexpr int kCrashYear = 1405;

// A count from the environment (a long run's), or the fallback when it is unset or not above 0.
int countFromEnvironment(const char *name, int fallback);

QString integrityOf(const QSqlDatabase &db);

// The goods with their stock before any invoice.
QHash<QString, Quantity> openingStock(const QSqlDatabase &db);

// A year file made by the program's own code, with goods in stock and their prices.
QHash<QString, Quantity> makeShop(const YearFiles &files);

// Every invoice whole or absent, every goods' stock its opening stock moved by the counts
// of the stored lines, every remainder its total less what was paid on it (a bounced
// cheque pays nothing).
QStringList faultsOfInvoices(const QSqlDatabase &db, const QHash<QString, Quantity> &opening);

qint64 rowsOf(const QSqlDatabase &db, const QString &table);

// What the crash tests compare a year file by.
struct Content {
    qint64 goods = -1;
    qint64 invoices = -1;
    qint64 lines = -1;
    bool operator==(const Content &) const = default;
};

Content contentOf(const QSqlDatabase &db);

// A file opened as the program opens its year file: exclusively, its journal applied.
class Opened {
public:
    explicit Opened(const QString &path);
    bool ok() const { return m_ok; }
    QSqlDatabase db() const { return m_database.connection(); }

private:
    YearDatabase m_database;
    bool m_ok = false;
};

} // namespace bazarnova::test
