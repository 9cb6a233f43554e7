#pragma once

#include <QList>
#include <QString>

#include <utility>

class QGroupBox;
class QWidget;

namespace bazarnova {

// A captioned group of labelled boxes side by side (the search and date-range groups
// above the lists).
QGroupBox *fieldGroup(const QString &caption, const QList<std::pair<QString, QWidget *>> &fields, QWidget *parent);

} // namespace bazarnova
