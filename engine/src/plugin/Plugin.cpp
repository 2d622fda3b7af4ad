/*
 * Wraps a plug-in's C function table and its instance pointer in a C++ object. A null function
 * entry is skipped, but m_table itself is read unchecked and must outlive the object. Both
 * callMethod forms meet in the vector one, which builds an array closed by an end marker.
 */
#include "engine/Plugin.h"

#include <cstdarg>

#include "engine/PluginAbi.h"
#include "engine/PluginArg.h"

namespace engine {

const char* pluginKindName(PluginKind kind)
{
    switch (kind) {
        case PluginKind::Analytics:
            return "analytics";
        case PluginKind::Social:
            return "social";
        case PluginKind::Ads:
            return "ads";
    }
    return "unknown";
}

Plugin::Plugin(const std::string& name, const engine_plugin* table, void* self)
    : m_name(name), m_table(table), m_self(self)
{}

Plugin::~Plugin()
{
    closePlugin();
}

void Plugin::closePlugin()
{
    if (m_closed)
        return;
    // Set before the call, so closing by hand and then destroying, or a close that comes back
    // here, reaches the plug-in once.
    m_closed = true;
    if (m_table->close)
        m_table->close(m_self);
}

PluginKind Plugin::getKind() const
{
    return static_cast<PluginKind>(m_table->kind);
}

void Plugin::setDebugMode(bool on)
{
    if (m_table->set_debug_mode)
        m_table->set_debug_mode(m_self, on ? 1 : 0);
}

std::string Plugin::getVersion()
{
    const char* version = m_table->get_version ? m_table->get_version(m_self) : nullptr;
    return version ? version : "";
}

void Plugin::callMethod(const char* funcName, PluginArg* param, ...)
{
    std::vector<PluginArg*> params;
    va_list rest;
    va_start(rest, param);
    // The list must end with a null PluginArg*, as nothing else stops the loop; a null first param
    // means no arguments.
    for (PluginArg* p = param; p; p = va_arg(rest, PluginArg*))
        params.push_back(p);
    va_end(rest);
    callMethod(funcName, params);
}

void Plugin::callMethod(const char* funcName, const std::vector<PluginArg*>& params)
{
    if (!m_table->call_function || !funcName)
        return;
    std::vector<engine_plugin_param> raw;
    for (const PluginArg* p : params) {
        // A null in the vector ends the list too: {a, null, b} passes only a.
        if (!p)
            break;
        engine_plugin_param r{};
        if (p->getKind() == PluginArg::Kind::Int) {
            r.type = ENGINE_PLUGIN_PARAM_INT;
            r.text = "";
            r.number = p->getNumber();
        } else {
            r.type = ENGINE_PLUGIN_PARAM_TEXT;
            // Borrowed, not copied: the arguments must outlive call_function.
            r.text = p->getText().c_str();
        }
        raw.push_back(r);
    }
    engine_plugin_param end{};
    end.type = ENGINE_PLUGIN_PARAM_END;
    end.text = "";
    raw.push_back(end);
    m_table->call_function(m_self, funcName, raw.data());
}

}  // namespace engine
