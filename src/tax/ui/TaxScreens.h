// The tax outbox screen (export, marking sent, result files) and the VAT report screen.
#pragma once

#include "kernel/AppContext.h"
#include "tax/TaxOutbox.h"
#include "tax/VatReport.h"

#include <QDialog>

class QCheckBox;
class QLabel;
class QLineEdit;
class QTableWidget;

namespace bazarnova {

class SelectOnlyComboBox;

namespace TaxScreenTexts {
inline const QString OutboxTitle = QStringLiteral("صورتحسابهاي سامانه موديان");
inline const QString VatTitle = QStringLiteral("گزارش ماليات بر ارزش افزوده");
// %1 the file written.
inline const QString Written = QStringLiteral("فايل %1 نوشته شد");
// %1 how many of the file's tax invoices are in the outbox.
inline const QString ResultsRead = QStringLiteral("وضعيت %1 صورتحساب از فايل پاسخ ثبت شد");
inline const QString NoReference = QStringLiteral("شماره پيگيري سامانه را وارد نماييد");
inline const QString Marked = QStringLiteral("صورتحسابهاي انتخاب شده ارسال شده ثبت شدند");
inline const QString ResultFilter = QStringLiteral("JSON (*.json)");
// The kind of a tax invoice carried from last year's last days; %1 the kind, %2 the year.
inline const QString CarriedKind = QStringLiteral("%1 (سال %2)");
} // namespace TaxScreenTexts

// The folder under the year's folder where tax files are written.
QString taxExportFolder(const QString &databaseFolder);

// The tax invoices by deadline with their state; the selected ones (or, with none selected,
// every one still to send) exported as packets or a spreadsheet file, or marked sent.
class TaxOutboxScreen : public QDialog {
    Q_OBJECT
public:
    explicit TaxOutboxScreen(AppContext &context, QWidget *parent = nullptr);

    void refresh();
    void exportPackets();
    void exportSpreadsheet();
    void markSent();
    void readResults();

private:
    QList<TaxOutboxRow> chosen() const;

    AppContext &m_context;
    TaxOutboxStore m_outbox;
    QList<TaxOutboxRow> m_rows;
    QCheckBox *m_pendingOnly;
    QLabel *m_nearDeadline;
    QTableWidget *m_table;
    QLineEdit *m_reference;
};

// The year's VAT by month or season, with its printout.
class VatReportScreen : public QDialog {
    Q_OBJECT
public:
    explicit VatReportScreen(AppContext &context, QWidget *parent = nullptr);
    void refresh();
    void print();

private:
    AppContext &m_context;
    SelectOnlyComboBox *m_period;
    QTableWidget *m_table;
    QList<VatPeriod> m_periods;
};

} // namespace bazarnova
