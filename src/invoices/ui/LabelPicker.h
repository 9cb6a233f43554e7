// The screen that picks goods and counts for barcode labels and prints them on the A4 sticker sheet or the label roll.
#pragma once

#include "kernel/AppContext.h"
#include "till/Labels.h"

#include <QDialog>

class QLabel;
class QTableWidget;

namespace bazarnova {

class NumericEdit;

namespace LabelPickerTexts {
inline const QString Title = QStringLiteral("چاپ برچسب کالا");
inline const QString Code = QStringLiteral("کد");
inline const QString Goods = QStringLiteral("نام کالا");
inline const QString Price = QStringLiteral("قيمت فروش");
inline const QString Barcode = QStringLiteral("بارکد");
inline const QString Count = QStringLiteral("تعداد برچسب");
inline const QString FromList = QStringLiteral("از ليست کالا");
inline const QString FromPurchase = QStringLiteral("از فاکتور خريد");
inline const QString FromLowStock = QStringLiteral("کالاهاي کم موجودي");
inline const QString PurchaseCode = QStringLiteral("کد فاکتور خريد:");
inline const QString Remove = QStringLiteral("حذف رديف");
inline const QString OnSheet = QStringLiteral("چاپ روي برگ A4");
inline const QString OnRoll = QStringLiteral("چاپ روي رول");
inline const QString NoPurchase = QStringLiteral("فاکتور خريدي با کد %1 پيدا نشد");
inline const QString NoLowStock = QStringLiteral("هيچ کالايي در حد يا زير حداقل موجودي نيست");
inline const QString UnknownGoods = QStringLiteral("کالاي «%1» فاکتور خريد در ليست کالا نيست و برچسب ندارد");
inline const QString BarcodesGiven = QStringLiteral("%1 کالاي بي بارکد، بارکد تازه گرفتند");
inline const QString RollPrinted = QStringLiteral("%1 برچسب به چاپگر برچسب فرستاده شد");
inline const QString Summary = QStringLiteral("%1 کالا، %2 برچسب");
} // namespace LabelPickerTexts

class LabelPicker : public QDialog {
    Q_OBJECT
public:
    explicit LabelPicker(AppContext &context, QWidget *parent = nullptr);

    // One goods more with this many labels; goods already listed take the count on theirs.
    void addGoods(const GoodsItem &goods, int count);
    void pickFromList();
    // The purchase's goods, a label for each whole unit bought (at least one a line).
    void addPurchase();
    void addLowStock();
    void removeCurrent();
    // Goods without a barcode get theirs (stored) first, then the labels print.
    void printOnSheet();
    void printOnRoll();

    // What would print now: each listed goods with its count.
    QList<LabelGoods> labels() const;

private:
    // The barcodes made for listed goods that had none; false when one could not be made.
    bool giveMissingBarcodes();
    void showSummary();

    AppContext &m_context;
    GoodsCatalogue m_goods;
    QTableWidget *m_table;
    NumericEdit *m_purchaseCode;
    QLabel *m_status;
};

} // namespace bazarnova
