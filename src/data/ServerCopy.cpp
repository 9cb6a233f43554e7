// A table's rows carried between a year file and a server through the server's COPY.
#include "data/ServerCopy.h"

#include "data/ProgramLog.h"
#include "data/Schema.h"

#include <QByteArray>
#include <QLocale>
#include <QSqlDriver>
#include <QVariant>

#include <libpq-fe.h>
#include <sqlite3.h>

namespace bazarnova::ServerCopy {

namespace {

// The rows go to the server in pieces of about this size: few calls, little memory.
constexpr qsizetype kPiece = 1 << 20;

// Reads the native connection pointer out of the Qt driver's variant, which names its type by a
// string; a handle can go by the typedef or by the struct behind it, so two spellings are
// accepted. Any other driver gives null, and that is how serves() tells the engines apart.
template <typename Handle>
Handle *handleOf(const QSqlDatabase &db, const char *type, const char *alias)
{
    const QSqlDriver *driver = db.driver();
    const QVariant handle = driver ? driver->handle() : QVariant();
    if (!handle.isValid() || (qstrcmp(handle.typeName(), type) != 0 && qstrcmp(handle.typeName(), alias) != 0))
        return nullptr;
    // The variant stores the pointer itself, so its data is a pointer to that pointer. The
    // connection stays the driver's and is not to be closed through it.
    return *static_cast<Handle *const *>(handle.constData());
}

PGconn *serverOf(const QSqlDatabase &db)
{
    return handleOf<PGconn>(db, "PGconn*", "pg_conn*");
}

sqlite3 *fileOf(const QSqlDatabase &db)
{
    return handleOf<sqlite3>(db, "sqlite3*", "sqlite3*");
}

// The same list goes into the SELECT or INSERT on the file and into the COPY on the server, so
// fields match by position alone.
QByteArray columnList(const QStringList &columns)
{
    QStringList quoted;
    for (const QString &column : columns)
        quoted << Schema::quoted(column);
    return quoted.join(QLatin1Char(',')).toUtf8();
}

// Gives false in every case, so a caller can log and return in one statement.
bool serverFailed(PGconn *server, const char *what)
{
    qCWarning(sqlLog).noquote() << what << QString::fromUtf8(PQerrorMessage(server)).trimmed();
    return false;
}

// Every result of the statement read, true when the last says it ran.
bool finished(PGconn *server, const char *what)
{
    // One failed result makes the answer false even if a later one succeeds. The loop runs until
    // libpq returns null, because the connection takes no new command before that.
    bool ran = true;
    while (PGresult *result = PQgetResult(server)) {
        if (PQresultStatus(result) != PGRES_COMMAND_OK) {
            qCWarning(sqlLog).noquote() << what << QString::fromUtf8(PQresultErrorMessage(result)).trimmed();
            ran = false;
        }
        PQclear(result);
    }
    return ran;
}

// On success the connection is left in copy mode and takes no ordinary statement until the copy is
// ended. Clearing the result frees only the result, not that mode.
bool startCopy(PGconn *server, const QByteArray &statement, ExecStatusType expected)
{
    PGresult *result = PQexec(server, statement.constData());
    const bool started = PQresultStatus(result) == expected;
    if (!started)
        qCWarning(sqlLog).noquote() << "copy not started:" << QString::fromUtf8(PQresultErrorMessage(result)).trimmed();
    PQclear(result);
    return started;
}

// A text as a field of COPY's text form: its backslash, tab and line ends escaped.
void appendEscaped(QByteArray &out, const char *text, int size)
{
    for (int i = 0; i < size; ++i) {
        const char c = text[i];
        switch (c) {
        case '\\':
            out.append("\\\\", 2);
            break;
        case '\t':
            out.append("\\t", 2);
            break;
        case '\n':
            out.append("\\n", 2);
            break;
        case '\r':
            out.append("\\r", 2);
            break;
        default:
            out.append(c);
        }
    }
}

// An empty text counts as blank. The test goes byte by byte, and the lead byte of a multi-byte
// UTF-8 character is no space, so such a character makes the text not blank.
bool isBlank(const unsigned char *text, int size)
{
    for (int i = 0; i < size; ++i)
        if (!QChar::isSpace(text[i]))
            return false;
    return true;
}

// The form follows the type SQLite stored for this very value, which can differ from row to row in
// one column; kind decides only for texts.
void appendField(QByteArray &out, sqlite3_stmt *row, int column, Kind kind)
{
    switch (sqlite3_column_type(row, column)) {
    case SQLITE_NULL:
        out.append("\\N", 2);
        return;
    case SQLITE_INTEGER:
        out.append(QByteArray::number(sqlite3_column_int64(row, column)));
        return;
    case SQLITE_FLOAT:
        // The shortest text that reads back as the same number.
        out.append(QByteArray::number(sqlite3_column_double(row, column), 'g', QLocale::FloatingPointShortest));
        return;
    case SQLITE_BLOB: {
        const QByteArray bytes(static_cast<const char *>(sqlite3_column_blob(row, column)),
                               sqlite3_column_bytes(row, column));
        // Writes two backslashes and an x: COPY undoes one escape, and the server then reads \x as
        // the start of hexadecimal bytes. The bytes 41 42 travel as \\x4142.
        out.append("\\\\x", 3).append(bytes.toHex());
        return;
    }
    default: {
        // The text is asked for before its size, since fetching it may convert the value and the
        // size must be that of the converted form.
        const unsigned char *text = sqlite3_column_text(row, column);
        const int size = sqlite3_column_bytes(row, column);
        if (kind == Kind::Number && isBlank(text, size))
            out.append("\\N", 2);
        else if (kind == Kind::Bytes)
            out.append("\\\\x", 3).append(QByteArray(reinterpret_cast<const char *>(text), size).toHex());
        else
            appendEscaped(out, reinterpret_cast<const char *>(text), size);
    }
    }
}

// One field of a row COPY wrote, its escapes undone; false for no value (\N).
bool readField(const char *&at, const char *end, QByteArray &field)
{
    // On return `at` stands on the tab or line end after the field, or at the row's end; stepping
    // over the tab is left to the caller.
    field.clear();
    // A text that really reads \N arrives with its backslash doubled, so it does not match here
    // and is kept as text.
    if (end - at >= 2 && at[0] == '\\' && at[1] == 'N' && (end - at == 2 || at[2] == '\t' || at[2] == '\n')) {
        at += 2;
        return false;
    }
    // A bare tab or line end can only be a separator, because those inside a value arrive escaped.
    for (; at < end && *at != '\t' && *at != '\n'; ++at) {
        if (*at != '\\' || at + 1 == end) {
            field.append(*at);
            continue;
        }
        switch (*++at) {
        case 'b':
            field.append('\b');
            break;
        case 'f':
            field.append('\f');
            break;
        case 'n':
            field.append('\n');
            break;
        case 'r':
            field.append('\r');
            break;
        case 't':
            field.append('\t');
            break;
        case 'v':
            field.append('\v');
            break;
        default:
            field.append(*at);
        }
    }
    return true;
}

// The server's bytes as it wrote them: hexadecimal (\\x...), or its older escaped form,
// which Qt's driver asks for on its connections (\\ and \\ooo, other bytes as they are).
QByteArray bytesOf(const QByteArray &field)
{
    // readField() has already undone COPY's own escapes, so one backslash is left before the x.
    if (field.startsWith("\\x"))
        return QByteArray::fromHex(field.mid(2));
    QByteArray bytes;
    bytes.reserve(field.size());
    for (qsizetype i = 0; i < field.size(); ++i) {
        // Three octal digits make one byte: \377 gives 3*64 + 7*8 + 7 = 255. A first digit above 3
        // would not fit in a byte.
        if (field[i] == '\\' && i + 3 < field.size() && field[i + 1] >= '0' && field[i + 1] <= '3') {
            bytes.append(char(((field[i + 1] - '0') << 6) | ((field[i + 2] - '0') << 3) | (field[i + 3] - '0')));
            i += 3;
        } else if (field[i] == '\\' && i + 1 < field.size() && field[i + 1] == '\\') {
            bytes.append('\\');
            ++i;
        } else {
            bytes.append(field[i]);
        }
    }
    return bytes;
}

// SQLite takes its own copy, as the array passed in may be a temporary gone before the statement
// is stepped.
void bindBytes(sqlite3_stmt *statement, int parameter, const QByteArray &bytes)
{
    sqlite3_bind_blob(statement, parameter, bytes.constData(), int(bytes.size()), SQLITE_TRANSIENT);
}

// Owns one prepared statement for the length of a copy. get() is null when preparing failed, and
// finalizing null does nothing; copying is forbidden because two owners would finalize the same
// statement twice.
class FileStatement {
public:
    FileStatement(sqlite3 *file, const QByteArray &sql)
    {
        if (sqlite3_prepare_v2(file, sql.constData(), int(sql.size()), &m_statement, nullptr) != SQLITE_OK)
            qCWarning(sqlLog).noquote() << "copy statement not prepared:" << sqlite3_errmsg(file);
    }
    ~FileStatement() { sqlite3_finalize(m_statement); }
    FileStatement(const FileStatement &) = delete;
    FileStatement &operator=(const FileStatement &) = delete;
    sqlite3_stmt *get() const { return m_statement; }

private:
    sqlite3_stmt *m_statement = nullptr;
};

} // namespace

// Exactly one side must be a file and the other a server; two files or two servers give false.
bool serves(const QSqlDatabase &source, const QSqlDatabase &target)
{
    return (fileOf(source) && serverOf(target)) || (serverOf(source) && fileOf(target));
}

// Expects a pair for which serves() is true, and one kind for each column in the same order.
bool fileToServer(const QSqlDatabase &file, const QSqlDatabase &server, const QString &table,
                  const QStringList &columns, const QList<Kind> &kinds, const RowDone &rowDone)
{
    sqlite3 *from = fileOf(file);
    PGconn *to = serverOf(server);
    const QByteArray names = columnList(columns);
    const QByteArray quotedTable = Schema::quoted(table).toUtf8();
    FileStatement read(from, "SELECT " + names + " FROM " + quotedTable);
    // The file's statement is checked first, so a table that cannot be read never puts the server
    // into copy mode.
    if (!read.get() || !startCopy(to, "COPY " + quotedTable + " (" + names + ") FROM STDIN", PGRES_COPY_IN))
        return false;
    QByteArray piece;
    piece.reserve(kPiece + 64 * 1024);
    const auto send = [&] {
        const bool sent = piece.isEmpty() || PQputCopyData(to, piece.constData(), int(piece.size())) == 1;
        piece.clear();
        return sent;
    };
    bool copied = true;
    int stepped = SQLITE_ROW;
    // When a send fails or rowDone stops the copy, the loop ends without another step and
    // `stepped` stays SQLITE_ROW; the check after the loop needs `copied` too, so that this is not
    // logged as a read error.
    while (copied && (stepped = sqlite3_step(read.get())) == SQLITE_ROW) {
        for (int c = 0; c < columns.size(); ++c) {
            if (c > 0)
                piece.append('\t');
            appendField(piece, read.get(), c, kinds[c]);
        }
        piece.append('\n');
        copied = (piece.size() < kPiece || send()) && (!rowDone || rowDone());
    }
    if (stepped != SQLITE_DONE && copied) {
        qCWarning(sqlLog).noquote() << "rows not read:" << sqlite3_errmsg(from);
        copied = false;
    }
    // Sends the last piece, which is usually below the size that triggers a send.
    copied = copied && send();
    // Ending the copy with a reason makes the server refuse what came so far.
    if (PQputCopyEnd(to, copied ? nullptr : "the year file was not read whole") != 1)
        return serverFailed(to, "rows not copied:");
    // The results are read even when the copy was broken off, to bring the connection out of the
    // copy; hence finished() stands before `copied`.
    return finished(to, "rows not copied:") && copied;
}

// Opens no transaction of its own: rows inserted before a failure stay in the file unless the
// caller rolls them back.
bool serverToFile(const QSqlDatabase &server, const QSqlDatabase &file, const QString &table,
                  const QStringList &columns, const QList<Kind> &kinds, const RowDone &rowDone)
{
    PGconn *from = serverOf(server);
    sqlite3 *to = fileOf(file);
    const QByteArray names = columnList(columns);
    const QByteArray quotedTable = Schema::quoted(table).toUtf8();
    // One mark for each column, with the last comma cut off: three columns give ?,?,?. The list of
    // columns must not be empty.
    const QByteArray marks = QByteArray("?,").repeated(columns.size()).chopped(1);
    FileStatement insert(to, "INSERT INTO " + quotedTable + " (" + names + ") VALUES (" + marks + ")");
    if (!insert.get() || !startCopy(from, "COPY " + quotedTable + " (" + names + ") TO STDOUT", PGRES_COPY_OUT))
        return false;
    bool copied = true;
    QByteArray field;
    char *row = nullptr;
    int size = 0;
    // Waits for one whole row at a time, its line end included. Zero or less ends the loop: -1
    // when the copy is over, -2 when it failed.
    while ((size = PQgetCopyData(from, &row, 0)) > 0) {
        // Once a row failed the rest are read only to end the copy.
        if (copied) {
            const char *at = row;
            const char *end = row + size;
            for (int c = 0; c < columns.size(); ++c) {
                // Only one tab is skipped before each later field, so empty fields survive: 1,
                // tab, tab, 3 reads as 1, an empty text and 3.
                if (c > 0 && at < end && *at == '\t')
                    ++at;
                if (!readField(at, end, field))
                    sqlite3_bind_null(insert.get(), c + 1);
                else if (kinds[c] == Kind::Bytes)
                    bindBytes(insert.get(), c + 1, bytesOf(field));
                else
                    // As text: the column's own type in the file (its affinity) makes a number of it.
                    sqlite3_bind_text(insert.get(), c + 1, field.constData(), int(field.size()), SQLITE_TRANSIENT);
            }
            copied = sqlite3_step(insert.get()) == SQLITE_DONE;
            if (!copied)
                qCWarning(sqlLog).noquote() << "rows not copied:" << sqlite3_errmsg(to);
            // The statement must be reset before the next row can be bound to it. Old values do
            // not linger, since every parameter is bound anew for each row.
            sqlite3_reset(insert.get());
            copied = copied && (!rowDone || rowDone());
        }
        // libpq allocates each row, so it is freed here whether or not it was inserted.
        PQfreemem(row);
    }
    if (size == -2)
        return serverFailed(from, "rows not read:");
    return finished(from, "rows not read:") && copied;
}

} // namespace bazarnova::ServerCopy
