#pragma once

// libFuzzer entry points over the value parsers and the restore stream. Each checks
// properties, not only that nothing crashes: a property that fails aborts with its text,
// which libFuzzer (and the corpus test) report as a failure.
#include <QByteArray>
#include <QString>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

#define FUZZ_CHECK(condition)                                                                                          \
    do {                                                                                                               \
        if (!(condition)) {                                                                                            \
            std::fprintf(stderr, "%s:%d: property failed: %s\n", __FILE__, __LINE__, #condition);                      \
            std::abort();                                                                                              \
        }                                                                                                              \
    } while (false)

namespace bazarnova::fuzz {

// The input as text: UTF-8, so that Persian digits and separators are reached too.
inline QString textOf(const uint8_t *data, size_t size)
{
    return QString::fromUtf8(reinterpret_cast<const char *>(data), qsizetype(size));
}

// Reads little-endian whole numbers off the input, 0 once it runs out.
class Bytes {
public:
    Bytes(const uint8_t *data, size_t size) : m_data(data), m_size(size) {}
    template <typename T>
    T take()
    {
        T value = 0;
        for (size_t i = 0; i < sizeof(T) && m_at < m_size; ++i)
            value = T(value | T(T(m_data[m_at++]) << (8 * i)));
        return value;
    }

private:
    const uint8_t *m_data;
    size_t m_size;
    size_t m_at = 0;
};

} // namespace bazarnova::fuzz

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size);
