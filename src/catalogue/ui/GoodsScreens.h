#pragma once

#include "catalogue/Goods.h"
#include "kernel/AppContext.h"

#include <QDialog>

#include <optional>

class QLineEdit;

namespace bazarnova {

class GoodsTaxFields;

class AmountEdit;
class ListGrid;
class NumericEdit;
class SearchableList;

// Adds one goods item to a group, or changes the name, barcode, minimum stock and price of one.
class GoodsEditDialog : public QDialog {
    Q_OBJECT
public:
    GoodsEditDialog(AppContext &context, const QString &group, const std::optional<GoodsItem> &changing,
                    QWidget *parent = nullptr);
    void save();

private:
    bool enterInCode();
    bool enterInName();

    AppContext &m_context;
    GoodsCatalogue m_goods;
    QString m_group;
    std::optional<GoodsItem> m_changing;
    NumericEdit *m_code;
    QLineEdit *m_name;
    NumericEdit *m_barcode;
    NumericEdit *m_minStock;
    AmountEdit *m_price;
    QLineEdit *m_stock;
    GoodsTaxFields *m_tax;
};

// The goods of one group ("كد گذاري كالا"): found while the user types, added, changed
// and deleted; for an invoice line, the goods it may take, picked with any key.
class GoodsListScreen : public QDialog {
    Q_OBJECT
public:
    GoodsListScreen(AppContext &context, const QString &group, GoodsPicking caller,
                    const QStringList &invoiceGoodsNames, QWidget *parent = nullptr);

    std::optional<GoodsItem> picked() const { return m_picked; }
    void refresh();
    void addItem();
    void changeItem();
    void deleteItem();

private:
    std::optional<GoodsItem> currentItem() const;
    enum class SearchBy { Code, Name, Barcode };
    QSqlQuery search(SearchBy by) const;
    void pickCurrent();

    AppContext &m_context;
    GoodsCatalogue m_goods;
    QString m_group;
    GoodsPicking m_caller;
    QStringList m_invoiceGoodsNames;
    SearchableList *m_list;
    NumericEdit *m_codeSearch;
    NumericEdit *m_barcodeSearch;
    QLineEdit *m_nameSearch;
    ListGrid *m_grid;
    std::optional<GoodsItem> m_picked;
};

// The goods groups ("گروه بندي کالا"), the way into the goods list, both for keeping
// the catalogue and for picking goods for an invoice line.
class GroupsScreen : public QDialog {
    Q_OBJECT
public:
    GroupsScreen(AppContext &context, GoodsPicking picking = GoodsPicking::Browse,
                 const QStringList &invoiceGoodsNames = {}, QWidget *parent = nullptr);

    // Opens the groups and goods lists for an invoice line; the goods picked, if any.
    static std::optional<GoodsItem> pickGoods(AppContext &context, GoodsPicking caller,
                                              const QStringList &invoiceGoodsNames, QWidget *parent = nullptr);
    std::optional<GoodsItem> picked() const { return m_picked; }

    void openGoods();
    void addGroup();
    void deleteGroup();
    void importSheet();

private:
    void list();

    AppContext &m_context;
    GoodsGroups m_groups;
    GoodsPicking m_caller;
    QStringList m_invoiceGoodsNames;
    SearchableList *m_list;
    QLineEdit *m_search;
    ListGrid *m_grid;
    std::optional<GoodsItem> m_picked;
};

} // namespace bazarnova
