// The till's shift screens: the shift with its X figures, opening it, cash in and out, the Z close and the Z register.
#pragma once

#include "kernel/AppContext.h"
#include "money/Shifts.h"

#include <QDialog>

#include <functional>

class QLabel;
class QLineEdit;
class QTableWidget;

namespace bazarnova {

class JalaliDateEdit;
class NumericEdit;
struct ReportPage;

// Where a till that prints its receipts raw sends its X and Z: laid out at the roll's
// printed width and sent by print. Empty, they go to the usual printer on A5.
struct ShiftRollPrinter {
    double paperWidth = 0;
    std::function<Status(const QList<ReportPage> &)> print;
};

namespace ShiftScreenTexts {
inline const QString Caption = QStringLiteral("شيفت صندوق %1");
inline const QString NotKept =
    QStringLiteral("اين صندوق شيفت ندارد؛ در تنظيمات، گروه «شيفت صندوق»، نگهداري شيفت را روشن كنيد");
inline const QString NoShift = QStringLiteral("صندوق %1 شيفت باز ندارد. براي باز كردن شيفت F2 را بزنيد");
inline const QString Open = QStringLiteral("شيفت باز: صندوقدار %1، روز %2، باز شده در %3");
inline const QString OpenCommand = QStringLiteral("باز كردن شيفت");
inline const QString CashInCommand = QStringLiteral("ورود وجه");
inline const QString CashOutCommand = QStringLiteral("خروج وجه");
inline const QString PrintXCommand = QStringLiteral("چاپ X");
inline const QString CloseCommand = QStringLiteral("بستن شيفت (Z)");
inline const QString Close = QStringLiteral("بازگشت");
inline const QString OpenCaption = QStringLiteral("باز كردن شيفت صندوق %1");
inline const QString Cashier = QStringLiteral("صندوقدار:");
inline const QString Float = QStringLiteral("موجودي اول شيفت (ريال):");
inline const QString InCaption = QStringLiteral("ورود وجه به صندوق %1");
inline const QString OutCaption = QStringLiteral("خروج وجه از صندوق %1");
inline const QString Amount = QStringLiteral("مبلغ (ريال):");
inline const QString Reason = QStringLiteral("علت:");
inline const QString ZCaption = QStringLiteral("بستن شيفت صندوق %1 و گزارش پايان شيفت");
inline const QString Note = QStringLiteral("اسكناس (ريال)");
inline const QString Count = QStringLiteral("تعداد");
inline const QString Sum = QStringLiteral("جمع (ريال)");
inline const QString TypedTotal = QStringLiteral("يا جمع نقد شمرده شده (ريال):");
inline const QString CardBatch = QStringLiteral("جمع كارتخوان از گزارش دستگاه (ريال):");
inline const QString Expected = QStringLiteral("نقد مورد انتظار: %1 ريال");
inline const QString Counted = QStringLiteral("نقد شمرده شده: %1 ريال");
inline const QString CardTotal = QStringLiteral("كارتخوان در برنامه: %1 ريال، اختلاف با دستگاه: %2 ريال");
inline const QString Difference = QStringLiteral("اختلاف نقد: %1 ريال");
inline const QString DifferenceReason = QStringLiteral("علت اختلاف:");
inline const QString Received = QStringLiteral("انتقال وجه و چك دريافتي:");
inline const QString CloseSave = QStringLiteral("بستن شيفت");
inline const QString AskPrintZ = QStringLiteral("گزارش Z شماره %1 ثبت شد. چاپ شود؟");
inline const QString AskPreview = QStringLiteral("پيش از چاپ نمايش داده شود؟");
inline const QString RegisterCaption = QStringLiteral("دفتر بستن شيفت‌ها");
inline const QString FromDay = QStringLiteral("از تاريخ:");
inline const QString ToDay = QStringLiteral("تا تاريخ:");
inline const QString Till = QStringLiteral("صندوق:");
inline const QString RegisterPrint = QStringLiteral("چاپ Z");
inline const QString RegisterPrintList = QStringLiteral("چاپ دفتر");
inline const QString RegisterSearch = QStringLiteral("جستجو");
inline const QString RegisterTotals = QStringLiteral("%1 بستن؛ جمع اختلاف‌ها %2 ريال");
} // namespace ShiftScreenTexts

// The till's shift as it stands: open or not, and its X figures. F2 opens a shift, F3 and
// F4 move cash in and out, F5 prints the X, F10 closes it with the Z (the CloseShift
// right, or a supervisor's), Esc leaves.
class ShiftScreen : public QDialog {
    Q_OBJECT
public:
    ShiftScreen(AppContext &context, const QString &till, QWidget *parent = nullptr);

