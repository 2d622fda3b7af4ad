/*
 * Ties the application's life-cycle calls to the game's services. Launching loads the plug-ins,
 * the database and the levels before it makes the menu scene and hands it to the director. Going
 * to the background stops animation, pauses music and ends the analytics session; returning undoes
 * this with the key stored when the plug-in was loaded. Outside the configuring helper, each use
 * of the plug-in is guarded by its global pointer, so the other steps run the same without it.
 */
#include "shell/AppDelegate.h"

#include <stdlib.h>

#include "engine/AudioEngine.h"
#include "engine/Director.h"
#include "engine/PluginParam.h"
#include "engine/ProtocolAnalytics.h"
#include "engine/Scene.h"
#include "engine/platform/Clock.h"
#include "engine/platform/Log.h"
#include "engine/platform/UserDefault.h"
#include "data/LevelManager.h"
#include "data/SqliteDB.h"
#include "game/DralGamePage.h"
#include "select/DralMenuPage.h"
#include "services/DralMusic.h"
#include "shell/AnalyticsPlugin.h"
#include "shell/MySocialManager.h"

namespace {

bool isMusicOn()
{
    return DralMusic::sharedMusic()->m_isMusicOn;
}

// Uses the pointer without testing it, so the caller must have found it non-null.
void configureAnalytics()
{
    engine::ProtocolAnalytics* analytics = g_AnalyticsInstance;
    analytics->setDebugMode(true);
    engine::PluginParam key(s_strAppKey), zero(0), tag("ob_74pb");
    // The null ends the argument list, which is why the call with null alone further down passes
    // no arguments.
    analytics->callFuncWithParam("startSessionWithParams", &key, &zero, &tag, nullptr);
    analytics->setCaptureExceptionEnabled(true);
    analytics->setSessionContinueMillis(10000);
    engine::log("SDK version : %s", analytics->getPluginVersion().c_str());
    analytics->callFuncWithParam("updateOnlineConfig", nullptr);
}

}  // namespace

AppDelegate::AppDelegate(engine::View* view) : m_view(view) {}

AppDelegate::~AppDelegate() = default;

bool AppDelegate::applicationDidFinishLaunching()
{
    loadAnalyticsPlugin();
    MySocialManager::sharedSocialManager()->loadSocialPlugin();
    SqliteDB::sharedDB();
    LevelManager::sharedManager()->initial();
    if (g_AnalyticsInstance)
        configureAnalytics();
    // The cast drops any fraction of the time, so two starts within the same whole unit get the
    // same random sequence.
    srand48(static_cast<long>(engine::currentTime()));

    engine::Director* director = engine::Director::getInstance();
    if (m_view)
        director->setView(m_view);
    director->setAnimationInterval(1.0 / 60);
    director->setClearColor(engine::Color4B(0, 0, 0, 0));

    engine::Scene* scene = DralMenuPage::scene();
    if (scene)
        director->runWithScene(scene);
    else
        engine::log("AppDelegate: the first scene could not be made");
    // Also reached when no scene could be made; only the log tells the two cases apart.
    return true;
}

bool AppDelegate::openDesign()
{
    // The main menu is the page of the first scene, which the start made.
    engine::Scene* scene = engine::Director::getInstance()->getRunningScene();
    if (!scene)
        return false;
    for (engine::Node* child : scene->getChildren()) {
        if (auto* menu = dynamic_cast<DralMenuPage*>(child)) {
            menu->design_toggled(nullptr);
            return true;
        }
    }
    return false;
}

bool AppDelegate::openLevel(int catid, int index)
{
    engine::Scene* scene = DralGamePage::scene(catid, index);
    if (!scene)
        return false;
    // Pushed, not replaced: the scene that was running stays below and can be returned to.
    engine::Director::getInstance()->pushScene(scene);
    return true;
}

void AppDelegate::applicationDidEnterBackground()
{
    engine::Director::getInstance()->stopAnimation();
    if (isMusicOn())
        engine::AudioEngine::getInstance()->pauseBackgroundMusic();
    engine::log("## stop session###");
    if (g_AnalyticsInstance)
        g_AnalyticsInstance->stopSession();
}

void AppDelegate::applicationWillEnterForeground()
{
    engine::Director::getInstance()->startAnimation();
    if (isMusicOn())
        engine::AudioEngine::getInstance()->resumeBackgroundMusic();
    if (g_AnalyticsInstance)
        g_AnalyticsInstance->startSession(s_strAppKey);
    engine::log("## g start session finished##");
}

void AppDelegate::applicationWillTerminate()
{
    // The save is attempted only when something is unsaved, and the line is logged only when that
    // attempt fails.
    if (LevelManager::sharedManager()->hasUnsavedProgress() && !LevelManager::sharedManager()->saveUnsaved())
        engine::log("quit: progress still not saved");
    if (!engine::UserDefault::getInstance()->flush())
        engine::log("quit: settings not saved");
}
