/*
 * Runs the start as a sequence of numbered parts, driven either by onStart in one go or by a host
 * calling startNextPart itself. The order carries the dependencies: the plug-ins and the ad
 * classes' configuration lookup come first, then the database, then the levels, and last the
 * analytics session and the first scene, which need what came before. After the start, the
 * background and foreground handlers stop and restart drawing, music and the analytics session,
 * and onQuit makes a last attempt to save.
 */
#include "shell/DralApp.h"

#include <stdlib.h>

#include "engine/AudioPlayer.h"
#include "engine/Theatre.h"
#include "engine/PluginArg.h"
#include "engine/AnalyticsPluginApi.h"
#include "engine/Scene.h"
#include "engine/platform/Clock.h"
#include "engine/platform/Log.h"
#include "engine/platform/SettingsStore.h"
#include "daily/DailyRecord.h"
#include "data/LevelManager.h"
#include "ads/QZAdManager.h"
#include "ads/QZAdSetting.h"
#include "data/SqliteDB.h"
#include "game/DralGamePage.h"
#include "select/DralMenuPage.h"
#include "services/DralMusic.h"
#include "shell/AnalyticsPlugin.h"
#include "shell/AppConfig.h"
#include "shell/MySocialManager.h"

namespace {

bool isMusicOn()
{
    return DralMusic::sharedMusic()->m_isMusicOn;
}

void configureAnalytics()
{
    // Not tested for null here: the caller must have checked that the plug-in is loaded.
    engine::AnalyticsPluginApi* analytics = g_AnalyticsInstance;
    analytics->setDebugMode(true);
    engine::PluginArg key(s_strAppKey), zero(0), tag("ob_74pb");
    analytics->callMethod("startSessionWithParams", &key, &zero, &tag, nullptr);
    analytics->setExceptionCapture(true);
    analytics->setSessionContinueMillis(10000);
    engine::log("SDK version : %s", analytics->getVersion().c_str());
    analytics->callMethod("updateOnlineConfig", nullptr);
}

}  // namespace

void DralApp::configureAds()
{
    // Captures nothing and asks for the shared configuration at each call, so a lookup made after
    // purgeConfig gets a fresh instance, not a deleted one.
    const auto lookup = [](const std::string& key) { return AppConfig::sharedConfig()->valueForKey(key); };
    QZAdManager::setConfigLookup(lookup);
    QZAdSetting::setConfigLookup(lookup);
}

DralApp::DralApp(engine::View* view) : m_view(view) {}

DralApp::~DralApp() = default;

bool DralApp::onStart()
{
    // The body is empty because the call does the work: three calls return true, and the fourth
    // runs the last part and returns false.
    while (startNextPart()) {
    }
    return true;
}

bool DralApp::startNextPart()
{
    // The counter moves on before its part runs: the first call runs case 0 and leaves 1, the
    // fourth runs case 3 and leaves 4.
    switch (m_startPartsDone++) {
        case 0:
            // The main menu's pictures decode on other threads while the services come up
            // and the level data is read; the menu itself is made at its place, last.
            DralMenuPage::decodePicturesAhead();
            // Must come before the last part, which opens the session with the instance and key
            // set here.
            loadAnalyticsPlugin();
            configureAds();
            MySocialManager::sharedSocialManager()->loadSocialPlugin();
            return true;
        case 1:
            // The player's copy made ready and every level read (and printed) on this
            // thread, before anything else: no page is made before the level data is in.
            SqliteDB::sharedDB();
            return true;
        case 2:
            LevelManager::sharedManager()->initial();
            return true;
        case 3: {
            if (g_AnalyticsInstance)
                configureAnalytics();
            srand48(static_cast<long>(engine::currentTime()));

            engine::Theatre* theatre = engine::Theatre::shared();
            if (m_view)
                theatre->setView(m_view);
            theatre->setFrameInterval(1.0 / 60);
            theatre->setClearColor(engine::Rgba(0, 0, 0, 0));

            engine::Scene* scene = DralMenuPage::scene();
            // A missing first scene is only logged; the start still counts as finished, and
            // onStart returns true.
            if (scene)
                theatre->runFirstScene(scene);
            else
                engine::log("DralApp: the first scene could not be made");
            return false;
        }
        // The switch has already raised the counter from 4 to 5; putting it back to 4 keeps later
        // calls landing here without it growing.
        default:
            // The start is over; a call after it does nothing.
            m_startPartsDone = 4;
            return false;
    }
}

bool DralApp::openDesign()
{
    // The main menu is the page of the first scene, which the start made.
    engine::Scene* scene = engine::Theatre::shared()->getCurrentScene();
    if (!scene)
        return false;
    // Only direct children of the scene are looked at, so the menu page must be added straight to
    // its scene to be found.
    for (engine::Node* child : scene->getChildren()) {
        if (auto* menu = dynamic_cast<DralMenuPage*>(child)) {
            menu->design_toggled(nullptr);
            return true;
        }
    }
    return false;
}

bool DralApp::openLevel(int catid, int index)
{
    engine::Scene* scene = DralGamePage::scene(catid, index);
    if (!scene)
        return false;
    engine::Theatre::shared()->pushScene(scene);
    return true;
}

void DralApp::onBackground()
{
    engine::Theatre::shared()->stopDrawing();
    // The music is touched only while its setting is on; onForeground asks the same question
    // before resuming.
    if (isMusicOn())
        engine::AudioPlayer::shared()->pauseMusic();
    engine::log("## stop session###");
    if (g_AnalyticsInstance)
        g_AnalyticsInstance->stopSession();
}

void DralApp::onForeground()
{
    engine::Theatre::shared()->startDrawing();
    if (isMusicOn())
        engine::AudioPlayer::shared()->resumeMusic();
    if (g_AnalyticsInstance)
        g_AnalyticsInstance->startSession(s_strAppKey);
    engine::log("## g start session finished##");
}

void DralApp::onQuit()
{
    // The save runs only when something is unsaved, and the line is logged only when that save
    // fails. The three steps are independent, so a failure in one does not keep the next from
    // being tried.
    if (LevelManager::sharedManager()->hasUnsavedProgress() && !LevelManager::sharedManager()->saveUnsaved())
        engine::log("quit: progress still not saved");
    if (DailyRecord::sharedRecord()->hasUnsaved() && !DailyRecord::sharedRecord()->saveUnsaved())
        engine::log("quit: a pass of the puzzle of the day still not saved");
    if (!engine::SettingsStore::shared()->flush())
        engine::log("quit: settings not saved");
}
