#include "data/YearFileCheck.h"

#include "data/Schema.h"

#include <QSet>
#include <QSqlDriver>
#include <QVariant>

#include <sqlite3.h>

#include <atomic>
#include <cmath>
#include <cstring>
#include <deque>
#include <functional>
#include <future>
#include <memory>
#include <string>
#include <vector>

namespace bazarnova::YearFileCheck {

namespace {

class Statement {
public:
    Statement(sqlite3 *db, const QByteArray &sql)
    {
        if (sqlite3_prepare_v2(db, sql.constData(), int(sql.size()), &m_statement, nullptr) != SQLITE_OK) {
            sqlite3_finalize(m_statement);
            m_statement = nullptr;
        }
    }
    ~Statement() { sqlite3_finalize(m_statement); }
    Statement(const Statement &) = delete;
    Statement &operator=(const Statement &) = delete;

    bool prepared() const { return m_statement != nullptr; }
    bool next()
    {
        m_result = m_statement ? sqlite3_step(m_statement) : SQLITE_ERROR;
        return m_result == SQLITE_ROW;
    }
    // The rows ran out without an error.
    bool finished() const { return m_result == SQLITE_DONE; }
    QByteArray text(int column) const
    {
        const auto *bytes = reinterpret_cast<const char *>(sqlite3_column_text(m_statement, column));
        return QByteArray(bytes, sqlite3_column_bytes(m_statement, column));
    }
    int integer(int column) const { return sqlite3_column_int(m_statement, column); }
    sqlite3_stmt *handle() const { return m_statement; }

private:
    sqlite3_stmt *m_statement = nullptr;
    int m_result = SQLITE_OK;
};

QByteArray quoted(QByteArray name)
{
    return '"' + name.replace('"', "\"\"") + '"';
}

// A pragma that answers one row "ok" when nothing is wrong.
bool answersOk(sqlite3 *db, const QByteArray &pragma)
{
    Statement check(db, pragma);
    return check.next() && check.text(0) == "ok" && !check.next() && check.finished();
}

struct PlainIndex {
    QByteArray name;
    QList<QByteArray> keyColumns; // quoted, in the index's order
    QByteArray where;             // a partial index's condition, else empty
    bool unique = false;
};

struct TablePlan {
    QByteArray name;
    QList<PlainIndex> indexes;
    bool needsSqliteCheck = false; // an index or the table itself is not plainly readable
};

// The condition of a partial index of plain columns: what follows the column list.
bool partialCondition(sqlite3 *db, const QByteArray &index, QByteArray *where)
{
    Statement sql(db, "SELECT sql FROM sqlite_schema WHERE type = 'index' AND name = ?1");
    sqlite3_bind_text(sql.handle(), 1, index.constData(), int(index.size()), SQLITE_TRANSIENT);
    if (!sql.next())
        return false;
    const QByteArray text = sql.text(0);
    const qsizetype open = text.indexOf('(');
    const qsizetype close = text.indexOf(')', open);
    if (open < 0 || close < 0)
        return false;
    const QByteArray rest = text.mid(close + 1).trimmed();
    if (!rest.toUpper().startsWith("WHERE "))
        return false;
    *where = rest.mid(6).trimmed();
    return !where->isEmpty();
}

QByteArray indexScan(const QByteArray &table, const PlainIndex &index)
{
    return "SELECT " + index.keyColumns.join(", ") + ", rowid FROM " + quoted(table) + " INDEXED BY "
           + quoted(index.name) + (index.where.isEmpty() ? QByteArray() : " WHERE " + index.where);
}

// Only a scan of the index alone, with no sorting, shows the index's own entries in
// their own order (a partial index's condition may name columns it does not hold).
bool readsAlone(sqlite3 *db, const QByteArray &table, const PlainIndex &index)
{
    Statement plan(db, "EXPLAIN QUERY PLAN " + indexScan(table, index));
    bool coveringScan = false;
    while (plan.next()) {
        const QByteArray detail = plan.text(3);
        if (detail.contains("TEMP B-TREE"))
            return false;
        coveringScan = coveringScan || detail.contains("COVERING INDEX " + index.name);
    }
    return plan.finished() && coveringScan;
}

// Reads an index's description; false when it is not a plain ascending index of
// columns with the binary collation over a rowid table.
bool plainIndex(sqlite3 *db, const QByteArray &table, const QByteArray &name, bool unique, bool partial,
                bool entriesCountable, PlainIndex *index)
{
    index->name = name;
    index->unique = unique;
    Statement columns(db, "PRAGMA index_xinfo(" + quoted(name) + ")");
    int rowidColumns = 0;
    while (columns.next()) {
        const int column = columns.integer(1);
        const bool key = columns.integer(5) != 0;
        if (!key) {
            rowidColumns += column == -1 ? 1 : 100;
            continue;
        }
        if (column < 0 || columns.integer(3) != 0 || columns.text(4) != "BINARY")
            return false;
        index->keyColumns << quoted(columns.text(2));
    }
    if (!columns.finished() || rowidColumns != 1 || index->keyColumns.isEmpty())
        return false;
    // A scan of a partial index filters its entries by the condition too, so their
    // number is also counted from the pages.
    if (partial && !(entriesCountable && partialCondition(db, name, &index->where)))
        return false;
    return readsAlone(db, table, *index);
}

bool planTables(sqlite3 *db, std::vector<TablePlan> *plans)
{
    if (!answersOk(db, "SELECT CASE WHEN encoding = 'UTF-8' THEN 'ok' END FROM pragma_encoding"))
        return false; // the byte order of texts below is UTF-8's
    const bool entriesCountable = Statement(db, "SELECT ncell FROM dbstat LIMIT 0").prepared();
    Statement tables(
        db, "SELECT name, sql FROM sqlite_schema WHERE type = 'table' AND name NOT LIKE 'sqlite\\_%' ESCAPE '\\'");
    while (tables.next()) {
        TablePlan plan;
        plan.name = tables.text(0);
        const QByteArray sql = tables.text(1).toUpper();
        plan.needsSqliteCheck = sql.contains("WITHOUT ROWID") || sql.startsWith("CREATE VIRTUAL");
        if (!plan.needsSqliteCheck) {
            Statement indexes(db, "PRAGMA index_list(" + quoted(plan.name) + ")");
            while (indexes.next()) {
                PlainIndex index;
                if (plainIndex(db, plan.name, indexes.text(1), indexes.integer(2) != 0, indexes.integer(4) != 0,
                               entriesCountable, &index))
                    plan.indexes << index;
                else
                    plan.needsSqliteCheck = true;
            }
            if (!indexes.finished())
                return false;
        }
        plans->push_back(plan);
    }
    return tables.finished();
}

quint64 mixed(quint64 x)
{
    x += 0x9e3779b97f4a7c15ULL;
    x = (x ^ (x >> 30)) * 0xbf58476d1ce4e5b9ULL;
    x = (x ^ (x >> 27)) * 0x94d049bb133111ebULL;
    return x ^ (x >> 31);
}

quint64 bytesHash(quint64 seed, const void *data, int size)
{
    const auto *bytes = static_cast<const unsigned char *>(data);
    quint64 hash = mixed(seed ^ quint64(size));
    int at = 0;
    for (; at + 8 <= size; at += 8) {
        quint64 word;
        std::memcpy(&word, bytes + at, 8);
        hash = mixed(hash ^ word);
    }
    quint64 tail = 0;
    std::memcpy(&tail, bytes + at, size_t(size - at));
    return mixed(hash ^ tail);
}

// One value of a row, kept to compare the next entry of an index with; its text keeps
// its buffer from row to row.
struct Value {
    int type = SQLITE_NULL;
    qint64 integer = 0;
    double real = 0;
    std::string bytes;

