// The entry fields of the tax: a party's identities, a goods' identity and tax, and the settings' tax group.
#pragma once

#include "books/TaxRows.h"
#include "kernel/AppContext.h"
#include "kernel/Messages.h"
#include "tax/Vat.h"
#include "widgets/ListGrid.h"

#include <QGroupBox>
#include <QList>
#include <QWidget>

class QLineEdit;
class QTableWidget;

namespace bazarnova {

class SelectOnlyComboBox;
class TaxSettingsStore;

// Person or company, national code or ID, economic code and postal code, laid out as form rows.
class PartyTaxFields : public QWidget {
    Q_OBJECT
public:
    explicit PartyTaxFields(QWidget *parent = nullptr);
    void show(const PartyTaxRow &party);
    PartyTaxRow typed() const;
    QList<QWidget *> fields() const;

private:
    SelectOnlyComboBox *m_kind;
    QLineEdit *m_nationalId;
    QLineEdit *m_economicCode;
    QLineEdit *m_postalCode;
};

// A goods' 13-digit identity, its unit's code, and whether it is exempt or taxed at a rate of its own.
class GoodsTaxFields : public QWidget {
    Q_OBJECT
public:
    explicit GoodsTaxFields(QWidget *parent = nullptr);
    void show(const GoodsTaxRow &goods);
    // None when the typed rate is no number.
    std::optional<GoodsTaxRow> typed() const;
    QList<QWidget *> fields() const;

private:
    QLineEdit *m_goodsId;
    QLineEdit *m_unit;
    SelectOnlyComboBox *m_vat;
    QLineEdit *m_rate;
};

// The settings screen's group of the tax: whether the books keep VAT and how prices hold it,
// the shop's identities in the taxpayers' system, and the dated rates.
class TaxSettingsGroup : public QGroupBox {
    Q_OBJECT
public:
    explicit TaxSettingsGroup(QWidget *parent = nullptr);
    void load(const TaxSettingsStore &store);
    // Stored when every identity and rate passes; otherwise the first refusal is shown and false.
    bool save(TaxSettingsStore &store, Messages &messages);
    QList<QWidget *> fields() const;
    void addRate();
    void removeRate();

private:
    std::optional<QList<VatRate>> typedRates(Messages &messages) const;

    SelectOnlyComboBox *m_vatOn;
    SelectOnlyComboBox *m_included;
    SelectOnlyComboBox *m_purchases;
    SelectOnlyComboBox *m_kind;
    QLineEdit *m_nationalId;
    QLineEdit *m_economicCode;
    QLineEdit *m_postalCode;
    QLineEdit *m_branchCode;
    QLineEdit *m_memoryId;
    QTableWidget *m_rates;
};

namespace TaxFieldTexts {
inline const QString Group = QStringLiteral("ماليات بر ارزش افزوده و سامانه موديان");
inline const QString NoYes[] = {QStringLiteral("خير"), QStringLiteral("بله")};
inline const QString Kinds[] = {QStringLiteral("نامشخص"), QStringLiteral("حقيقي"), QStringLiteral("حقوقي")};
// %1 the row of the rate table.
inline const QString BadRateNumber = QStringLiteral("در رديف %1 نرخ ماليات عدد نيست");
inline const QString BadGoodsRate = QStringLiteral("نرخ ماليات كالا عدد نيست");
} // namespace TaxFieldTexts

// Whether the shop keeps VAT or issues tax invoices: the lists' sheets then carry the tax's fields.
bool keepsTax(AppContext &context);


} // namespace bazarnova
