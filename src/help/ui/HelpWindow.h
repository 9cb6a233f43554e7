// The Persian help: pages in the program's resources, shown at the page of the screen it was opened from.
#pragma once

#include <QDialog>
#include <QStringList>

class QApplication;
class QLineEdit;
class QTextBrowser;

namespace bazarnova {

namespace HelpTexts {
inline const QString Title = QStringLiteral("راهنما");
inline const QString Search = QStringLiteral("جستجو در راهنما:");
inline const QString Found = QStringLiteral("صفحه‌هایی که «%1» در آن‌هاست:");
inline const QString NothingFound = QStringLiteral("هیچ صفحه‌ای «%1» را ندارد.");
} // namespace HelpTexts

// The page (a file name without ".html") that helps with the screen of this object name;
// the contents for a screen without a page of its own.
QString helpPageFor(const QString &screenName);
// Every page of the help.
QStringList helpPages();

class HelpWindow : public QDialog {
    Q_OBJECT
public:
    explicit HelpWindow(const QString &page, QWidget *parent = nullptr);

    // The page shown, as helpPageFor() names it (a search's results are "search").
    QString currentPage() const;
    // Lists the pages holding the text (folded as name searches fold it), each a link.
    void search(const QString &text);

private:
    QLineEdit *m_search;
    QTextBrowser *m_browser;
    QString m_page;
};

// Shift+F1 in any window of the program opens the help at that window's page (F1 stays
// the screens' own search key).
void installHelpKey(QApplication &app);

} // namespace bazarnova
