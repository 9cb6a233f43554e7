// The settings screen's group of this till's card terminal: its driver, address or port, and timeout.
#pragma once

#include <QGroupBox>
#include <QString>

#include <optional>

class QLineEdit;
class QSettings;

namespace bazarnova {

class BoundedSpinBox;
class SelectOnlyComboBox;

namespace TerminalSettingsTexts {
inline const QString Title = QStringLiteral("كارتخوان اين صندوق");
inline const QString ByHand = QStringLiteral("دستي (شماره پيگيري از رسيد)");
inline const QString Network = QStringLiteral("شبكه (TCP)");
inline const QString Serial = QStringLiteral("درگاه سريال");
inline const QString BadNetworkAddress =
    QStringLiteral("نشاني كارتخوان (%1) درست نيست: نشاني شبكه به شكل 192.168.1.20:7000 نوشته ميشود");
inline const QString NoSerialPort = QStringLiteral("نام درگاه سريال كارتخوان را بنويسيد (مانند /dev/ttyUSB0)");
} // namespace TerminalSettingsTexts

// Kept in the till's own configuration (each till has its terminal), not in the books.
class TerminalSettingsGroup : public QGroupBox {
    Q_OBJECT
public:
    explicit TerminalSettingsGroup(QWidget *parent = nullptr);
    void load(const QSettings &settings);
    // What is wrong with the fields, if anything (nothing is saved then).
    std::optional<QString> problem() const;
    void save(QSettings &settings) const;

private:
    SelectOnlyComboBox *m_driver = nullptr;
    QLineEdit *m_address = nullptr;
    BoundedSpinBox *m_timeout = nullptr;
};

} // namespace bazarnova
