// The form of PluginLibrary for builds that cannot load code at run time (the browser
// build): every open is refused, and the manager says so in the log.
#include "plugin/PluginLibrary.h"

namespace engine {

bool PluginLibrary::isAvailable()
{
    return false;
}

std::unique_ptr<PluginLibrary> PluginLibrary::open(const std::string&, std::string& error)
{
    error = "plug-ins are not available in this build";
    return nullptr;
}

PluginLibrary::~PluginLibrary() = default;

void* PluginLibrary::symbol(const char*) const
{
    return m_handle;  // never set here: no library is ever open
}

}  // namespace engine