    void load(sqlite3_stmt *row, int column)
    {
        type = sqlite3_column_type(row, column);
        if (type == SQLITE_INTEGER) {
            integer = sqlite3_column_int64(row, column);
        } else if (type == SQLITE_FLOAT) {
            real = sqlite3_column_double(row, column);
            // A real that holds a whole number counts as that integer: SQLite may keep either form.
            if (real == std::floor(real) && std::fabs(real) < 9.2e18) {
                type = SQLITE_INTEGER;
                integer = qint64(real);
            }
        } else if (type == SQLITE_TEXT || type == SQLITE_BLOB) {
            const void *data = type == SQLITE_TEXT ? static_cast<const void *>(sqlite3_column_text(row, column))
                                                   : sqlite3_column_blob(row, column);
            bytes.assign(static_cast<const char *>(data), size_t(sqlite3_column_bytes(row, column)));
        }
    }
    quint64 hash() const
    {
        switch (type) {
        case SQLITE_INTEGER:
            return mixed(2 ^ mixed(quint64(integer)));
        case SQLITE_FLOAT: {
            quint64 bits;
            std::memcpy(&bits, &real, sizeof bits);
            return mixed(3 ^ mixed(bits));
        }
        case SQLITE_TEXT:
            return bytesHash(4, bytes.data(), int(bytes.size()));
        case SQLITE_BLOB:
            return bytesHash(5, bytes.data(), int(bytes.size()));
        default:
            return mixed(1);
        }
    }
    int order() const
    {
        switch (type) {
        case SQLITE_NULL:
            return 0;
        case SQLITE_INTEGER:
        case SQLITE_FLOAT:
            return 1;
        case SQLITE_TEXT:
            return 2;
        default:
            return 3;
        }
    }
    long double number() const { return type == SQLITE_INTEGER ? (long double)integer : (long double)real; }
};

// SQLite's order of values under the binary collation.
int compare(const Value &a, const Value &b)
{
    if (a.order() != b.order())
        return a.order() < b.order() ? -1 : 1;
    switch (a.order()) {
    case 0:
        return 0;
    case 1:
        if (a.type == SQLITE_INTEGER && b.type == SQLITE_INTEGER)
            return a.integer < b.integer ? -1 : a.integer > b.integer;
        return a.number() < b.number() ? -1 : a.number() > b.number();
    default:
        return a.bytes.compare(b.bytes) < 0 ? -1 : a.bytes.compare(b.bytes) > 0;
    }
}

// The entries of one index as a multiset: a sum of their hashes and their count.
struct Entries {
    quint64 sum = 0;
    qint64 count = 0;
    // values: the key's values, then the rowid
    void add(const Value *values, int keys)
    {
        quint64 hash = mixed(quint64(values[keys].integer));
        for (int k = 0; k < keys; ++k)
            hash = mixed(hash ^ values[k].hash());
        sum += hash;
        ++count;
    }
    bool operator==(const Entries &) const = default;
};

// The index read on its own, in its order: strictly rising entries, unique keys where
// the index is unique (entries with a NULL may repeat), and their multiset.
bool readIndex(sqlite3 *db, const QByteArray &table, const PlainIndex &index, Entries *entries)
{
    Statement rows(db, indexScan(table, index));
    const int keys = int(index.keyColumns.size());
    std::vector<Value> previous(size_t(keys) + 1);
    std::vector<Value> current(size_t(keys) + 1);
    bool first = true;
    while (rows.next()) {
        bool anyNull = false;
        for (int k = 0; k <= keys; ++k) {
            current[size_t(k)].load(rows.handle(), k);
            anyNull = anyNull || (k < keys && current[size_t(k)].type == SQLITE_NULL);
        }
        entries->add(current.data(), keys);
        if (!first) {
            int order = 0;
            for (int k = 0; k < keys && order == 0; ++k)
                order = compare(previous[size_t(k)], current[size_t(k)]);
            if (order > 0 || (order == 0 && index.unique && !anyNull))
                return false;
            if (order == 0 && compare(previous[size_t(keys)], current[size_t(keys)]) >= 0)
                return false;
        }
        first = false;
        std::swap(previous, current);
    }
    if (!rows.finished())
        return false;
    if (index.where.isEmpty())
        return true;
    // Every cell of an index's pages, inner ones too, is one entry.
    Statement cells(db, "SELECT ncell FROM dbstat WHERE name = ?1 AND aggregate = TRUE");
    sqlite3_bind_text(cells.handle(), 1, index.name.constData(), int(index.name.size()), SQLITE_TRANSIENT);
    return cells.next() && sqlite3_column_int64(cells.handle(), 0) == entries->count;
}

// The table read once, its rows as each of its indexes should hold them.
bool readTable(sqlite3 *db, const TablePlan &plan, std::vector<Entries> *expected)
{
    QByteArrayList columns{"rowid"};
    std::vector<int> firstKey;
    std::vector<int> condition; // the column telling whether a partial index holds the row
    for (const PlainIndex &index : plan.indexes) {
        firstKey.push_back(int(columns.size()));
        columns << index.keyColumns;
    }
    for (const PlainIndex &index : plan.indexes) {
        condition.push_back(index.where.isEmpty() ? -1 : int(columns.size()));
        if (!index.where.isEmpty())
            columns << "CASE WHEN (" + index.where + ") THEN 1 ELSE 0 END";
    }
    Statement rows(db, "SELECT " + columns.join(", ") + " FROM " + quoted(plan.name) + " NOT INDEXED");
    expected->assign(size_t(plan.indexes.size()), Entries{});
    std::vector<Value> entry;
    while (rows.next()) {
        const qint64 rowid = sqlite3_column_int64(rows.handle(), 0);
        for (size_t i = 0; i < expected->size(); ++i) {
            if (condition[i] >= 0 && sqlite3_column_int(rows.handle(), condition[i]) == 0)
                continue;
            const int keys = int(plan.indexes[qsizetype(i)].keyColumns.size());
            entry.resize(size_t(keys) + 1);
            for (int k = 0; k < keys; ++k)
                entry[size_t(k)].load(rows.handle(), firstKey[i] + k);
            entry[size_t(keys)].type = SQLITE_INTEGER;
            entry[size_t(keys)].integer = rowid;
            (*expected)[i].add(entry.data(), keys);
        }
    }
    return rows.finished();
}

bool structureSound(sqlite3 *db, const std::vector<TablePlan> &plans)
{
    if (!answersOk(db, "PRAGMA quick_check"))
        return false;
    for (const TablePlan &plan : plans) {
        if (plan.needsSqliteCheck && !answersOk(db, "PRAGMA integrity_check(" + quoted(plan.name) + ")"))
            return false;
    }
    return true;
}

// The check cut into pieces that any connection to the file may take, in any order:
// the quick check first (the largest), then each table and each index read on its own.
class CheckPieces {
public:
    explicit CheckPieces(std::vector<TablePlan> plans) : m_plans(std::move(plans))
    {
        m_pieces.push_back([this](sqlite3 *db) { return structureSound(db, m_plans); });
        for (const TablePlan &plan : m_plans) {
            if (plan.needsSqliteCheck || plan.indexes.isEmpty())
                continue;
            auto &expected = m_expected.emplace_back();
            m_pieces.push_back([&plan, &expected](sqlite3 *db) { return readTable(db, plan, &expected); });
            auto &held = m_held.emplace_back(size_t(plan.indexes.size()));
            for (qsizetype i = 0; i < plan.indexes.size(); ++i)
                m_pieces.push_back([&plan, &held, i](sqlite3 *db) {
                    return readIndex(db, plan.name, plan.indexes[i], &held[size_t(i)]);
                });
        }
    }

