/*
 * Tags each argument as a number or a text when it is built; a null C string becomes empty text.
 */
#include "engine/PluginArg.h"

namespace engine {

PluginArg::PluginArg(int number) : m_kind(Kind::Int), m_number(number) {}

PluginArg::PluginArg(long long number) : m_kind(Kind::Int), m_number(number) {}

PluginArg::PluginArg(const char* text) : m_kind(Kind::Text), m_text(text ? text : "") {}

PluginArg::PluginArg(const std::string& text) : m_kind(Kind::Text), m_text(text) {}

}  // namespace engine
