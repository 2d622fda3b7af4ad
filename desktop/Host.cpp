#include "Host.h"

#include <SDL.h>
#include <signal.h>
#include <stdlib.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <system_error>
#include <vector>

#include "ResourceFolders.h"
#include "SceneDump.h"
#include "ads/QZAdManager.h"
#include "ads/QZAdSetting.h"
#include "engine/AudioPlayer.h"
#include "engine/Backend.h"
#include "engine/Director.h"
#include "engine/TextBox.h"
#include "engine/HttpClient.h"
#include "engine/KeyRouter.h"
#include "engine/PluginManager.h"
#include "engine/Scene.h"
#include "engine/View.h"
#include "engine/platform/Clock.h"
#include "engine/platform/FileAccess.h"
#include "engine/platform/Language.h"
#include "engine/platform/Log.h"
#include "game/DralGamePage.h"
#include "select/DralMenuPage.h"
#include "shell/AppConfig.h"
#include "shell/DralApp.h"
#include "shell/GameFiles.h"
#include "shell/MySocialManager.h"

namespace {

const float kFrameTime = 1.0f / 60;

// Set by SIGTERM or SIGINT; read between frames and script lines. Our own handler
// rather than SDL's, so a headless run (which starts no SDL event loop) ends cleanly
// too, and only once the current step is over.
volatile sig_atomic_t s_quitSignal = 0;

void onQuitSignal(int signal)
{
    s_quitSignal = signal;
}
const std::time_t kHeadlessStartTime = 0;
const int kFastFramesBeforeSleeping = 10;

engine::Director* director()
{
    return engine::Director::shared();
}

// The running scene's first node of class T, or null.
template <class T>
T* findInTree(engine::Node* node)
{
    if (!node)
        return nullptr;
    if (T* found = dynamic_cast<T*>(node))
        return found;
    for (engine::Node* child : node->getChildren())
        if (T* found = findInTree<T>(child))
            return found;
    return nullptr;
}

}  // namespace

Host::Host(const HostOptions& options) : m_options(options) {}

Host::~Host()
{
    tearDown();
}

void Host::installQuitSignals()
{
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    struct sigaction action = {};
    action.sa_handler = onQuitSignal;
    sigemptyset(&action.sa_mask);
    sigaction(SIGTERM, &action, nullptr);
    sigaction(SIGINT, &action, nullptr);
}

bool Host::quitting()
{
    if (s_quitSignal && !m_quit) {
        engine::log("onestroke: signal %d: quitting", int(s_quitSignal));
        m_quit = true;
    }
    return m_quit || director()->hasEnded();
}

bool Host::setUp()
{
    installQuitSignals();
    if (m_options.headless) {
        setenv("SDL_AUDIODRIVER", "dummy", 1);
        // Whatever the start seeds from the clock (the dot tones' generator) is the same
        // in every headless run, so the same script gives the same frames and sounds.
        engine::setFixedTime(kHeadlessStartTime);
    }
    // Installed, the packaged files are beside the binary's prefix; in the build tree the
    // level pack is built into the build folder and the committed files are in the source.
    const std::vector<std::string> resources = ResourceFolders::find(
        ResourceFolders::executable(), ONESTROKE_INSTALLED_RESOURCE_DIR,
        {ONESTROKE_GENERATED_RESOURCE_DIR, ONESTROKE_RESOURCE_DIR});
    engine::FileAccess::shared()->describe(GameFiles::describe(resources, m_options.dataDir));
    if (!m_options.lang.empty())
        engine::setLanguageOverride(m_options.lang);
    setUpServices();
    if (!m_options.scriptFile.empty()) {
        std::error_code error;
        std::filesystem::create_directories(m_options.screenshotDir, error);
        if (error)
            engine::log("onestroke: cannot make %s: %s", m_options.screenshotDir.c_str(), error.message().c_str());
    }

    if (m_options.headless)
        m_backend = engine::Backend::createHeadless(m_options.width ? m_options.width : 720,
                                                    m_options.height ? m_options.height : 1280);
    else
        m_backend = engine::Backend::createWindow(m_options.width, m_options.height, "一笔画 One Stroke");
    if (!m_backend)
        return false;
    m_vsync = m_backend->presentWaitsForVsync();

    m_view.reset(new engine::View(engine::Size(float(m_backend->width()), float(m_backend->height()))));
    director()->setView(m_view.get());
    director()->setImageLoader(m_backend->imageLoader());
    director()->setTextRasterizer(m_backend->textRasterizer());

    m_app.reset(new DralApp(m_view.get()));
    if (!m_app->onStart())
        return false;
    openExtraScenes();
    // Scene changes wait for a step: take one of no time, so that the first frame
    // drawn or shot, and the first input, meet the first scene rather than nothing.
    director()->step(0);
    return true;
}

