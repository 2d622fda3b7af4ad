/*
 * Measures how deeply brackets nest in a JSON text in one pass without parsing it; [{"a":"]["}]
 * gives 2, since brackets inside strings do not count.
 */
#include "engine/platform/JsonNesting.h"

namespace engine {

int jsonNestingDepth(const char* begin, const char* end)
{
    int depth = 0;
    int deepest = 0;
    bool inString = false;
    for (const char* p = begin; p < end; ++p) {
        const char c = *p;
        if (inString) {
            if (c == '\\')
                ++p;  // the escaped character, a quote too, is part of the string
            else if (c == '"')
                inString = false;
            continue;
        }
        if (c == '"') {
            inString = true;
        } else if (c == '[' || c == '{') {
            if (++depth > deepest)
                deepest = depth;
        } else if ((c == ']' || c == '}') && depth > 0) {
            // A closer with nothing open is skipped, so "]][" still gives 1.
            --depth;
        }
    }
    return deepest;
}

}  // namespace engine
