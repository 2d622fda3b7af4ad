#pragma once
// xorshift64*: a small generator that gives the same numbers on every platform, so the
// generated sources and the difficulty measure never depend on the platform's random
// library.
#include <cstdint>
#include <utility>
#include <vector>

class Rng {
public:
    explicit Rng(uint64_t seed) : m_state(seed ? seed : 0x9e3779b97f4a7c15ULL) {}
    // A number in [0, n); 0 when n <= 0.
    int below(int n)
    {
        m_state ^= m_state >> 12;
        m_state ^= m_state << 25;
        m_state ^= m_state >> 27;
        return n <= 0 ? 0 : int((m_state * 0x2545f4914f6cdd1dULL) % uint64_t(n));
    }
    template <class T>
    void shuffle(std::vector<T>& v)
    {
        for (size_t i = v.size(); i > 1; --i)
            std::swap(v[i - 1], v[size_t(below(int(i)))]);
    }

private:
    uint64_t m_state;
};
