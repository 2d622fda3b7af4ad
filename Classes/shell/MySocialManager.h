#pragma once
// The social-share manager: holds the "SocialWeibo" plug-in and the listener that
// shows share results. Without the plug-in, loading stops after the attempt and
// shareByMode does nothing.
#include <map>
#include <string>

namespace engine {
class SharePluginApi;
}
class MyShareResult;

// The share target of shareByMode; only kShareModeSocial has one.
enum MyShareMode { kShareModeNone = 0, kShareModeSocial = 2 };

class MySocialManager {
public:
    static MySocialManager* sharedSocialManager();
    // Destroys the instance and unloads every plug-in; not called by the game.
    static void purgeManager();
    static MySocialManager* s_pManager;

    virtual ~MySocialManager();
    void loadSocialPlugin();
    void unloadSocialPlugin();
    void shareByMode(const std::map<std::string, std::string>& info, int mode);

    MyShareResult* shareResultListener() const { return m_pListener; }
    engine::SharePluginApi* socialPlugin() const { return m_pSocial; }

private:
    MySocialManager() = default;
    engine::SharePluginApi* m_pSocial = nullptr;  // null when the plug-in is not loaded
    MyShareResult* m_pListener = nullptr;         // owned; made by the first loadSocialPlugin
};
