#include "engine/platform/JsonNesting.h"

namespace engine {

namespace {

// From just past an opening quote: just past the closing quote, or end when there is none.
const char* pastString(const char* p, const char* end)
{
    while (p < end) {
        const char c = *p++;
        if (c == '\\' && p < end)
            ++p;  // the escaped character, a quote too, is part of the string
        else if (c == '"')
            return p;
    }
    return end;
}

// From a '/' outside strings: just past the comment it starts, as the readers take one
// ("//" to the end of the line, "/*" to the next "*/"), or end when it runs to the end
// of the text; just past the '/' when no comment starts there (the readers fail there).
const char* pastComment(const char* p, const char* end)
{
    if (end - p < 2)
        return end;
    if (p[1] == '/') {
        for (const char* q = p + 2; q < end; ++q) {
            if (*q == '\n' || *q == '\r')
                return q + 1;
        }
        return end;
    }
    if (p[1] == '*') {
        // The opening star is not part of the closing "*/": "/*/" is still open.
        for (const char* q = p + 2; q + 1 < end; ++q) {
            if (q[0] == '*' && q[1] == '/')
                return q + 2;
        }
        return end;
    }
    return p + 1;
}

}  // namespace

int jsonNestingDepth(const char* begin, const char* end)
{
    int depth = 0;
    int deepest = 0;
    const char* p = begin;
    while (p < end) {
        const char c = *p;
        if (c == '"') {
            p = pastString(p + 1, end);
            continue;
        }
        if (c == '/') {
            p = pastComment(p, end);
            continue;
        }
        if (c == '[' || c == '{') {
            if (++depth > deepest)
                deepest = depth;
        } else if ((c == ']' || c == '}') && depth > 0) {
            --depth;
        }
        ++p;
    }
    return deepest;
}

}  // namespace engine
