#pragma once
// How the ad classes read the values the build is configured with (the networks'
// developer ids, the ad-setting server's base address): a lookup by key that the
// application hands them at start, so they never reach into the application's own
// configuration. Without one every value reads as "".
#include <functional>
#include <string>

using QZAdConfigLookup = std::function<std::string(const std::string& key)>;