    void openShift();
    void moveCash(bool inward);
    void printX();
    void closeShift();
    void setRollPrinter(ShiftRollPrinter roll) { m_roll = std::move(roll); }

private:
    void refresh();

    AppContext &m_context;
    QString m_till;
    Shifts m_shifts;
    ShiftRollPrinter m_roll;
    QLabel *m_state;
    QTableWidget *m_figures;
};

// The float a shift opens with, for the logged-in cashier; Enter opens it.
class OpenShiftDialog : public QDialog {
    Q_OBJECT
public:
    OpenShiftDialog(AppContext &context, Shifts &shifts, const QString &till, QWidget *parent = nullptr);
    void save();

private:
    AppContext &m_context;
    Shifts &m_shifts;
    QString m_till;
    NumericEdit *m_float;
};

// Cash put into the drawer or taken out of it, with the reason; Enter on the reason saves.
class CashMoveDialog : public QDialog {
    Q_OBJECT
public:
    CashMoveDialog(AppContext &context, Shifts &shifts, const QString &till, bool inward, QWidget *parent = nullptr);
    void save();

private:
    AppContext &m_context;
    Shifts &m_shifts;
    QString m_till;
    bool m_inward;
    NumericEdit *m_amount;
    QLineEdit *m_reason;
};

// The Z close: the drawer counted note by note (or its total typed), the terminal's batch
// total, the transfers and cheques listed, the difference shown as it is typed; a reason
// when it is not 0. Saving closes the shift and offers the Z's print.
class ZCloseDialog : public QDialog {
    Q_OBJECT
public:
    ZCloseDialog(AppContext &context, Shifts &shifts, const QString &till, const ShiftFigures &figures,
                 QWidget *parent = nullptr);
    void save();
    qint64 storedNumber() const { return m_stored; }
    void setRollPrinter(ShiftRollPrinter roll) { m_roll = std::move(roll); }

private:
    // The count as typed, or the refusal of a note's count.
    Outcome<qint64> counted() const;
    QList<NoteCount> noteCounts() const;
    void showDifference();

    AppContext &m_context;
    Shifts &m_shifts;
    QString m_till;
    ShiftFigures m_figures;
    QTableWidget *m_notes;
    NumericEdit *m_total;
    NumericEdit *m_batch;
    QLineEdit *m_reason;
    QLabel *m_counted;
    QLabel *m_difference;
    QLabel *m_card;
    qint64 m_stored = 0;
    ShiftRollPrinter m_roll;
};

// The closes made, with their differences; searched by date, till and cashier. Enter or F5
// prints the Z of the current row, F9 the list.
class ZRegisterScreen : public QDialog {
    Q_OBJECT
public:
    explicit ZRegisterScreen(AppContext &context, QWidget *parent = nullptr);
    void search();
    void printCurrent();
    void printList();
    void setRollPrinter(ShiftRollPrinter roll) { m_roll = std::move(roll); }

private:
    AppContext &m_context;
    Shifts m_shifts;
    ShiftRollPrinter m_roll;
    JalaliDateEdit *m_from;
    JalaliDateEdit *m_to;
    QLineEdit *m_till;
    QLineEdit *m_cashier;
    QTableWidget *m_list;
    QLabel *m_totals;
    QList<ZCloseRow> m_closes;
};

// Prints a shift's X (no Z) or its Z: on the till's roll when it has one, otherwise asks
// whether to preview first.
void printShiftReport(AppContext &context, const ShiftRow &shift, const ShiftFigures &figures,
                      const std::optional<ZCloseRow> &z, const ShiftRollPrinter &roll = {});

} // namespace bazarnova
