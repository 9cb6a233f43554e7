// The identities the taxpayers' system asks for and their check digits.
#include "values/TaxIdentity.h"

#include "values/NumericInput.h"

#include <array>

namespace bazarnova {

namespace {

// Checks identity numbers by length and, where they have one, by check digit. The is… functions
// expect text already normalized; the …Problem functions take it as typed, normalize it, run the
// matching check and return the message to show, or nothing. The Verhoeff functions stand apart
// and share one run over three tables: this one combines the running value with the next digit,
// the second permutes a digit by its place, and the third turns the final value into the check
// digit.
constexpr std::array<std::array<int, 10>, 10> kVerhoeffMultiply{{
    {0, 1, 2, 3, 4, 5, 6, 7, 8, 9},
    {1, 2, 3, 4, 0, 6, 7, 8, 9, 5},
    {2, 3, 4, 0, 1, 7, 8, 9, 5, 6},
    {3, 4, 0, 1, 2, 8, 9, 5, 6, 7},
    {4, 0, 1, 2, 3, 9, 5, 6, 7, 8},
    {5, 9, 8, 7, 6, 0, 4, 3, 2, 1},
    {6, 5, 9, 8, 7, 1, 0, 4, 3, 2},
    {7, 6, 5, 9, 8, 2, 1, 0, 4, 3},
    {8, 7, 6, 5, 9, 3, 2, 1, 0, 4},
    {9, 8, 7, 6, 5, 4, 3, 2, 1, 0},
}};
constexpr std::array<std::array<int, 10>, 8> kVerhoeffPermute{{
    {0, 1, 2, 3, 4, 5, 6, 7, 8, 9},
    {1, 5, 7, 6, 2, 8, 3, 0, 9, 4},
    {5, 8, 0, 3, 7, 9, 6, 1, 4, 2},
    {8, 9, 1, 6, 0, 4, 3, 5, 2, 7},
    {9, 4, 5, 3, 1, 2, 7, 6, 8, 0},
    {4, 2, 8, 6, 5, 7, 3, 9, 0, 1},
    {2, 7, 9, 3, 8, 0, 6, 4, 1, 5},
    {7, 0, 4, 6, 9, 1, 3, 2, 5, 8},
}};
// The digit that brings a running value back to 0: 1 and 4 undo each other, and the rest undo
// themselves.
constexpr std::array<int, 10> kVerhoeffInverse{0, 4, 3, 2, 1, 5, 6, 7, 8, 9};

bool digitsOfLength(const QString &text, int length)
{
    return text.size() == length && onlyLatinDigits(text);
}

int digitAt(const QString &text, int i)
{
    return text.at(i).unicode() - '0';
}

// The running Verhoeff value over the digits, the first offset places from the right.
std::optional<int> verhoeffRun(const QString &digits, int offset)
{
    // Tested before the loop because the digits index the tables directly.
    if (!onlyLatinDigits(digits))
        return std::nullopt;
    int c = 0;
    for (int i = 0; i < digits.size(); ++i) {
        const int digit = digitAt(digits, digits.size() - 1 - i);
        // The permutations repeat after eight places. An offset of 1 keeps place 0 free for a
        // check digit not yet appended.
        c = kVerhoeffMultiply[c][kVerhoeffPermute[(i + offset) % 8][digit]];
    }
    return c;
}

std::optional<QString> problemUnless(const QString &typed, bool (*check)(const QString &), const QString &text)
{
    const QString identity = normalizedIdentity(typed);
    // An empty field is no problem here, so whether an identity is required is for the caller to
    // decide.
    if (identity.isEmpty() || check(identity))
        return std::nullopt;
    return text;
}

} // namespace

std::optional<int> verhoeffDigit(const QString &digits)
{
    // For 236 the running value goes 3, 1, 2, and the inverse of 2 is 3, so the full number is
    // 2363.
    const std::optional<int> c = verhoeffRun(digits, 1);
    if (!c)
        return std::nullopt;
    return kVerhoeffInverse[*c];
}

bool verhoeffValid(const QString &digitsWithCheck)
{
    const std::optional<int> c = verhoeffRun(digitsWithCheck, 0);
    // An empty text also ends on 0, hence the separate test for it.
    return !digitsWithCheck.isEmpty() && c && *c == 0;
}

bool isNationalCode(const QString &code)
{
    // The length is tested first, so at(0) has a character to read. Ten equal digits are refused
    // by hand because they can satisfy the sum: for 1111111111 it is 54, remainder 10, check digit
    // 1.
    if (!digitsOfLength(code, 10) || code == QString(10, code.at(0)))
        return false;
    int sum = 0;
    // Weights run from 10 down to 2. For 0123456789 the sum is 156, the remainder 2 and the check
    // digit 11 - 2 = 9, which matches.
    for (int i = 0; i < 9; ++i)
        sum += digitAt(code, i) * (10 - i);
    const int remainder = sum % 11;
    return digitAt(code, 9) == (remainder < 2 ? remainder : 11 - remainder);
}

bool isNationalId(const QString &id)
{
    static constexpr std::array<int, 10> weights{29, 27, 23, 19, 17, 29, 27, 23, 19, 17};
    // Equal digits can pass the arithmetic here too, as eleven threes do.
    if (!digitsOfLength(id, 11) || id == QString(11, id.at(0)))
        return false;
    // The tenth digit plus 2 is added to every digit before weighting, the tenth included. For
    // 10000000005 that is 2 × 230 + 29 = 489, remainder 5, the last digit.
    const int raise = digitAt(id, 9) + 2;
    int sum = 0;
    for (int i = 0; i < 10; ++i)
        sum += (digitAt(id, i) + raise) * weights[i];
    // A remainder of 10 does not fit in one digit and counts as 0.
    const int check = sum % 11 == 10 ? 0 : sum % 11;
    return digitAt(id, 10) == check;
}

bool isPostalCode(const QString &code)
{
    return digitsOfLength(code, 10);
}

bool isEconomicCode(const QString &code)
{
    // Only these three lengths pass, so 13 digits are refused; no check digit is tested.
    return digitsOfLength(code, 11) || digitsOfLength(code, 12) || digitsOfLength(code, 14);
}

bool isGoodsIdentity(const QString &identity)
{
    return digitsOfLength(identity, 13);
}

bool isBranchCode(const QString &code)
{
    // The empty test is needed because onlyLatinDigits accepts an empty text.
    return !code.isEmpty() && code.size() <= 10 && onlyLatinDigits(code);
}

bool isMemoryId(const QString &id)
{
    if (id.size() != 6)
        return false;
    // Small letters fail here; memoryIdProblem accepts them because normalizing has made them
    // capitals.
    for (const QChar c : id)
        if (!((c >= QLatin1Char('A') && c <= QLatin1Char('Z')) || (c >= QLatin1Char('0') && c <= QLatin1Char('9'))))
            return false;
    return true;
}

// Spaces and hyphens are dropped wherever they stand, so 12345-67890 typed in Persian digits
// becomes 1234567890.
QString normalizedIdentity(const QString &typed)
{
    QString out;
    for (const QChar c : latinDigits(typed))
        if (!c.isSpace() && c != QLatin1Char('-'))
            out.append(c.toUpper());
    return out;
}

std::optional<QString> nationalCodeProblem(const QString &typed)
{
    return problemUnless(typed, isNationalCode, TaxIdentityTexts::BadNationalCode);
}

std::optional<QString> nationalIdProblem(const QString &typed)
{
    return problemUnless(typed, isNationalId, TaxIdentityTexts::BadNationalId);
}

std::optional<QString> personOrCompanyIdProblem(const QString &typed)
{
    // The two checks need 10 and 11 digits, so at most one can match. The lambda captures nothing,
    // which lets it pass as a plain function pointer.
    return problemUnless(
        typed, [](const QString &id) { return isNationalCode(id) || isNationalId(id); },
        TaxIdentityTexts::BadPersonOrCompanyId);
}

std::optional<QString> postalCodeProblem(const QString &typed)
{
    return problemUnless(typed, isPostalCode, TaxIdentityTexts::BadPostalCode);
}

std::optional<QString> economicCodeProblem(const QString &typed)
{
    return problemUnless(typed, isEconomicCode, TaxIdentityTexts::BadEconomicCode);
}

std::optional<QString> goodsIdentityProblem(const QString &typed)
{
    return problemUnless(typed, isGoodsIdentity, TaxIdentityTexts::BadGoodsIdentity);
}

std::optional<QString> branchCodeProblem(const QString &typed)
{
    return problemUnless(typed, isBranchCode, TaxIdentityTexts::BadBranchCode);
}

std::optional<QString> memoryIdProblem(const QString &typed)
{
    return problemUnless(typed, isMemoryId, TaxIdentityTexts::BadMemoryId);
}

} // namespace bazarnova