void Host::setUpServices()
{
    // Plug-in folders: --plugin-dir in order, then the game's plug-in path variable; the
    // engine adds <data folder>/plugins last.
    std::vector<std::string> folders = m_options.pluginDirs;
    if (const char* path = std::getenv(GameFiles::pluginPathVariable())) {
        std::string list = path;
        for (size_t start = 0; start <= list.size();) {
            size_t colon = list.find(':', start);
            if (colon == std::string::npos)
                colon = list.size();
            if (colon > start)
                folders.push_back(list.substr(start, colon - start));
            start = colon + 1;
        }
    }
    engine::PluginManager::shared()->setSearchPaths(folders);
    AppConfig::sharedConfig()->setOverrideFile(m_options.configFile);
}

bool Host::executeService(const ScriptCommand& c)
{
    switch (c.kind) {
        case ScriptCommand::AdsStart:
            QZAdManager::sharedManager()->startShowAds();
            return true;
        case ScriptCommand::AdsStop:
            QZAdManager::sharedManager()->stopShowAds();
            return true;
        case ScriptCommand::AdsOn:
        case ScriptCommand::AdsOff:
            QZAdManager::sharedManager()->setShowAd(c.kind == ScriptCommand::AdsOn);
            return true;
        case ScriptCommand::AdsSetting:
            QZAdSetting::sharedSetting()->getSettingFromServer();
            return true;
        case ScriptCommand::Share:
            MySocialManager::sharedSocialManager()->shareByMode({{"text", c.name}}, kShareModeSocial);
            return true;
        default:
            return false;
    }
}

void Host::openExtraScenes()
{
    if (m_options.design) {
        director()->step(0);  // put the first scene on stage so its handler can be reached
        DralMenuPage* menu = findInTree<DralMenuPage>(director()->getRunningScene());
        if (menu)
            menu->design_toggled(nullptr);
        else
            engine::log("onestroke: --design: the first scene is not the main menu");
    }
    if (m_options.hasLevel) {
        engine::Scene* scene = DralGamePage::scene(m_options.levelCatid, m_options.levelIndex);
        if (scene)
            director()->pushScene(scene);
        else
            engine::log("onestroke: --level %d:%d: no such level", m_options.levelCatid, m_options.levelIndex);
    }
}

void Host::dispatch(const engine::InputEvent& event)
{
    using engine::InputEventType;
    if (m_view->handleTouchEvent(event))
        return;
    switch (event.type) {
        case InputEventType::TouchBegan:
        case InputEventType::TouchMoved:
        case InputEventType::TouchEnded:
        case InputEventType::TouchCancelled:
            break;  // the view took them above
        case InputEventType::KeyBack:
            // Escape first gives up the keyboard of a box being edited.
            if (engine::TextBox::focused())
                engine::TextBox::focused()->endEditing();
            else
                director()->getKeyRouter()->dispatchKey(engine::Key::Back);
            break;
        case InputEventType::TextInput:
            if (engine::TextBox::focused())
                engine::TextBox::focused()->typeText(event.text);
            break;
        case InputEventType::KeyReturn:
            if (engine::TextBox::focused())
                engine::TextBox::focused()->returnKey();
            break;
        case InputEventType::KeyBackspace:
            if (engine::TextBox::focused())
                engine::TextBox::focused()->deleteBackward();
            break;
        case InputEventType::KeyMenu:
            director()->getKeyRouter()->dispatchKey(engine::Key::Menu);
            break;
        case InputEventType::Background:
            m_app->onBackground();
            break;
        case InputEventType::Foreground:
            m_app->onForeground();
            break;
        case InputEventType::Quit:
            m_quit = true;
            break;
    }
}

void Host::draw()
{
    director()->drawScene(m_backend->renderer());
    m_drawn = true;
    m_framesSinceDraw = 0;
}

// A frame in which nothing changed is not drawn again: the last one stays on screen.
// A window is still redrawn now and then, in case whatever covered it left a mark.
bool Host::needsFrame()
{
    const int kWindowRefreshFrames = 60;
    ++m_framesSinceDraw;
    if (!m_drawn || director()->isDirty())
        return true;
    return !m_backend->isHeadless() && m_framesSinceDraw >= kWindowRefreshFrames;
}

// Without vsync, sleeps until the next step is due (a whole interval while paused).
void Host::pace(bool presented)
{
    if (m_backend->isHeadless())
        return;
    if (presented && m_vsync && vsyncHolds())
        return;
    SDL_Delay(static_cast<Uint32>(std::ceil(m_clock.untilNextStep() * 1000)));
}

// Some drivers claim vsync and return at once (offscreen surfaces, some compositors):
// frames that keep coming at under half the interval mean present() sets no pace.
bool Host::vsyncHolds()
{
    const bool fast = m_lastElapsed < m_clock.interval() / 2;
    m_fastFrames = fast ? m_fastFrames + 1 : 0;
    if (m_fastFrames < kFastFramesBeforeSleeping)
        return true;
    m_vsync = false;
    engine::log("onestroke: presenting does not wait for the display; pacing by the frame interval");
    return false;
}

int Host::stepsThisFrame()
{
    if (m_backend->isHeadless())
        return 1;
    m_clock.setInterval(director()->getFrameInterval());
    const double now = double(SDL_GetPerformanceCounter()) / double(SDL_GetPerformanceFrequency());
    m_lastElapsed = m_lastFrameAt < 0 ? m_clock.interval() : now - m_lastFrameAt;
    m_lastFrameAt = now;
    return m_clock.advance(m_lastElapsed);
}

