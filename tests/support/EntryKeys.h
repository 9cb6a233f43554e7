#pragma once

#include <QString>
#include <QStringList>
#include <Qt>

class QDialog;

namespace bazarnova::test {

// Keys go where the focus is, as they do for a person at the keyboard.
void press(QDialog &screen, Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier);
void type(QDialog &screen, const QString &text);
QString focusName(QDialog &screen);

// The goods picker comes up on Enter in an empty goods name: the one group is chosen,
// the goods found by its code and picked.
void pickGoodsWhenAsked(const QString &code);
// The party picker comes up on Enter in an empty name: the party found by its code and picked.
void pickPartyWhenAsked(const QString &code);

// One line typed on the grid from its goods-name cell: the goods picked, then each cell
// typed (an empty one left as it is) and left by Enter.
void typeLine(QDialog &screen, const QString &goodsCode, const QStringList &cells);

} // namespace bazarnova::test
