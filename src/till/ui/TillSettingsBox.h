// The settings screen's group of this till's hardware: printer, drawer, label sheet, scale labels, customer screen.
#pragma once

#include "till/TillSettings.h"

#include <QGroupBox>

class QCheckBox;
class QComboBox;
class QLineEdit;
class QSpinBox;
class QDoubleSpinBox;

namespace bazarnova {

namespace TillSettingsTexts {
inline const QString Title = QStringLiteral("سخت افزار اين صندوق");
inline const QString NoDisplay = QStringLiteral("بدون نمايشگر مشتري");
inline const QString Screen = QStringLiteral("صفحه %1 (%2 × %3)");
} // namespace TillSettingsTexts

class TillSettingsBox : public QGroupBox {
    Q_OBJECT
public:
    explicit TillSettingsBox(QWidget *parent = nullptr);

    void load(const TillSettings &settings);
    // Refused with the message of the first value that does not read (a scale pattern, the sheet).
    Outcome<TillSettings> read() const;

private:
    QLineEdit *m_printer;
    QComboBox *m_width;
    QCheckBox *m_cut;
    QCheckBox *m_drawer;
    QSpinBox *m_labelRows;
    QSpinBox *m_labelColumns;
    QDoubleSpinBox *m_marginTop, *m_marginBottom, *m_marginSide, *m_gapX, *m_gapY;
    QDoubleSpinBox *m_rollWidth, *m_rollHeight;
    QLineEdit *m_rollQueue;
    QLineEdit *m_shopPrefix;
    QLineEdit *m_scalePatterns;
    QComboBox *m_display;
    QLineEdit *m_pole;
};

} // namespace bazarnova
