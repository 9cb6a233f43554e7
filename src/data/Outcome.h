#pragma once

#include <QString>

#include <optional>
#include <utility>

namespace bazarnova {

// The result of a core operation that may be refused: a value, or the Persian
// message the screen shows instead. Core services never open windows themselves.
template <typename T>
class Outcome {
public:
    static Outcome success(T value) { return Outcome(std::move(value), {}); }
    static Outcome failure(QString message) { return Outcome(std::nullopt, std::move(message)); }

    bool ok() const { return m_value.has_value(); }
    explicit operator bool() const { return ok(); }
    const T &value() const { return *m_value; }
    T valueOr(T fallback) const { return m_value.value_or(std::move(fallback)); }
    const QString &error() const { return m_error; }

private:
    Outcome(std::optional<T> value, QString error) : m_value(std::move(value)), m_error(std::move(error)) {}
    std::optional<T> m_value;
    QString m_error;
};

// For operations that return nothing but may fail.
struct Done {};
using Status = Outcome<Done>;
inline Status succeeded() { return Status::success(Done{}); }
inline Status failed(QString message) { return Status::failure(std::move(message)); }

} // namespace bazarnova
