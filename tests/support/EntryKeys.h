#pragma once

#include "invoices/ui/LineGridView.h"

#include <QString>
#include <QStringList>
#include <Qt>

#include <utility>

class QDialog;

namespace bazarnova::test {

// An entry screen's grid, a cell's text, where its cursor is (row and column), and the
// text of one of its boxes.
LineGridView *gridOf(QDialog &screen);
QString cell(QDialog &screen, int row, GridField field);
std::pair<int, GridField> cursor(QDialog &screen);
QString box(QDialog &screen, const char *name);

// Keys go where the focus is, as they do for a person at the keyboard.
void press(QDialog &screen, Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier);
void type(QDialog &screen, const QString &text);
QString focusName(QDialog &screen);

// The goods picker comes up on Enter in an empty goods name: the one group is chosen,
// the goods found by its code and picked.
void pickGoodsWhenAsked(const QString &code);
// The party picker comes up on Enter in an empty name: the party found by its code and picked.
void pickPartyWhenAsked(const QString &code);

// F2 to the discount, with the screen made active again (a picker that closed leaves it
// inactive on the test platform, and screen shortcuts wait for an active window).
bool goToDiscount(QDialog &screen);
// F2, Enter in the discount, then Enter in the paid box stores.
bool storeByKeys(QDialog &screen);

// One line typed on the grid from its goods-name cell: the goods picked, then each cell
// typed (an empty one left as it is) and left by Enter.
void typeLine(QDialog &screen, const QString &goodsCode, const QStringList &cells);

} // namespace bazarnova::test
