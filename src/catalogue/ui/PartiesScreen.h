#pragma once

#include "catalogue/Parties.h"
#include "kernel/AppContext.h"
#include "tax/TaxIdentities.h"

#include <QDialog>

#include <optional>

class QLineEdit;

namespace bazarnova {

class FocusChain;
class ListGrid;
class NumericEdit;
class PartyTaxFields;
class SearchableList;

// What the customers or sellers screen is opened for: browsing (from the menu), or
// picking a party for an invoice or for a report.
enum class PartyPicking { Browse, ForInvoice, ForReport };

// Adds one customer or seller, or changes one.
class PartyEditDialog : public QDialog {
    Q_OBJECT
public:
    PartyEditDialog(AppContext &context, PartyKind kind, const std::optional<Party> &changing,
                    QWidget *parent = nullptr);
    void save();

private:
    bool enterInName();
    bool enterInFamily();

    AppContext &m_context;
    PartyKind m_kind;
    Parties m_parties;
    TaxSettingsStore m_taxStore;
    std::optional<Party> m_changing;
    QLineEdit *m_code;
    QLineEdit *m_name;
    QLineEdit *m_family;
    NumericEdit *m_mobile;
    NumericEdit *m_telephone;
    NumericEdit *m_bank;
    QLineEdit *m_address;
    PartyTaxFields *m_tax;
};

// The customers ("مشتري") or sellers ("فروشنده") screen: finds parties while the user
// types, adds, changes and deletes them, and as a picker hands the chosen one back.
class PartiesScreen : public QDialog {
    Q_OBJECT
public:
    PartiesScreen(AppContext &context, PartyKind kind, PartyPicking caller = PartyPicking::Browse,
                  QWidget *parent = nullptr);

    // Opens the screen as a picker and returns the party chosen with Enter or a double-click.
    static std::optional<Party> pick(AppContext &context, PartyKind kind, PartyPicking caller,
                                     QWidget *parent = nullptr);
    std::optional<Party> picked() const { return m_picked; }

    void addParty();
    void changeParty();
    void deleteParty();
    void importSheet();

private:
    void listAll();
    void choose();
    std::optional<Party> currentParty() const;

    AppContext &m_context;
    PartyKind m_kind;
    PartyPicking m_caller;
    Parties m_parties;
    SearchableList *m_list;
    NumericEdit *m_codeSearch;
    QLineEdit *m_nameSearch;
    QLineEdit *m_familySearch;
    ListGrid *m_grid;
    FocusChain *m_chain;
    std::optional<Party> m_picked;
};

} // namespace bazarnova
