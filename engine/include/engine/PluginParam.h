#pragma once
// One typed parameter of a named plug-in call: a text or an integer. Calls take them
// by pointer in a list ended by null, as PluginProtocol::callFuncWithParam shows.
#include <string>

namespace engine {

class PluginParam {
public:
    enum class ParamType { Int, Text };

    explicit PluginParam(int number);
    explicit PluginParam(long long number);
    explicit PluginParam(const char* text);  // null is taken as ""
    explicit PluginParam(const std::string& text);

    ParamType getCurrentType() const { return m_type; }
    long long getIntValue() const { return m_number; }
    const std::string& getStringValue() const { return m_text; }

private:
    ParamType m_type;
    long long m_number = 0;
    std::string m_text;
};

}  // namespace engine
