#pragma once

#include "widgets/ListGrid.h"
#include "widgets/NumericEdit.h"
#include "widgets/Screen.h"

#include <QHash>
#include <QWidget>

#include <functional>

class QGroupBox;
class QHBoxLayout;
class QLineEdit;

namespace bazarnova {

class JalaliDateEdit;

// A list with its search boxes above it, in captioned groups side by side: code boxes,
// name boxes that switch the keyboard to Persian, date boxes and date ranges. A box's search replaces the
// rows when the texts it searches with have changed since it last ran: typing, deleting
// and pasting ask again, a key that leaves the text as it was (an arrow, Shift, Enter)
// does not. The screen's commands are on the context menu of the list and of every box,
// and their keys work anywhere on the screen.
class SearchableList : public QWidget {
    Q_OBJECT
public:
    explicit SearchableList(const QList<ListColumn> &columns, QWidget *parent = nullptr);

    ListGrid *grid() const { return m_grid; }

    // A captioned group above the list, after (to the left of) those already there,
    // taking this share of the row's width.
    QGroupBox *addGroup(const QString &caption, int stretch = 1);
    // The same in a second row under the first, for a screen whose groups are too many for one.
    QGroupBox *addGroupBelow(const QString &caption, int stretch = 1);
    // Boxes of a group, each after its label.
    NumericEdit *addCodeBox(QGroupBox *group, const QString &label, const QString &objectName,
                            NumericEdit::Kind kind = NumericEdit::Kind::WholeNumber);
    QLineEdit *addNameBox(QGroupBox *group, const QString &label, const QString &objectName);
    JalaliDateEdit *addDateBox(QGroupBox *group, const QString &label, const QString &objectName);
    // A group of two date boxes, "fromDate" and "toDate", both at today until the screen
    // moves them.
    struct DateRange {
        JalaliDateEdit *from;
        JalaliDateEdit *to;
        // Where a range starts each time its screen becomes active: the first day of
        // today's month. Quietly: the screen lists the range itself afterwards.
        void startOnFirstOfMonth(const QString &today) const;
    };
    DateRange addDateRange(const QString &caption, const QString &fromLabel, const QString &toLabel,
                           const QString &today, int stretch = 1);
    // Any other field of a group (a picker button, a label showing a choice).
    void addField(QGroupBox *group, const QString &label, QWidget *field);

    // What a box finds. It runs when a key is released in the box or its text is edited,
    // and only when the texts of the box and of alsoReads differ from those it last ran
    // with (or those the boxes were emptied to).
    void searchOn(QLineEdit *box, std::function<QSqlQuery()> rows, const QList<QLineEdit *> &alsoReads = {});
    // The same for a list of plain texts.
    void searchTextsOn(QLineEdit *box, std::function<QStringList()> texts, const QList<QLineEdit *> &alsoReads = {});

    // The rows when no search is asked for (the screen's full list).
    void show(QSqlQuery &&rows, ListGrid::Fetch fetch = ListGrid::Fetch::AsShown);
    // Empties every search box; the list stays as it is until the next search or show.
    void clearSearches();
    // A command that empties the searches and puts the cursor in one of them.
    std::function<void()> searchAnewIn(QWidget *box);

    // The screen's commands with keys on the context menu of the list and of every box.
    void addCommands(QWidget *screen, const QList<ScreenCommand> &commands);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    struct Search {
        QList<QLineEdit *> reads; // the box first
        std::function<void()> run;
        QStringList lastTexts;
    };
    void addSearch(QLineEdit *box, const QList<QLineEdit *> &alsoReads, std::function<void()> run);
    void searchIfChanged(const QObject *box);
    void addBox(QGroupBox *group, const QString &label, QWidget *box);
    static QStringList textsOf(const QList<QLineEdit *> &boxes);

    ListGrid *m_grid;
    QHBoxLayout *m_groups;
    QHBoxLayout *m_groupsBelow = nullptr;
    QList<QWidget *> m_menuOn;      // the list and every box
    QList<QLineEdit *> m_textBoxes; // emptied by clearSearches()
    QList<QAction *> m_commands;
    QHash<const QObject *, Search> m_searches; // by the box whose keys run it
};

} // namespace bazarnova
