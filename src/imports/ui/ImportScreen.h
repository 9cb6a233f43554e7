// The import of goods, customers or sellers from a spreadsheet: the file's columns mapped
// to the fields, the options, the dry run listing every row, then the commit and its report.
#pragma once

#include "imports/SheetImport.h"
#include "kernel/AppContext.h"

#include <QDialog>
#include <QHash>

class QCheckBox;
class QLabel;
class QPushButton;
class QTableWidget;

namespace bazarnova {

class SelectOnlyComboBox;

namespace ImportScreenTexts {
inline const QString CaptionGoods = QStringLiteral("ورود کالا از صفحه گسترده");
inline const QString CaptionCustomers = QStringLiteral("ورود مشتري از صفحه گسترده");
inline const QString CaptionSellers = QStringLiteral("ورود فروشنده از صفحه گسترده");
inline const QString Command = SheetImportHookTexts::Command;
inline const QString ChooseFile = QStringLiteral("انتخاب فايل صفحه گسترده");
inline const QString Filter = QStringLiteral("صفحه گسترده (*.xlsx *.csv *.txt);;همه فايل ها (*)");
inline const QString File = QStringLiteral("فايل:");
inline const QString Mapping = QStringLiteral("ستون هاي فايل");
inline const QString Options = QStringLiteral("روش ورود");
inline const QString NoColumn = QStringLiteral("(ندارد)");
inline const QString MatchBy = QStringLiteral("کالاي موجود از روي:");
inline const QString ByCode = QStringLiteral("کد");
inline const QString ByBarcode = QStringLiteral("بارکد");
inline const QString ByName = QStringLiteral("نام");
inline const QString Existing = QStringLiteral("رديف هاي موجود:");
inline const QString UpdateThem = QStringLiteral("اصلاح شوند");
inline const QString SkipThem = QStringLiteral("رد شوند");
inline const QString MakeGroups = QStringLiteral("گروه ناموجود ساخته شود");
inline const QString DefaultGroup = QStringLiteral("گروه رديف بدون گروه:");
inline const QString HeaderRow = QStringLiteral("فايل سطر عنوان ستون ها دارد");
inline const QString DryRun = QStringLiteral("آزمايش");
inline const QString Commit = QStringLiteral("ثبت");
inline const QString Print = QStringLiteral("چاپ گزارش");
inline const QString DryRunFirst = QStringLiteral("اول با «آزمايش» ببينيد هر سطر چه ميشود");
inline const QString Written = QStringLiteral("ورود از صفحه گسترده انجام شد: %1");
inline const QString ColumnOf = QStringLiteral("ستون %1: %2");
inline const QString ColumnLetter = QStringLiteral("ستون %1");
} // namespace ImportScreenTexts

class ImportScreen : public QDialog {
    Q_OBJECT
public:
    ImportScreen(AppContext &context, ImportTarget target, QWidget *parent = nullptr);

    // Asks for the file and reads it; false (with the reason shown) when there is none to import.
    bool chooseFile();
    bool wroteSomething() const { return m_written; }

    // The import from the file chooser to the report: true when something was written.
    static bool run(AppContext &context, ImportTarget target, QWidget *parent);

private:
    void showColumns();
    ColumnMapping mapping() const;
    ImportOptions options() const;
    void dryRun();
    void commit();
    void printReport();
    void showPlan();
    QString settingsGroup() const;

    AppContext &m_context;
    ImportTarget m_target;
    SheetImport m_import;
    QString m_fileName;
    SheetTable m_table;
    QStringList m_headers;
    QLabel *m_file;
    QHash<ImportField, SelectOnlyComboBox *> m_columns;
    SelectOnlyComboBox *m_match = nullptr;
    SelectOnlyComboBox *m_existing;
    QCheckBox *m_makeGroups = nullptr;
    QCheckBox *m_headerRow = nullptr;
    SelectOnlyComboBox *m_defaultGroup = nullptr;
    QTableWidget *m_outcomes;
    QLabel *m_summary;
    std::optional<ImportPlan> m_plan;
    bool m_written = false;
};

} // namespace bazarnova
