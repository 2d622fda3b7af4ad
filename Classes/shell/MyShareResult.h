#pragma once
// Listener for the end of a share: shows the outcome in a message box.
#include <string>

#include "engine/SharePluginApi.h"

class MyShareResult : public engine::ShareResultListener {
public:
    // code 0 is success; text is the plug-in's message.
    void onShareResult(int code, const std::string& text) override;
};
