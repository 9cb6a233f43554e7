// The rights, their role presets and names.
#include "values/Rights.h"

#include <QStringList>

namespace bazarnova {

// Gives each role its starting set of rights, reads a stored set back, and works out which rights
// an invoice needs before it is stored. Owner and manager start from every right and take some
// away, while cashier and accountant start from none and name what they get. A right added to the
// full mask therefore reaches the first two by itself and the others only when it is listed. The
// names at the end feed the question put to a user who lacks a right.
RightSet RightSet::of(Role role)
{
    switch (role) {
    case Role::Owner:
        return every();
    case Role::Manager:
        return every().with(Right::ManageUsers, false).with(Right::MoveYear, false).with(Right::Restore, false);
    case Role::Cashier:
        return RightSet().with(Right::CloseShift).with(Right::Reprint);
    case Role::Accountant:
        return RightSet()
            .with(Right::SeeCosts)
            .with(Right::Cheques)
            .with(Right::Expenses)
            .with(Right::Reprint)
            .with(Right::ChangeInvoice);
    }
    // Reached only by a value outside the named roles, which gets no rights at all.
    return RightSet();
}

RightSet RightSet::stored(std::optional<qint64> bits)
{
    // Nothing stored and a stored 0 are opposites: the first gives every right, the second none.
    // The constructor drops any bits above the known ones.
    return bits ? RightSet(quint32(*bits)) : every();
}

// Collects the rights that must all be held for this invoice; an empty list means no special right
// is needed.
QList<Right> rightsToStore(const InvoiceStoreFacts &facts, std::optional<double> discountLimit)
{
    QList<Right> needed;
    // A deletion asks for its own right alone, even when the facts also report a change.
    if (facts.deletesStored)
        needed << Right::DeleteInvoice;
    else if (facts.changesStored)
        needed << Right::ChangeInvoice;
    // The limit itself is still allowed: with a limit of 10, a discount of 10 needs no right and
    // 10.5 does. Without a limit this right is not asked for.
    if (discountLimit && facts.discountPercent > *discountLimit)
        needed << Right::DiscountAboveLimit;
    if (facts.sellsBelowCost)
        needed << Right::SellBelowCost;
    return needed;
}

const QList<Right> &allRights()
{
    // Written out by hand, so a new right must be added here as well as to the enum, the bit mask
    // in RightSet and nameOf.
    static const QList<Right> rights{Right::ChangeInvoice, Right::DeleteInvoice, Right::DiscountAboveLimit,
                                     Right::SellBelowCost, Right::SeeCosts,      Right::Cheques,
                                     Right::Expenses,      Right::Restore,       Right::Settings,
                                     Right::ManageUsers,   Right::CloseShift,    Right::Reprint,
                                     Right::MoveYear};
    return rights;
}

const QList<Role> &allRoles()
{
    static const QList<Role> roles{Role::Owner, Role::Manager, Role::Cashier, Role::Accountant};
    return roles;
}

namespace RightTexts {

QString nameOf(Right right)
{
    switch (right) {
    case Right::ChangeInvoice:
        return QStringLiteral("اصلاح فاکتور ثبت شده");
    case Right::DeleteInvoice:
        return QStringLiteral("حذف فاکتور");
    case Right::DiscountAboveLimit:
        return QStringLiteral("تخفيف بيش از حد تعيين شده");
    case Right::SellBelowCost:
        return QStringLiteral("فروش زير قيمت خريد");
    case Right::SeeCosts:
        return QStringLiteral("ديدن قيمت خريد، بهاي تمام شده و سود");
    case Right::Cheques:
        return QStringLiteral("تسويه حساب و تغيير چک");
    case Right::Expenses:
        return QStringLiteral("هزينه‌ها");
    case Right::Restore:
        return QStringLiteral("بازيابي پشتيبان");
    case Right::Settings:
        return QStringLiteral("تغيير تنظيمات");
    case Right::ManageUsers:
        return QStringLiteral("مديريت کاربران");
    case Right::CloseShift:
        return QStringLiteral("بستن شيفت");
    case Right::Reprint:
        return QStringLiteral("چاپ دوباره فاکتور");
    case Right::MoveYear:
        return QStringLiteral("انتقال سال");
    }
    // The switch has no default, which lets a compiler warn about a right left without a name; an
    // unknown value gives an empty text.
    return {};
}

QString nameOf(Role role)
{
    switch (role) {
    case Role::Owner:
        return QStringLiteral("مالک");
    case Role::Manager:
        return QStringLiteral("مدير فروشگاه");
    case Role::Cashier:
        return QStringLiteral("صندوقدار");
    case Role::Accountant:
        return QStringLiteral("حسابدار");
    }
    return {};
}

QString askOverride(const QList<Right> &rights)
{
    QStringList names;
    // Each name gets its own quotes before joining, so two missing rights read as two quoted names
    // with "and" between them.
    for (Right right : rights)
        names << QStringLiteral("«%1»").arg(nameOf(right));
    return QStringLiteral("شما اجازه %1 را نداريد.\nآيا کاربري که اين اجازه را دارد آن را تاييد "
                          "مي‌کند؟")
        .arg(names.join(QStringLiteral(" و ")));
}

} // namespace RightTexts
} // namespace bazarnova
