/*
 * Connects the social plug-in to the configuration and to a listener this manager owns. Loading
 * fetches the plug-in, gives it the developer information and registers the listener; sharing then
 * passes straight to it. The plug-in itself belongs to the plug-in manager, so only a plain
 * pointer is kept here.
 */
#include "shell/MySocialManager.h"

#include "engine/PluginManager.h"
#include "engine/SharePluginApi.h"
#include "common/GameSingletons.h"
#include "shell/AppConfig.h"
#include "shell/MyShareResult.h"

MySocialManager* MySocialManager::s_pManager = nullptr;

MySocialManager* MySocialManager::sharedSocialManager()
{
    return GameSingletons::shared(
        s_pManager, [] { return new MySocialManager(); }, purgeManager);
}

void MySocialManager::purgeManager()
{
    // The instance goes first: its destructor still calls the plug-in to detach the listener,
    // which must happen before the shutdown.
    GameSingletons::drop(s_pManager);
    engine::PluginManager::shutdown();
}

MySocialManager::~MySocialManager()
{
    // The plug-in outlives this manager until the plug-in manager ends: it must not
    // report to a deleted listener.
    if (m_pSocial)
        m_pSocial->setResultListener(nullptr);
    delete m_pListener;
}

void MySocialManager::loadSocialPlugin()
{
    // A repeated load reuses the listener, so the old one is neither leaked nor replaced while a
    // plug-in may hold it.
    if (!m_pListener)
        m_pListener = new MyShareResult();
    engine::Plugin* plugin = engine::PluginManager::shared()->loadPlugin("SocialWeibo", engine::PluginKind::Social);
    m_pSocial = dynamic_cast<engine::SharePluginApi*>(plugin);
    if (!m_pSocial)
        return;
    AppConfig* config = AppConfig::sharedConfig();
    std::map<std::string, std::string> info;
    for (const char* key : {"WeiboAppKey", "WeiboAppSecret", "WeiboRedirectUrl"})
        info[key] = config->valueForKey(key);
    m_pSocial->setDebugMode(true);
    m_pSocial->setDeveloperInfo(info);
    m_pSocial->setResultListener(m_pListener);
}

void MySocialManager::unloadSocialPlugin()
{
    if (!m_pSocial)
        return;
    engine::PluginManager::shared()->unloadPlugin("SocialWeibo");
    // Cleared so that shareByMode and the destructor skip the unloaded plug-in.
    m_pSocial = nullptr;
}

void MySocialManager::shareByMode(const std::map<std::string, std::string>& info, int mode)
{
    if (mode != kShareModeSocial || !m_pSocial)
        return;
    m_pSocial->share(std::map<std::string, std::string>(info));
}
