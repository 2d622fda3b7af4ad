#pragma once
// Listener for the end of a share: shows the outcome in a message box.
#include <string>

class MyShareResult {
public:
    virtual ~MyShareResult() = default;
    // code 0 is success; text is the plug-in's message.
    virtual void onShareResult(int code, const std::string& text);
};
