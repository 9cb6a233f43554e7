#pragma once

#include <QString>

#include <optional>
#include <utility>

namespace bazarnova {

// Why an operation did not go through, for screens that react differently (the text is
// only ever shown, never compared).
enum class Problem {
    None,
    Refused,     // a rule of the shop said no; the message says which
    Failed,      // the file could not be read or written; the SQL error is in the log
    BeyondLimit, // an amount outside the stored range
    Unreadable,  // a value that is not a number
    Duplicate,   // a name or code that is already taken
    InUse,       // still referred to elsewhere (a party with open invoices)
    OverStock,   // more goods than the stock on hand
};

// The result of a core operation that may be refused: a value, or the problem and the
// Persian message the screen shows instead. Core services never open windows themselves.
template <typename T>
class Outcome {
public:
    static Outcome success(T value) { return Outcome(std::move(value), {}, Problem::None); }
    static Outcome failure(QString message, Problem problem = Problem::Refused)
    {
        return Outcome(std::nullopt, std::move(message), problem);
    }
    // The same failure carried on as another type.
    template <typename U>
    static Outcome failure(const Outcome<U> &other)
    {
        return Outcome(std::nullopt, other.error(), other.problem());
    }

    bool ok() const { return m_value.has_value(); }
    explicit operator bool() const { return ok(); }
    const T &value() const { return *m_value; }
    T valueOr(T fallback) const { return m_value.value_or(std::move(fallback)); }
    const QString &error() const { return m_error; }
    Problem problem() const { return m_problem; }

private:
    Outcome(std::optional<T> value, QString error, Problem problem)
        : m_value(std::move(value)), m_error(std::move(error)), m_problem(problem)
    {
    }
    std::optional<T> m_value;
    QString m_error;
    Problem m_problem;
};

// For operations that return nothing but may fail.
struct Done {};
using Status = Outcome<Done>;
inline Status succeeded()
{
    return Status::success(Done{});
}
inline Status failed(QString message, Problem problem = Problem::Refused)
{
    return Status::failure(std::move(message), problem);
}

} // namespace bazarnova
