#pragma once

#include <QString>

#include <initializer_list>

class QHBoxLayout;
class QPushButton;
class QWidget;

namespace bazarnova {

// The captions every list and edit screen uses for its commands.
namespace CommandTexts {
inline const QString Add = QStringLiteral("افزودن");
inline const QString Change = QStringLiteral("اصلاح");
inline const QString Delete = QStringLiteral("حذف");
inline const QString Cancel = QStringLiteral("انصراف");
inline const QString SaveNew = QStringLiteral("ثبت اطلاعات");
inline const QString SaveChange = QStringLiteral("اصلاح اطلاعات");
} // namespace CommandTexts

// A button of an entry screen. Enter reaches buttons through the screen's focus chain,
// so no button is the dialog's default that Enter would press from any box.
QPushButton *screenButton(const QString &caption, const QString &objectName, QWidget *parent);

// Widgets side by side in the middle of a row.
QHBoxLayout *centredRow(std::initializer_list<QWidget *> widgets);

} // namespace bazarnova
