#pragma once
// Number conversions shared by the level records and the level manager: texts as
// atoi reads them (sign and leading digits, 0 when there are none) but clamped to the
// int range instead of overflowing, and floats cut toward zero the same safe way.
#include <cstdlib>
#include <climits>
#include <cmath>

inline int dralAtoi(const char* text)
{
    if (!text)
        return 0;
    long long value = std::strtoll(text, nullptr, 10);
    if (value > INT_MAX)
        return INT_MAX;
    if (value < INT_MIN)
        return INT_MIN;
    return int(value);
}

inline int dralTruncate(float value)
{
    if (std::isnan(value))
        return 0;
    if (value >= 2147483647.0f)
        return INT_MAX;
    if (value <= -2147483648.0f)
        return INT_MIN;
    return int(value);
}
