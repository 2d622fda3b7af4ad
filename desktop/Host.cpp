#include "Host.h"

#include <SDL.h>
#include <signal.h>
#include <stdlib.h>

#include <cstdio>
#include <filesystem>
#include <system_error>
#include <vector>

#include "ResourceFolders.h"
#include "daily/DailyDate.h"
#include "engine/Backend.h"
#include "engine/Theatre.h"
#include "engine/PluginManager.h"
#include "engine/platform/Clock.h"
#include "engine/platform/FileAccess.h"
#include "engine/platform/Language.h"
#include "engine/platform/Log.h"
#include "host/GameRunner.h"
#include "host/ScriptPlayer.h"
#include "shell/AppConfig.h"
#include "shell/GameFiles.h"

namespace {

// Set by SIGTERM or SIGINT; read between frames and script lines. Our own handler
// rather than SDL's, so a headless run (which starts no SDL event loop) ends cleanly
// too, and only once the current step is over.
volatile sig_atomic_t s_quitSignal = 0;

void onQuitSignal(int signal)
{
    s_quitSignal = signal;
}

const std::time_t kHeadlessStartTime = 0;

engine::Theatre* theatre()
{
    return engine::Theatre::shared();
}

}  // namespace

Host::Host(const HostOptions& options) : m_options(options) {}

Host::~Host() = default;

void Host::installQuitSignals()
{
    struct sigaction action = {};
    action.sa_handler = onQuitSignal;
    sigemptyset(&action.sa_mask);
    sigaction(SIGTERM, &action, nullptr);
    sigaction(SIGINT, &action, nullptr);
    // SDL would otherwise put its own handlers over ours when it starts.
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
}

bool Host::quitting()
{
    if (s_quitSignal && !m_quit) {
        engine::log("onestroke: signal %d: quitting", int(s_quitSignal));
        m_quit = true;
    }
    return m_quit || (m_game && m_game->runner().quitRequested()) || theatre()->hasEnded();
}

bool Host::setUp()
{
    if (m_options.headless) {
        setenv("SDL_AUDIODRIVER", "dummy", 1);
        // Whatever the start seeds from the clock (the dot tones' generator) is the same
        // in every headless run, so the same script gives the same frames and sounds.
        engine::setFixedTime(kHeadlessStartTime);
    }
    // Installed, the packaged files are beside the binary's prefix; in the build tree the
    // level pack is built into the build folder and the committed files are in the source.
    const std::vector<std::string> resources =
        ResourceFolders::find(ResourceFolders::executable(), ONESTROKE_INSTALLED_RESOURCE_DIR,
                              {ONESTROKE_GENERATED_RESOURCE_DIR, ONESTROKE_RESOURCE_DIR});
    engine::FileAccess::shared()->describe(GameFiles::describe(resources, m_options.dataDir));
    if (!m_options.lang.empty())
        engine::setLanguageOverride(m_options.lang);
    fixToday();
    setUpServices();
    if (!m_options.scriptFile.empty())
        makeScreenshotDir();

    std::unique_ptr<engine::Backend> backend;
    if (m_options.headless)
        backend = engine::Backend::createHeadless(m_options.width ? m_options.width : 720,
                                                  m_options.height ? m_options.height : 1280);
    else
        backend = engine::Backend::createWindow(m_options.width, m_options.height, "一笔画 One Stroke");
    m_game = std::make_unique<GameRunner>(std::move(backend));
    m_game->runner().setFixedSteps(m_options.headless);
    if (!m_game->start())
        return false;
    if (m_options.design)
        m_game->openDesign();
    if (m_options.hasLevel)
        m_game->openLevel(m_options.levelCatid, m_options.levelIndex);
    return true;
}

// The day the puzzle of the day takes as today: --date, else the date variable, else
// the clock's (which a headless run fixes too).
void Host::fixToday()
{
    std::string text = m_options.date;
    const char* variable = std::getenv(DailyDate::dateVariable());
    if (text.empty() && variable && *variable)
        text = variable;
    if (text.empty())
        return;
    DailyDate day;
    if (!DailyDate::parse(text, day)) {
        engine::log("onestroke: %s=\"%s\" is no date YYYY-MM-DD; today is the clock's", DailyDate::dateVariable(),
                    text.c_str());
        return;
    }
    DailyDate::fixToday(day);
    engine::log("onestroke: today is %s for this run", day.text().c_str());
}

void Host::makeScreenshotDir()
{
    std::error_code error;
    std::filesystem::create_directories(m_options.screenshotDir, error);
    if (error)
        engine::log("onestroke: cannot make %s: %s", m_options.screenshotDir.c_str(), error.message().c_str());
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
    engine::PluginManager::shared()->setSearchFolders(folders);
    AppConfig::sharedConfig()->setOverrideFile(m_options.configFile);
}

double Host::now() const
{
    return double(SDL_GetPerformanceCounter()) / double(SDL_GetPerformanceFrequency());
}

void Host::pass()
{
    Runner& runner = m_game->runner();
    runner.pace(runner.frame(runner.fixedSteps() ? 0 : now()));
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
        ScriptPlayer player(
            *m_game, m_options.screenshotDir, [this] { pass(); }, [this] { return quitting(); });
        code = player.playAll(m_script, m_options.scriptFile);
    } else if (m_options.headless) {
        if (!quitting())
            pass();
    } else {
        while (!quitting())
            pass();
    }
    quitting();  // a signal during the last pass is still named in the log
    m_game->finish();
    return code;
}
