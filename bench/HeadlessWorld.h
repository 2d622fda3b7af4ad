#pragma once
// The world a page benchmark runs in: a throwaway data folder, the Chinese texts, SDL's
// software renderer on an offscreen surface wired to the director, and a clean tear-
// down (scenes, level data, backend, folder) when it goes out of scope.
#include <stdlib.h>

#include <filesystem>
#include <memory>
#include <string>

#include "data/LevelManager.h"
#include "data/SqliteDB.h"
#include "engine/Backend.h"
#include "engine/Director.h"
#include "engine/View.h"
#include "engine/platform/FileAccess.h"
#include "engine/platform/Language.h"
#include "engine/platform/Log.h"
#include "engine/platform/SettingsStore.h"

class HeadlessWorld {
public:
    HeadlessWorld(int width, int height) : m_view(engine::Size(float(width), float(height)))
    {
        engine::setLogToStderr(false);
        setenv("SDL_AUDIODRIVER", "dummy", 0);
        char pattern[] = "/tmp/onestroke-bench-XXXXXX";
        if (!mkdtemp(pattern))
            return;
        m_root = std::string(pattern) + "/";
        engine::FileAccess::shared()->setWritablePath(m_root);
        engine::SettingsStore::reset();
        engine::setLanguageOverride("zh");
        m_backend = engine::Backend::createHeadless(width, height);
        if (!m_backend)
            return;
        engine::Director* d = engine::Director::shared();
        d->setView(&m_view);
        d->setImageLoader(m_backend->imageLoader());
        d->setTextRasterizer(m_backend->textRasterizer());
    }
    ~HeadlessWorld()
    {
        engine::Director* d = engine::Director::shared();
        d->reset();
        d->setImageLoader(nullptr);
        d->setTextRasterizer(nullptr);
        d->setView(nullptr);
        LevelManager::resetSharedForTesting();
        SqliteDB::resetSharedForTesting();
        m_backend.reset();
        std::error_code ignored;
        if (!m_root.empty())
            std::filesystem::remove_all(m_root, ignored);
    }
    HeadlessWorld(const HeadlessWorld&) = delete;
    HeadlessWorld& operator=(const HeadlessWorld&) = delete;

    bool ready() const { return m_backend != nullptr; }
    // Where a benchmark's finger touches the surface (window pixels, y down).
    engine::View& view() { return m_view; }
    engine::Backend& backend() { return *m_backend; }
    // The data folder, ending with '/'.
    const std::string& root() const { return m_root; }
    void drawFrame()
    {
        engine::Director::shared()->drawScene(m_backend->renderer());
        m_backend->present();
    }

private:
    engine::View m_view;
    std::unique_ptr<engine::Backend> m_backend;
    std::string m_root;
};
