#pragma once

#include <QtGlobal>
#include <iterator>

namespace sampledb {

// splitmix64: the same numbers from the same seed with any compiler and standard library.
inline quint64 mix(quint64 value) {
    value += 0x9E3779B97F4A7C15ULL;
    value = (value ^ (value >> 30)) * 0xBF58476D1CE4E5B9ULL;
    value = (value ^ (value >> 27)) * 0x94D049BB133111EBULL;
    return value ^ (value >> 31);
}

inline quint64 mix(quint64 a, quint64 b) {
    return mix(a ^ mix(b));
}

class Random {
public:
    explicit Random(quint64 seed) : m_state(seed) {}

    quint64 next() {
        m_state += 0x9E3779B97F4A7C15ULL;
        quint64 z = m_state;
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ULL;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBULL;
        return z ^ (z >> 31);
    }
    // The small bias of the modulo does not matter for sample data.
    qint64 below(qint64 count) { return count > 0 ? qint64(next() % quint64(count)) : 0; }
    qint64 between(qint64 low, qint64 high) { return low + below(high - low + 1); }
    bool chance(int percent) { return below(100) < percent; }
    template <typename List>
    const auto& pick(const List& list) {
        return *(std::begin(list) + below(std::size(list)));
    }

private:
    quint64 m_state;
};

}  // namespace sampledb
