#pragma once
// The world a page benchmark runs in: the build's packaged files (found from the build,
// not from the folder the benchmark is started in; not ready() without them), a
// throwaway data folder, the Chinese texts, SDL's software renderer on an offscreen
// surface bound to the theatre by the hosts' runner, and a clean tear-down (scenes,
// level data, backend, folder) when it goes out of scope.
#include <stdlib.h>

#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>

#include "data/LevelManager.h"
#include "data/SqliteDB.h"
#include "engine/Backend.h"
#include "engine/Theatre.h"
#include "engine/View.h"
#include "engine/platform/FileAccess.h"
#include "engine/platform/Language.h"
#include "engine/platform/Log.h"
#include "engine/platform/SettingsStore.h"
#include "host/Runner.h"
#include "shell/GameFiles.h"

class HeadlessWorld {
public:
    // An image every page shows; without it the figures would be those of pages without images.
    static constexpr const char* kProbeImage = "a/game_page/gp_dot_gray.png";

    HeadlessWorld(int width, int height)
    {
        engine::setLogToStderr(false);
        setenv("SDL_AUDIODRIVER", "dummy", 0);
        char pattern[] = "/tmp/onestroke-bench-XXXXXX";
        if (!mkdtemp(pattern))
            return;
        m_root = std::string(pattern) + "/";
        // The packaged files of this build, wherever the benchmark is started from.
        engine::FileAccess::shared()->describe(
            GameFiles::describe({ONESTROKE_GENERATED_RESOURCE_DIR, ONESTROKE_RESOURCE_DIR}, m_root));
        if (!engine::FileAccess::shared()->hasFile(engine::FileAccess::shared()->fullPathOf(kProbeImage))) {
            std::fprintf(stderr, "bench: the packaged images are not found (%s)\n", kProbeImage);
            return;
        }
        engine::SettingsStore::reset();
        engine::setLanguageOverride("zh");
        // The hosts' runner binds the offscreen surface to the theatre.
        m_runner = std::make_unique<Runner>(engine::Backend::createHeadless(width, height));
    }
    ~HeadlessWorld()
    {
        m_runner.reset();  // the scenes first, while the surface exists
        LevelManager::resetSharedForTesting();
        SqliteDB::resetSharedForTesting();
        std::error_code ignored;
        if (!m_root.empty())
            std::filesystem::remove_all(m_root, ignored);
    }
    HeadlessWorld(const HeadlessWorld&) = delete;
    HeadlessWorld& operator=(const HeadlessWorld&) = delete;

    bool ready() const { return m_runner && m_runner->ready(); }
    // Where a benchmark's finger touches the surface (window pixels, y down).
    engine::View& view() { return m_runner->view(); }
    engine::Backend& backend() { return m_runner->backend(); }
    // The data folder, ending with '/'.
    const std::string& root() const { return m_root; }
    // Copies the build's shipped level pack into the data folder and loads it as the
    // game's start does; false, saying so, when the pack is not built yet.
    bool loadShippedPack()
    {
        const std::string shipped = std::string(ONESTROKE_GENERATED_RESOURCE_DIR) + "/dral_0_2.db";
        std::error_code error;
        std::filesystem::copy_file(shipped, m_root + "dral_0_2.db", error);
        if (error) {
            std::printf("the shipped pack %s is not built yet\n", shipped.c_str());
            return false;
        }
        SqliteDB::sharedDB();
        LevelManager::sharedManager()->initial();
        return true;
    }
    void drawFrame()
    {
        m_runner->draw();
        backend().present();
    }
    // One pass of the game's own loop: one step of 1/60 s, and a frame drawn and
    // presented only when the tree changed, as the hosts do. True when it drew.
    bool pass()
    {
        m_runner->setFixedSteps(true);
        return m_runner->frame(0);
    }

private:
    std::unique_ptr<Runner> m_runner;
    std::string m_root;
};
