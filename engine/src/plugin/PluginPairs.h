#pragma once
// A PluginInfo map in the plug-in interface's form: pairs ended by a null key, pointing
// into the map (which must outlive the pairs).
#include <vector>

#include "engine/PluginAbi.h"
#include "engine/Plugin.h"

namespace engine {

inline std::vector<engine_plugin_pair> toPluginPairs(const PluginInfo& info)
{
    std::vector<engine_plugin_pair> pairs;
    pairs.reserve(info.size() + 1);
    for (const auto& entry : info)
        pairs.push_back(engine_plugin_pair{entry.first.c_str(), entry.second.c_str()});
    pairs.push_back(engine_plugin_pair{nullptr, nullptr});
    return pairs;
}

}  // namespace engine
