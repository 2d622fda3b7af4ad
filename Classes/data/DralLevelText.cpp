/*
 * Parses a level text in one forward pass straight into dot and line records. DralLevelText::read
 * drives a Cursor through the templates object and array, which handle brackets and commas and
 * hand each key or element to a lambda; readDot and readLine do the same one level down. The first
 * piece that does not fit returns false, which travels straight up through the callers. The figure
 * may then be half filled, so it is only good after a true result.
 */
#include "data/DralLevelText.h"

#include <climits>
#include <cstring>

#include "rules/LevelLimits.h"

namespace {

// Read position in a text that need not end in a zero byte, so the end is tested before a
// character is read. After key or integer fails, the position may have moved, so no other reading
// is tried from there.
class Cursor {
public:
    Cursor(const char* begin, const char* end) : m_p(begin), m_end(end) {}

    void skipSpace()
    {
        // The game writes no white space: most calls find a character above the space.
        if (m_p<m_end&& static_cast<unsigned char>(*m_p)> ' ')
            return;
        while (m_p < m_end && (*m_p == ' ' || *m_p == '\t' || *m_p == '\n' || *m_p == '\r'))
            ++m_p;
    }
    bool atEnd()
    {
        skipSpace();
        return m_p == m_end;
    }
    bool take(char c)
    {
        skipSpace();
        if (m_p < m_end && *m_p == c) {
            ++m_p;
            return true;
        }
        return false;
    }
    bool peek(char c)
    {
        skipSpace();
        return m_p < m_end && *m_p == c;
    }
    // A key without escapes; its text is [key, key + length).
    bool key(const char*& key, size_t& length)
    {
        if (!take('"'))
            return false;
        // Points into the text itself with no zero after the key, so it lives only as long as the
        // text and is compared by length.
        key = m_p;
        while (m_p < m_end && *m_p != '"') {
            if (*m_p == '\\' || static_cast<unsigned char>(*m_p) < 0x20)
                return false;
            ++m_p;
        }
        if (m_p == m_end)
            return false;
        length = size_t(m_p - key);
        ++m_p;
        return take(':');
    }
    // -?[1-9][0-9]* or 0, within int: what JsonCpp reads as an integer of int range.
    bool integer(int& out)
    {
        skipSpace();
        bool negative = false;
        if (m_p < m_end && *m_p == '-') {
            negative = true;
            ++m_p;
        }
        if (m_p == m_end || *m_p < '0' || *m_p > '9')
            return false;
        if (*m_p == '0' && m_p + 1 < m_end && m_p[1] >= '0' && m_p[1] <= '9')
            return false;
        long long value = 0;
        while (m_p < m_end && *m_p >= '0' && *m_p <= '9') {
            value = value * 10 + (*m_p - '0');
            // Tested after each digit, so value is at most 2^32 before the next multiplication and
            // long long cannot overflow. The bound leaves room for 2147483648, which the range
            // test below accepts with a minus sign and refuses without.
            if (value > 1LL << 32)
                return false;
            ++m_p;
        }
        if (m_p < m_end && (*m_p == '.' || *m_p == 'e' || *m_p == 'E'))
            return false;
        if (negative)
            value = -value;
        if (value < INT_MIN || value > INT_MAX)
            return false;
        out = int(value);
        return true;
    }
    // true, false, or an integer (non-zero is true), as the line reader takes flags.
    bool flag(bool& out)
    {
        skipSpace();
        // A mismatch in literal moves nothing, so the next form can be tried from the same place.
        if (literal("true")) {
            out = true;
            return true;
        }
        if (literal("false")) {
            out = false;
            return true;
        }
        int value = 0;
        if (!integer(value))
            return false;
        out = value != 0;
        return true;
    }

private:
    bool literal(const char* word)
    {
        const size_t n = std::strlen(word);
        if (size_t(m_end - m_p) < n || std::memcmp(m_p, word, n) != 0)
            return false;
        // The word must end here: true1 is no flag.
        const char* after = m_p + n;
        if (after < m_end && ((*after >= 'a' && *after <= 'z') || (*after >= '0' && *after <= '9')))
            return false;
        m_p = after;
        return true;
    }

