/*
 * Builds plug-in parameters tagged as a number or a text; both integer widths share one tag.
 */
#include "engine/PluginParam.h"

namespace engine {

PluginParam::PluginParam(int number) : m_type(ParamType::Int), m_number(number) {}

PluginParam::PluginParam(long long number) : m_type(ParamType::Int), m_number(number) {}

// A null text becomes an empty string, because std::string must not be built from a null pointer.
PluginParam::PluginParam(const char* text) : m_type(ParamType::Text), m_text(text ? text : "") {}

PluginParam::PluginParam(const std::string& text) : m_type(ParamType::Text), m_text(text) {}

}  // namespace engine