void Host::frame()
{
    std::vector<engine::InputEvent> events;
    m_backend->pollEvents(events);
    for (const engine::InputEvent& event : events)
        dispatch(event);
    bool presented = false;
    if (director()->isDrawing() && !director()->hasEnded()) {
        const int steps = stepsThisFrame();
        const float dt = m_backend->isHeadless() ? kFrameTime : float(m_clock.interval());
        for (int i = 0; i < steps && !director()->hasEnded(); ++i)
            director()->step(dt);
        if (!director()->hasEnded() && needsFrame()) {
            draw();
            m_backend->present();
            presented = true;
        }
    } else {
        // Time spent stopped (in the background) is not caught up on return.
        m_lastFrameAt = -1;
        m_clock.reset();
    }
    pace(presented);
}

bool Host::execute(const ScriptCommand& c)
{
    using engine::InputEvent;
    using engine::InputEventType;
    switch (c.kind) {
        case ScriptCommand::Wait:
            for (int i = 0; i < c.steps && !quitting(); ++i)
                frame();
            return true;
        case ScriptCommand::Tap:
            dispatch({InputEventType::TouchBegan, 0, c.numbers[0], c.numbers[1]});
            dispatch({InputEventType::TouchEnded, 0, c.numbers[0], c.numbers[1]});
            return true;
        case ScriptCommand::Down:
            dispatch({InputEventType::TouchBegan, 0, c.numbers[0], c.numbers[1]});
            return true;
        case ScriptCommand::Move:
            dispatch({InputEventType::TouchMoved, 0, c.numbers[0], c.numbers[1]});
            return true;
        case ScriptCommand::Up:
            dispatch({InputEventType::TouchEnded, 0, c.numbers[0], c.numbers[1]});
            return true;
        case ScriptCommand::Drag: {
            float x1 = c.numbers[0], y1 = c.numbers[1], x2 = c.numbers[2], y2 = c.numbers[3];
            dispatch({InputEventType::TouchBegan, 0, x1, y1});
            for (int i = 1; i <= c.steps; ++i) {
                float t = float(i) / float(c.steps);
                dispatch({InputEventType::TouchMoved, 0, x1 + (x2 - x1) * t, y1 + (y2 - y1) * t});
            }
            dispatch({InputEventType::TouchEnded, 0, x2, y2});
            return true;
        }
        case ScriptCommand::KeyBack:
            dispatch({InputEventType::KeyBack, 0, 0, 0});
            return true;
        case ScriptCommand::KeyMenu:
            dispatch({InputEventType::KeyMenu, 0, 0, 0});
            return true;
        case ScriptCommand::KeyReturn:
            dispatch({InputEventType::KeyReturn, 0, 0, 0});
            return true;
        case ScriptCommand::Text:
            dispatch(InputEvent::typed(c.name));
            return true;
        case ScriptCommand::Background:
            dispatch({InputEventType::Background, 0, 0, 0});
            return true;
        case ScriptCommand::Foreground:
            dispatch({InputEventType::Foreground, 0, 0, 0});
            return true;
        case ScriptCommand::Shot: {
            // While drawing runs the shot shows the current state; while stopped, the last frame.
            if ((director()->isDrawing() && !director()->hasEnded()) || !m_drawn)
                draw();
            return m_backend->saveFrame(m_options.screenshotDir + "/" + c.name + ".png");
        }
        case ScriptCommand::Dump:
            return SceneDump::write(director()->getRunningScene(), float(m_backend->height()),
                                    m_options.screenshotDir + "/" + c.name + ".json");
        default:
            return executeService(c);
    }
    return false;
}

int Host::run()
{
    std::string error;
    if (!m_options.scriptFile.empty() && !m_script.load(m_options.scriptFile, error)) {
        std::fprintf(stderr, "onestroke: %s: %s\n", m_options.scriptFile.c_str(), error.c_str());
        return 2;
    }
    if (!setUp()) {
        std::fprintf(stderr, "onestroke: cannot start (see the log above)\n");
        return 1;
    }
    int code = 0;
    if (!m_options.scriptFile.empty()) {
        for (const ScriptCommand& command : m_script.commands()) {
            if (quitting())
                break;
            if (!execute(command)) {
                std::fprintf(stderr, "onestroke: %s: line %d: %s: failed\n", m_options.scriptFile.c_str(),
                             command.lineNumber, command.lineText.c_str());
                code = 1;
                break;
            }
        }
    } else if (m_backend->isHeadless()) {
        frame();
    } else {
        while (!quitting())
            frame();
    }
    m_app->onQuit();
    return code;
}

void Host::tearDown()
{
    // Scenes and textures go while the backend that made them is still there.
    director()->reset();
    director()->setImageLoader(nullptr);
    director()->setTextRasterizer(nullptr);
    director()->setView(nullptr);
    // The HTTP worker stops without waiting for the network; plug-ins close (and flush).
    engine::HttpClient::destroyInstance();
    engine::PluginManager::end();
    engine::AudioPlayer::shared()->shutdown();
    m_backend.reset();
}
