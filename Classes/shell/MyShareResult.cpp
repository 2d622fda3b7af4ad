/*
 * Builds a message box title from the result code, zero against everything else, and shows the
 * plug-in's text under it.
 */
#include "shell/MyShareResult.h"

#include <cstdio>
#include <cstring>

#include "engine/MessageBox.h"

void MyShareResult::onShareResult(int code, const std::string& text)
{
    char title[1024];
    std::memset(title, 0, sizeof(title));
    std::snprintf(title, sizeof(title), "Share %s", code == 0 ? "Successed" : "Failed");
    engine::showMessageBox(text, title);
}
