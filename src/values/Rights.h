// What each user may do: the rights, the roles that preset them, and their Persian names.
#pragma once

#include <QList>
#include <QString>
#include <QtGlobal>

#include <optional>

namespace bazarnova {

// One thing a user may be allowed. The values are stored (one bit each): never renumber.
enum class Right : quint32 {
    ChangeInvoice = 1u << 0,      // change a stored invoice
    DeleteInvoice = 1u << 1,      // delete a stored invoice
    DiscountAboveLimit = 1u << 2, // a discount above the percentage the owner set
    SellBelowCost = 1u << 3,      // a sale line below the goods' purchase price
    SeeCosts = 1u << 4,           // purchase prices, cost of goods, profit, stock value
    Cheques = 1u << 5,            // settle invoices, change cheques and their steps
    Expenses = 1u << 6,
    Restore = 1u << 7, // restore a backup
    Settings = 1u << 8,
    ManageUsers = 1u << 9, // the owner's right: accounts, rights, the audit trail's breaks
    CloseShift = 1u << 10, // close a shift (Z)
    Reprint = 1u << 11,    // print a stored invoice again
    MoveYear = 1u << 12,   // move the year between a folder and the server
};

// The preset sets of rights the owner starts an account from and may then adjust.
enum class Role { Owner, Manager, Cashier, Accountant };

class RightSet {
public:
    constexpr RightSet() = default;
    constexpr explicit RightSet(quint32 bits) : m_bits(bits & everyBit()) {}

    // What every account had before rights were kept: all of them.
    static RightSet every() { return RightSet(everyBit()); }
    static RightSet of(Role role);
    // As an account stores it: empty (an account older than rights) is every right.
    static RightSet stored(std::optional<qint64> bits);

    bool has(Right right) const { return (m_bits & quint32(right)) != 0; }
    RightSet with(Right right, bool allowed = true) const
    {
        return RightSet(allowed ? m_bits | quint32(right) : m_bits & ~quint32(right));
    }
    quint32 bits() const { return m_bits; }
    bool operator==(const RightSet &) const = default;

private:
    static constexpr quint32 everyBit() { return (1u << 13) - 1; }
    quint32 m_bits = 0;
};

// What storing an invoice needs beyond entering one: a change or a deletion of a stored
// one, a discount above the owner's limit (none set: any discount), a sale below cost.
struct InvoiceStoreFacts {
    bool changesStored = false;
    bool deletesStored = false;
    double discountPercent = 0;
    bool sellsBelowCost = false;
};
QList<Right> rightsToStore(const InvoiceStoreFacts &facts, std::optional<double> discountLimit);

// Every right, in the order the users screen lists them.
const QList<Right> &allRights();
const QList<Role> &allRoles();

namespace RightTexts {
QString nameOf(Right right);
QString nameOf(Role role);
// Asked of a user without the right: a supervisor may allow it on the spot.
QString askOverride(const QList<Right> &rights);
inline const QString SupervisorTitle = QStringLiteral("اجازه مدير");
inline const QString SupervisorName = QStringLiteral("نام كاربر مجاز:");
inline const QString SupervisorPassword = QStringLiteral("كلمه عبور:");
inline const QString SupervisorWrong = QStringLiteral("اين کاربر با اين کلمه عبور اين اجازه را ندارد؛ کار انجام نشد");
inline const QString RightsTitle = QStringLiteral("اجازه‌هاي کاربر");
inline const QString DiscountLimit = QStringLiteral("حداکثر تخفيف بدون اجازه (درصد):");
inline const QString LastOwner = QStringLiteral("دست کم يک کاربر بايد اجازه مديريت کاربران را داشته باشد");
inline const QString DiscountAboveLimit = QStringLiteral("تخفيف اين فاکتور از %1 درصد بيشتر است");
inline const QString BelowCost = QStringLiteral("رديف %1 (%2) زير قيمت خريد فروخته مي‌شود");
} // namespace RightTexts

} // namespace bazarnova
