// The settings screen's display group: Persian digits and standard letter forms on this computer.
#pragma once

#include "values/ShownText.h"

#include <QGroupBox>

class QSettings;

namespace bazarnova {

class SelectOnlyComboBox;

namespace DisplayTexts {
inline const QString Group = QStringLiteral("نمايش");
inline const QString PersianDigits = QStringLiteral("ارقام فارسي (۰ تا ۹) در صفحه و چاپ:");
inline const QString StandardLetters = QStringLiteral("حروف استاندارد فارسي و نيم فاصله در متن هاي برنامه:");
inline const QString No = QStringLiteral("خير");
inline const QString Yes = QStringLiteral("بله");
} // namespace DisplayTexts

class DisplaySettingsGroup : public QGroupBox {
public:
    explicit DisplaySettingsGroup(QWidget *parent = nullptr);
    void load(const QSettings &settings);
    // Stores the choices; what is painted from now on follows them.
    void save(QSettings &settings) const;
    ShownText::Options chosen() const;
    QList<QWidget *> fields() const;

private:
    SelectOnlyComboBox *m_digits;
    SelectOnlyComboBox *m_letters;
};

} // namespace bazarnova
