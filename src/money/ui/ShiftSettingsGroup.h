// The settings screen's group of this till's shifts: whether it keeps them, its name, the offered float and the notes.
#pragma once

#include <QGroupBox>
#include <QString>

#include <optional>

class QCheckBox;
class QLineEdit;
class QSettings;

namespace bazarnova {

class NumericEdit;

namespace ShiftSettingsTexts {
inline const QString Title = QStringLiteral("شيفت صندوق");
inline const QString Keep = QStringLiteral("نگهداري شيفت، گزارش ميان شيفت و بستن آن");
inline const QString Name = QStringLiteral("نام اين صندوق:");
inline const QString Float = QStringLiteral("موجودي اول شيفت (ريال):");
inline const QString Notes = QStringLiteral("اسكناس‌ها (ريال، با فاصله):");
inline const QString BadNote = QStringLiteral("اسكناس «%1» در تنظيمات شيفت عدد صحيح بيشتر از صفر نيست");
} // namespace ShiftSettingsTexts

// Kept in the till's own configuration (each till its shifts), not in the books.
class ShiftSettingsGroup : public QGroupBox {
    Q_OBJECT
public:
    explicit ShiftSettingsGroup(QWidget *parent = nullptr);
    void load(const QSettings &settings);
    // What is wrong with the fields, if anything (nothing is saved then).
    std::optional<QString> problem() const;
    void save(QSettings &settings) const;

private:
    QCheckBox *m_keep;
    QLineEdit *m_name;
    NumericEdit *m_float;
    QLineEdit *m_notes;
};

} // namespace bazarnova
