#pragma once
// An ads plug-in: developer information, and showing or hiding ads of a type.
// Ad type 0 is a banner; position codes are the plug-in's (4 bottom, 0 centre).
#include "engine/Plugin.h"

namespace engine {

class AdsPluginApi : public Plugin {
public:
    using Plugin::Plugin;
    void setDeveloperInfo(const PluginInfo& info);
    void showAds(int adType, int sizeEnum, int position);
    void hideAds(int adType);
};

}  // namespace engine
