// The list of changes and deletions, laid out on landscape pages.
#include "audit/ChangesReport.h"

#include "audit/AuditTrail.h"
#include "printing/ListReport.h"

#include <algorithm>

namespace bazarnova {

namespace {

// The printed lines of a compact text: each of its lines, broken between its fields where
// it is longer than a column holds.
QStringList printedLines(const QString &text, int width)
{
    // Splits twice: first at the text's own line breaks, then at the separator between fields. A
    // break drops the separator at that point, so the next line begins with its field.
    QStringList lines;
    const QString separator = QStringLiteral(" · ");
    for (const QString &line : text.split(QLatin1Char('\n'))) {
        QString current;
        for (const QString &field : line.split(separator)) {
            // The separator counts towards the width. With a width of 50, a line of 30 characters
            // takes a field of 17 (30 + 3 + 17 = 50), while one of 18 makes 51 and starts a new
            // line. A field longer than the width is not cut: it stands on a line of its own.
            if (!current.isEmpty() && current.size() + separator.size() + field.size() > width) {
                lines << current;
                current.clear();
            }
            current += (current.isEmpty() ? QString() : separator) + field;
        }
        // Splitting an empty text still gives one empty line, so without this test an entry with
        // no earlier or later side would yield a blank line instead of none.
        if (!current.isEmpty())
            lines << current;
    }
    return lines;
}

constexpr int kCharactersOfAColumn = 50;

} // namespace

// The filter only supplies the period for the heading. The entries are printed in the order given
// and are not filtered again here.
QList<ReportPage> changesPages(const QList<AuditEntry> &entries, const QString &shopName, const AuditFilter &filter)
{
    const ReportTemplate list = listReport({{QStringLiteral("رديف"), QStringLiteral("Entry"), 10},
                                            {QStringLiteral("زمان"), QStringLiteral("Moment"), 34},
                                            {QStringLiteral("کاربر"), QStringLiteral("Person"), 18},
                                            {QStringLiteral("صندوق"), QStringLiteral("Computer"), 14},
                                            {QStringLiteral("تغيير"), QStringLiteral("Done"), 26},
                                            {QStringLiteral("موضوع"), QStringLiteral("Concerning"), 20},
                                            {QStringLiteral("پيش از تغيير"), QStringLiteral("Earlier"), 77},
                                            {QStringLiteral("پس از تغيير"), QStringLiteral("Later"), 77}},
                                           QSizeF(297, 210), ListTotals::None);
    ReportRows rows;
    // The values of both appends below go by position, so they must keep this order.
    rows.fields = {QStringLiteral("Entry"),    QStringLiteral("Moment"), QStringLiteral("Person"),
                   QStringLiteral("Computer"), QStringLiteral("Done"),   QStringLiteral("Concerning"),
                   QStringLiteral("Earlier"),  QStringLiteral("Later")};
    // An entry takes as many printed lines as its longer side needs; the others stay empty.
    for (const AuditEntry &entry : entries) {
        const QStringList before = printedLines(entry.before, kCharactersOfAColumn);
        const QStringList after = printedLines(entry.after, kCharactersOfAColumn);
        // The 1 keeps an entry whose two sides are both empty on the list. With 3 lines before and
        // 1 after, the entry takes 3 rows, the last two with an empty right side.
        const qsizetype count = std::max<qsizetype>({1, before.size(), after.size()});
        for (qsizetype line = 0; line < count; ++line) {
            const QString left = line < before.size() ? before[line] : QString();
            const QString right = line < after.size() ? after[line] : QString();
            // Number, time, user and the other short columns appear on the entry's first row only,
            // so the rows below read as its continuation.
            if (line == 0)
                rows.rows.append({entry.number, entry.at, entry.user, entry.till,
                                  AuditTexts::nameOf(Change(entry.change)), entry.subject, left, right});
            else
                rows.rows.append({QVariant(), QString(), QString(), QString(), QString(), QString(), left, right});
        }
    }
    ReportLayout layout(list, rows);
    layout.setText(QStringLiteral("Memo1"), shopName.trimmed());
    layout.setText(QStringLiteral("Memo3"), ChangesTexts::Title);
    layout.setText(QStringLiteral("Memo4"), ChangesTexts::FromDate + filter.from + ChangesTexts::ToDate + filter.to);
    return layout.pages();
}

} // namespace bazarnova
