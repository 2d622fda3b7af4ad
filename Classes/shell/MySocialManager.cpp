#include "shell/MySocialManager.h"

#include "engine/platform/Log.h"
#include "services/GameSingletons.h"
#include "shell/MyShareResult.h"

MySocialManager* MySocialManager::s_pManager = nullptr;

MySocialManager* MySocialManager::sharedSocialManager()
{
    if (!s_pManager) {
        s_pManager = new MySocialManager();
        GameSingletons::add(purgeManager);
    }
    return s_pManager;
}

void MySocialManager::purgeManager()
{
    delete s_pManager;
    s_pManager = nullptr;
}

MySocialManager::~MySocialManager()
{
    delete m_pListener;
}

void MySocialManager::loadSocialPlugin()
{
    if (!m_pListener)
        m_pListener = new MyShareResult();
    // No plug-in manager in this build: the load finds nothing and configuration stops here.
    engine::log("plugin %s is not available in this build", "SocialWeibo");
    m_pSocial = nullptr;
}

void MySocialManager::unloadSocialPlugin()
{
    m_pSocial = nullptr;
}

void MySocialManager::shareByMode(const std::map<std::string, std::string>& info, int mode)
{
    (void)info;
    if (mode != kShareModeSocial || !m_pSocial)
        return;
}
