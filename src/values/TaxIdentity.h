// The identities the taxpayers' system asks for: national codes and IDs, postal codes, goods identities, check digits.
#pragma once

#include <QString>

#include <optional>

namespace bazarnova {

namespace TaxIdentityTexts {
inline const QString BadNationalCode = QStringLiteral("كد ملي بايد ۱۰ رقم با رقم كنترل درست باشد");
inline const QString BadNationalId = QStringLiteral("شناسه ملي بايد ۱۱ رقم با رقم كنترل درست باشد");
inline const QString BadPersonOrCompanyId =
    QStringLiteral("كد ملي (۱۰ رقم) يا شناسه ملي (۱۱ رقم) با رقم كنترل درست وارد نماييد");
inline const QString BadPostalCode = QStringLiteral("كد پستي بايد ۱۰ رقم باشد");
inline const QString BadEconomicCode = QStringLiteral("كد اقتصادي بايد ۱۱، ۱۲ يا ۱۴ رقم باشد");
inline const QString BadGoodsIdentity = QStringLiteral("شناسه كالا/خدمت بايد ۱۳ رقم باشد");
inline const QString BadBranchCode = QStringLiteral("كد شعبه بايد حداكثر ۱۰ رقم باشد");
inline const QString BadMemoryId = QStringLiteral("شناسه يكتاي حافظه مالياتي بايد ۶ حرف يا رقم لاتين باشد");
} // namespace TaxIdentityTexts

// The Verhoeff check digit of a string of decimal digits (none when a character is no digit),
// and whether a string ends in its right one.
std::optional<int> verhoeffDigit(const QString &digits);
bool verhoeffValid(const QString &digitsWithCheck);

// A person's national code: 10 digits whose last is the mod-11 check of the first nine
// (weights 10 down to 2); ten equal digits are no code.
bool isNationalCode(const QString &code);
// A company's national ID: 11 digits whose last is the mod-11 check of the first ten,
// each raised by the tenth digit plus 2 and weighted 29 27 23 19 17 twice.
bool isNationalId(const QString &id);
bool isPostalCode(const QString &code);
bool isEconomicCode(const QString &code);
bool isGoodsIdentity(const QString &identity);
bool isBranchCode(const QString &code);
// The six Latin letters or digits the taxpayers' system gives a shop's tax memory.
bool isMemoryId(const QString &id);

// What a party is to the taxpayers' system.
enum class TaxPartyKind { Person = 1, Company = 2 };

// A typed identity with Persian digits made Latin and spaces and dashes dropped; an empty
// one is allowed (it is not asked for), anything else must pass its check. The refusal's
// text when it does not.
QString normalizedIdentity(const QString &typed);
std::optional<QString> nationalCodeProblem(const QString &typed);
std::optional<QString> nationalIdProblem(const QString &typed);
// A national code or a national ID, by its length.
std::optional<QString> personOrCompanyIdProblem(const QString &typed);
std::optional<QString> postalCodeProblem(const QString &typed);
std::optional<QString> economicCodeProblem(const QString &typed);
std::optional<QString> goodsIdentityProblem(const QString &typed);
std::optional<QString> branchCodeProblem(const QString &typed);
std::optional<QString> memoryIdProblem(const QString &typed);

} // namespace bazarnova
