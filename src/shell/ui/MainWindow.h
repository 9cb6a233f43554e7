#pragma once

#include <QMainWindow>

namespace bazarnova {

class Session;

// The program's main window; closing it ends the program.
class MainWindow : public QMainWindow {
    Q_OBJECT
public:
    explicit MainWindow(const Session &session, QWidget *parent = nullptr);
};

} // namespace bazarnova
