#pragma once

#include "kernel/AppContext.h"
#include "kernel/ShopSettings.h"

#include <QDialog>

#include <optional>

class QLabel;
class QLineEdit;
class QPushButton;


namespace bazarnova {

class BoundedSpinBox;
class FocusChain;
class NumericEdit;
class SelectOnlyComboBox;
class ShiftSettingsGroup;
class TerminalSettingsGroup;
class TillSettingsBox;
class TaxSettingsGroup;

namespace SettingsTexts {
inline const QString Title = QStringLiteral("تنظيمات");
inline const QString SignatureFilter = QStringLiteral("Bitmaps (*.bmp)");
inline const QString UnreadablePicture = QStringLiteral("اين فايل تصوير قابل خواندن نيست");
inline const QString ReceiptGroup = QStringLiteral("چاپ رسيد");
inline const QString ReceiptRoll = QStringLiteral("عرض رول كاغذ:");
inline const QString Roll58 = QStringLiteral("58 ميلي متر");
inline const QString Roll80 = QStringLiteral("80 ميلي متر");
inline const QString Logo = QStringLiteral("آرم فروشگاه روي فاكتور:");
inline const QString LogoFilter = QStringLiteral("Pictures (*.png *.jpg *.jpeg *.bmp)");
// A number typed into a spinner beyond its limits, named with them.
inline QString outOfRange(const QString &what, const QString &typed, int minimum, int maximum)
{
    return QStringLiteral("%1 بايد از %2 تا %3 باشد؛ %4 پذيرفته نمي شود")
        .arg(what)
        .arg(minimum)
        .arg(maximum)
        .arg(typed);
}
} // namespace SettingsTexts

// The shop's details and the options of invoice entry and printing.
class SettingsScreen : public QDialog {
    Q_OBJECT
public:
    SettingsScreen(AppContext &context, QWidget *parent = nullptr);

    void addSignature();
    void removeSignature();
    void addLogo();
    void save();

protected:
    void keyPressEvent(QKeyEvent *event) override;

private:
    void load();
    void showSignature(const QPixmap &picture);
    // A picture shown in its box, scaled to fit; a null one empties the box.
    static void showPicture(QLabel *box, const QPixmap &picture);
    // A picture file's bytes, or a message that it is no picture.
    std::optional<QByteArray> readPicture(const QString &file);

    AppContext &m_context;
    QLineEdit *m_companyName;
    BoundedSpinBox *m_rows;
    SelectOnlyComboBox *m_paper;
    SelectOnlyComboBox *m_printStatus;
    QLineEdit *m_heading;
    QLineEdit *m_message;
    SelectOnlyComboBox *m_discountKind;
    QLineEdit *m_webSite;
    SelectOnlyComboBox *m_goodsInsertion;
    SelectOnlyComboBox *m_goodsRepetition;
    BoundedSpinBox *m_scanCount;
    BoundedSpinBox *m_chequeDays;
    SelectOnlyComboBox *m_quickPrint;
    SelectOnlyComboBox *m_receiptRoll;
    NumericEdit *m_sms;
    QLineEdit *m_email;
    QLineEdit *m_address;
    QLabel *m_signature;
    TerminalSettingsGroup *m_terminal = nullptr; // this till's card terminal
    ShiftSettingsGroup *m_shifts = nullptr;      // this till's shifts
    TillSettingsBox *m_till;
    TaxSettingsGroup *m_tax;
    QPushButton *m_save;
    FocusChain *m_chain;
    FocusChain *m_taxChain;
    std::optional<QByteArray> m_chosenSignature; // a picture file chosen while the screen is open
    bool m_signatureFlag = false;
    QLabel *m_logo;
    QPushButton *m_removeLogo = nullptr;
    std::optional<QByteArray> m_chosenLogo; // chosen (or taken away: empty) while the screen is open
};

} // namespace bazarnova
