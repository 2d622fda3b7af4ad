#pragma once
// One JSON object a line, for the example plug-ins' record files: members are added in
// order and the line is appended to a file in one write.
#include <cstdio>
#include <string>

class JsonLine {
public:
    JsonLine& text(const char* key, const std::string& value)
    {
        member(key);
        quote(value);
        return *this;
    }
    JsonLine& number(const char* key, long long value)
    {
        member(key);
        m_line += std::to_string(value);
        return *this;
    }
    JsonLine& boolean(const char* key, bool value)
    {
        member(key);
        m_line += value ? "true" : "false";
        return *this;
    }
    // A value already in JSON form (an array or object built by the caller).
    JsonLine& raw(const char* key, const std::string& json)
    {
        member(key);
        m_line += json;
        return *this;
    }
    std::string str() const { return m_line + "}"; }

    static std::string quoted(const std::string& value)
    {
        JsonLine l;
        l.m_line.clear();
        l.quote(value);
        return l.m_line;
    }
    // Appends the line and a line feed; false when the file cannot be written.
    bool appendTo(const std::string& path) const
    {
        std::FILE* file = std::fopen(path.c_str(), "ab");
        if (!file)
            return false;
        std::string line = str() + "\n";
        bool ok = std::fwrite(line.data(), 1, line.size(), file) == line.size();
        return std::fclose(file) == 0 && ok;
    }

private:
    void member(const char* key)
    {
        if (m_line.size() > 1)
            m_line += ",";
        quote(key);
        m_line += ":";
    }
    void quote(const std::string& value)
    {
        m_line += '"';
        for (unsigned char c : value) {
            if (c == '"' || c == '\\') {
                m_line += '\\';
                m_line += char(c);
            } else if (c < 0x20) {
                char escaped[8];
                std::snprintf(escaped, sizeof(escaped), "\\u%04x", c);
                m_line += escaped;
            } else {
                m_line += char(c);
            }
        }
        m_line += '"';
    }
    std::string m_line = "{";
};
