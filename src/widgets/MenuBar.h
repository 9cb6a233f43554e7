#pragma once

#include <QDialog>
#include <QEventLoop>
#include <QList>
#include <QToolButton>

class QScrollArea;

#include <functional>

namespace bazarnova {

// One entry of a menu: a large picture over a short Persian caption.
struct MenuEntry {
    QString objectName;
    QString caption;              // lines separated by "\n"
    QString picture;              // the name of one of the program's pictures (resources/pictures.txt)
    std::function<void()> action; // empty: the screen is not there yet (the menus say so)
};

// A menu entry whose picture shrinks a little while it is held down.
class MenuButton : public QToolButton {
    Q_OBJECT
public:
    MenuButton(const MenuEntry &entry, QWidget *parent = nullptr);

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
};

// One of the program's pictures at the given size.
QPixmap menuPicture(const QString &name, int size);

// A narrow, borderless vertical bar of menu entries. It closes only through
// closeFromMenu() (its back or exit entry); the window's close command is refused.
// The arrow keys move between entries and Enter or Space chooses one.
class MenuBar : public QDialog {
    Q_OBJECT
public:
    // The caption names the window in the task bar and Alt+Tab (the bar has no frame).
    MenuBar(const QString &objectName, const QString &caption, const QList<MenuEntry> &entries,
            QWidget *parent = nullptr);

    // Shows the bar and returns once closeFromMenu() was called. Hiding the bar while a
    // sub-menu replaces it does not end it (a dialog's exec() would).
    void run();
    void closeFromMenu();
    QToolButton *entry(const QString &objectName) const;
    // A panel beside the entries (the home screen): the bar then takes the whole screen,
    // its entries on the right and the panel on the rest.
    void setSidePanel(QWidget *panel);

protected:
    void closeEvent(QCloseEvent *event) override;
    void reject() override;
    void keyPressEvent(QKeyEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    QList<QToolButton *> m_buttons;
    QScrollArea *m_scroll = nullptr;
    QWidget *m_side = nullptr;
    bool m_closePermitted = false;
    QEventLoop *m_loop = nullptr;
};

} // namespace bazarnova