    // Takes pieces until none is left or one has failed.
    void work(sqlite3 *db)
    {
        for (size_t piece = m_next++; piece < m_pieces.size() && !m_failed; piece = m_next++) {
            if (!m_pieces[piece](db))
                m_failed = true;
        }
    }

    bool passed() const { return !m_failed && m_expected == m_held; }

private:
    std::vector<TablePlan> m_plans;
    // Stable places for the pieces' results: each table's rows, and each of its indexes.
    std::deque<std::vector<Entries>> m_expected;
    std::deque<std::vector<Entries>> m_held;
    std::vector<std::function<bool(sqlite3 *)>> m_pieces;
    std::atomic<size_t> m_next = 0;
    std::atomic<bool> m_failed = false;
};

sqlite3 *handleOf(const QSqlDatabase &db)
{
    const QVariant handle = db.driver() ? db.driver()->handle() : QVariant();
    if (!handle.isValid() || qstrcmp(handle.typeName(), "sqlite3*") != 0)
        return nullptr;
    return *static_cast<sqlite3 *const *>(handle.constData());
}

using Connection = std::unique_ptr<sqlite3, int (*)(sqlite3 *)>;

Connection openForReading(const QString &path)
{
    sqlite3 *db = nullptr;
    const int opened =
        sqlite3_open_v2(path.toUtf8().constData(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX, nullptr);
    Connection connection(db, sqlite3_close);
    if (opened != SQLITE_OK)
        connection.reset();
    return connection;
}

struct SchemaObject {
    QByteArray key; // its kind, its name and its table's (in lower case, as SQLite matches names), unique or not
    ForeignObject named;
};

// Every object of a file but SQLite's own (its sequence and statistics tables, the
// indexes it makes for a table's keys).
QList<SchemaObject> objectsOf(sqlite3 *db)
{
    Statement objects(db, "SELECT s.type, s.name, lower(s.name), lower(s.tbl_name), COALESCE((SELECT l.\"unique\" "
                          "FROM pragma_index_list(s.tbl_name) l WHERE l.name = s.name), 0) FROM sqlite_schema s");
    QList<SchemaObject> found;
    while (objects.next()) {
        const QByteArray type = objects.text(0);
        const QByteArray name = objects.text(2);
        if ((type == "table" && name.startsWith("sqlite_"))
            || (type == "index" && name.startsWith("sqlite_autoindex_")))
            continue;
        found.append({type + '\x1f' + name + '\x1f' + objects.text(3) + '\x1f' + objects.text(4),
                      {QString::fromUtf8(type), QString::fromUtf8(objects.text(1))}});
    }
    if (!objects.finished())
        found.append({QByteArray(), {}}); // an unreadable schema is nothing the program made
    return found;
}

// The objects of a year made afresh: every table of the schema, then its indexes.
const QSet<QByteArray> &objectsTheProgramMakes()
{
    static const QSet<QByteArray> made = [] {
        sqlite3 *db = nullptr;
        sqlite3_open(":memory:", &db);
        const Connection closing(db, sqlite3_close);
        QStringList statements;
        for (const TableDefinition &table : Schema::tables() + Schema::ownTables())
            statements << Schema::createTableSql(table);
        statements << Schema::indexStatements();
        for (const QString &statement : statements)
            sqlite3_exec(db, statement.toUtf8().constData(), nullptr, nullptr, nullptr);
        QSet<QByteArray> keys;
        for (const SchemaObject &object : objectsOf(db))
            keys.insert(object.key);
        return keys;
    }();
    return made;
}

} // namespace

std::optional<ForeignObject> foreignObject(const QSqlDatabase &db)
{
    sqlite3 *handle = handleOf(db);
    if (!handle)
        return ForeignObject{};
    const QSet<QByteArray> &made = objectsTheProgramMakes();
    for (const SchemaObject &object : objectsOf(handle))
        if (!made.contains(object.key))
            return object.named;
    return std::nullopt;
}

bool runNothingForeign(const QSqlDatabase &db)
{
    sqlite3 *handle = handleOf(db);
    int off = 1;
    return handle && sqlite3_db_config(handle, SQLITE_DBCONFIG_ENABLE_TRIGGER, 0, &off) == SQLITE_OK && off == 0
           && sqlite3_db_config(handle, SQLITE_DBCONFIG_ENABLE_VIEW, 0, &off) == SQLITE_OK && off == 0;
}

bool passes(const QSqlDatabase &db)
{
    sqlite3 *handle = handleOf(db);
    if (!handle)
        return false;
    std::vector<TablePlan> plans;
    if (!planTables(handle, &plans))
        return answersOk(handle, "PRAGMA integrity_check");
    CheckPieces pieces(std::move(plans));
    pieces.work(handle);
    return pieces.passed();
}

bool fileIsSound(const QString &path)
{
    Connection first = openForReading(path);
    Connection second = openForReading(path);
    if (!first || !second)
        return false;
    std::vector<TablePlan> plans;
    if (!planTables(first.get(), &plans))
        return answersOk(first.get(), "PRAGMA integrity_check");
    CheckPieces pieces(std::move(plans));
    std::future<void> helper = std::async(std::launch::async, [&] { pieces.work(second.get()); });
    pieces.work(first.get());
    helper.get();
    return pieces.passed();
}

} // namespace bazarnova::YearFileCheck