    const char* m_p;
    const char* m_end;
};

bool is(const char* key, size_t length, const char* name)
{
    return std::strlen(name) == length && std::memcmp(key, name, length) == 0;
}

// `{ member, ... }` where each member is read by `member(key, length)` (false: not
// plain). `seen` guards against a key twice, one bit a key index.
template <typename Member>
bool object(Cursor& in, Member member)
{
    if (!in.take('{'))
        return false;
    if (in.take('}'))
        return true;
    // A comma demands another key, so a comma before the closing brace fails in in.key. The member
    // callback must leave the cursor just past its value.
    do {
        const char* key = nullptr;
        size_t length = 0;
        if (!in.key(key, length) || !member(key, length))
            return false;
    } while (in.take(','));
    return in.take('}');
}

template <typename Element>
bool array(Cursor& in, Element element)
{
    if (!in.take('['))
        return false;
    if (in.take(']'))
        return true;
    do {
        if (!element())
            return false;
    } while (in.take(','));
    return in.take(']');
}

// Marks key number `bit` as seen; false when it was already.
bool once(unsigned& seen, unsigned bit)
{
    if (seen & (1u << bit))
        return false;
    seen |= 1u << bit;
    return true;
}

bool readDot(Cursor& in, DralLevelText::Dot& dot)
{
    // once comes before the read, so a second id fails before it can overwrite the first. Keys may
    // come in any order, and an absent one keeps the record's default 0.
    unsigned seen = 0;
    return object(in, [&](const char* key, size_t length) {
        if (is(key, length, "id"))
            return once(seen, 0) && in.integer(dot.id);
        if (is(key, length, "x"))
            return once(seen, 1) && in.integer(dot.x);
        if (is(key, length, "y"))
            return once(seen, 2) && in.integer(dot.y);
        return false;
    });
}

bool readLine(Cursor& in, DralLevelText::Line& line)
{
    unsigned seen = 0;
    return object(in, [&](const char* key, size_t length) {
        if (is(key, length, "id"))
            return once(seen, 0) && in.integer(line.id);
        if (is(key, length, "d1"))
            return once(seen, 1) && in.integer(line.d1);
        if (is(key, length, "d2"))
            return once(seen, 2) && in.integer(line.d2);
        if (is(key, length, "dash"))
            return once(seen, 3) && in.flag(line.dash);
        if (is(key, length, "dir"))
            return once(seen, 4) && in.flag(line.dir);
        return false;
    });
}

}  // namespace

bool DralLevelText::read(const char* begin, const char* end, Figure& out)
{
    // Cleared rather than replaced, so a figure kept for many texts keeps its room.
    out.dots.clear();
    out.lines.clear();
    // levelResponsed reuses one figure, so without this reset a level lacking a counter would take
    // over the previous level's.
    out.hasDots = out.hasLines = out.hasMaxDot = out.hasMaxLine = false;
    out.maxDot = out.maxLine = 0;
    Cursor in(begin, end);
    unsigned seen = 0;
    const bool plain = object(in, [&](const char* key, size_t length) {
        if (is(key, length, "dotmap")) {
            // Set for an empty list too, which tells it from an absent member.
            out.hasDots = true;
            return once(seen, 0) && array(in, [&] {
                       out.dots.emplace_back();
                       // The entry is added first and counted after: with a limit of N, entry N +
                       // 1 is appended but refused before any of it is read.
                       return out.dots.size() <= size_t(kDralMaxLevelDots) && readDot(in, out.dots.back());
                   });
        }
        if (is(key, length, "linemap")) {
            out.hasLines = true;
            return once(seen, 1) && array(in, [&] {
                       out.lines.emplace_back();
                       return out.lines.size() <= size_t(kDralMaxLevelLines) && readLine(in, out.lines.back());
                   });
        }
        if (is(key, length, "max_dot_index")) {
            out.hasMaxDot = true;
            return once(seen, 2) && in.integer(out.maxDot);
        }
        if (is(key, length, "max_line_index")) {
            out.hasMaxLine = true;
            return once(seen, 3) && in.integer(out.maxLine);
        }
        return false;
    });
    // White space may follow the closing brace, such as the line feed jsonString ends with; an
    // empty text has already failed at the opening brace.
    return plain && in.atEnd();
}
