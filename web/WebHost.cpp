/*
 * Runs the game in the browser on calls from outside. open makes the GameRunner, startNextPart is
 * called until it gives Done, and only then do frame, back, setHidden, resize and dump reach the
 * runner; before that they do nothing, and dump answers null. frame drives the game and watches
 * the theatre for its end, which reportEnd passes to the page a single time.
 */
#include "WebHost.h"

#include <emscripten.h>
#include <json/json.h>

#include "engine/Backend.h"
#include "engine/Theatre.h"
#include "engine/Scene.h"
#include "engine/View.h"
#include "engine/platform/FileAccess.h"
#include "engine/platform/Log.h"
#include "host/SceneDump.h"
#include "shell/GameFiles.h"

namespace {

engine::Theatre* theatre()
{
    return engine::Theatre::shared();
}

engine::InputEvent lifecycleEvent(engine::InputEventType type)
{
    return engine::InputEvent(type, 0, 0, 0);
}

}  // namespace

WebHost* WebHost::instance()
{
    // Allocated on the first call and never deleted, so no static teardown destroys the host.
    static WebHost* host = new WebHost();
    return host;
}

WebHost::~WebHost() = default;

bool WebHost::open(int width, int height)
{
    // The packaged files are preloaded at /Resources; the page mounted the player's
    // IndexedDB folder at /data and loaded it before main.
    engine::FileAccess::shared()->describe(GameFiles::describe({"/Resources"}, "/data"));
    m_game = std::make_unique<GameRunner>(engine::Backend::createWindow(width, height, "一笔画 One Stroke"));
    return m_game->runner().ready();
}

GameRunner::StartProgress WebHost::startNextPart()
{
    // Failed also comes back before open and again after Done, so the caller must stop at Done.
    if (!m_game || m_started)
        return GameRunner::StartProgress::Failed;
    const GameRunner::StartProgress progress = m_game->startNextPart();
    if (progress != GameRunner::StartProgress::Done)
        return progress;
    m_started = true;
    const engine::Backend& backend = m_game->runner().backend();
    engine::log("web: %dx%d pixels", backend.width(), backend.height());
    return progress;
}

bool WebHost::started() const
{
    // m_started is set only after m_game was found non-null, so testing it first keeps a null
    // pointer from being followed.
    return m_started && m_game->runner().ready();
}

void WebHost::frame(double nowMs)
{
    if (!started())
        return;
    // Looked for before the frame, so an ended game is not run again, and once more after it, so
    // an end within this frame is reported at once.
    if (theatre()->hasEnded()) {
        reportEnd();
        return;
    }
    const bool presented = m_game->runner().frame(nowMs / 1000.0);
    if (presented && !m_firstFrameShown) {
        m_firstFrameShown = true;
        EM_ASM({
            if (Module.onestrokeFirstFrame)
                Module.onestrokeFirstFrame();
        });
    }
    if (theatre()->hasEnded())
        reportEnd();
}

void WebHost::reportEnd()
{
    if (m_endReported)
        return;
    m_endReported = true;
    // Without this the browser would go on calling frame after the end.
    emscripten_cancel_main_loop();
    EM_ASM({
        if (Module.onestrokeEnded)
            Module.onestrokeEnded();
    });
}

void WebHost::back()
{
    if (started())
        m_game->runner().dispatch(lifecycleEvent(engine::InputEventType::KeyBack));
}

void WebHost::setHidden(bool hidden)
{
    if (started() && m_game->app())
        m_game->runner().dispatch(
            lifecycleEvent(hidden ? engine::InputEventType::Background : engine::InputEventType::Foreground));
}

void WebHost::resize(int width, int height)
{
    if (!started())
        return;
    engine::Backend& backend = m_game->runner().backend();
    // The size is read back from the backend afterwards, so the view gets what the backend holds
    // rather than the arguments.
    backend.resize(width, height);
    // Pages read the view's size when they are made; the next one is laid out for this.
    m_game->runner().view().setSurfaceSize(float(backend.width()), float(backend.height()));
}

std::string WebHost::dump() const
{
    // The text null is itself valid JSON, so the caller can parse the answer even before the start
    // is done.
    if (!started() || !theatre()->getCurrentScene())
        return "null";
    Json::StreamWriterBuilder writer;
    writer["indentation"] = "";
    return Json::writeString(
        writer, SceneDump::nodeToJson(theatre()->getCurrentScene(), float(m_game->runner().backend().height())));
}
