#pragma once
// One typed parameter of a named plug-in call: a text or an integer. Calls take them
// by pointer in a list ended by null, as Plugin::callMethod shows.
#include <string>

namespace engine {

class PluginArg {
public:
    enum class Kind { Int, Text };

    explicit PluginArg(int number);
    explicit PluginArg(long long number);
    explicit PluginArg(const char* text);  // null is taken as ""
    explicit PluginArg(const std::string& text);

    Kind getKind() const { return m_kind; }
    long long getNumber() const { return m_number; }
    const std::string& getText() const { return m_text; }

private:
    Kind m_kind;
    long long m_number = 0;
    std::string m_text;
};

}  // namespace engine
