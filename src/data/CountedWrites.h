#pragma once

#include "data/PreparedStatement.h"

#include <initializer_list>

namespace bazarnova {

// The writes of a store's operations, counted from the start of each operation, so
// that a test can make one of them fail as a full disk would and see the whole
// operation roll back. Stores that take part in one operation share one counter.
class CountedWrites {
public:
    // The write (from 0) at which the next operation fails.
    void failAt(int statement) { m_failAt = statement; }

    // Runs a write of the operation in progress; false when it failed.
    bool run(PreparedStatement &statement, std::initializer_list<QVariant> values)
    {
        if (m_written++ == m_failAt)
            return false;
        return statement.run(values);
    }

    // Held for the length of an operation: the first one counts from 0, one started
    // inside it goes on counting, and the asked-for failure ends with the outer one.
    class Operation {
    public:
        explicit Operation(CountedWrites &writes) : m_writes(writes)
        {
            if (m_writes.m_depth++ == 0)
                m_writes.m_written = 0;
        }
        ~Operation()
        {
            if (--m_writes.m_depth == 0)
                m_writes.m_failAt = -1;
        }
        Operation(const Operation &) = delete;
        Operation &operator=(const Operation &) = delete;

    private:
        CountedWrites &m_writes;
    };

private:
    int m_failAt = -1;
    int m_written = 0;
    int m_depth = 0;
};

} // namespace bazarnova
