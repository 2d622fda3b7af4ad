#include "WebHost.h"

#include <emscripten.h>
#include <json/json.h>

#include <vector>

#include "../desktop/SceneDump.h"
#include "engine/Backend.h"
#include "engine/Director.h"
#include "engine/KeyRouter.h"
#include "engine/Scene.h"
#include "engine/View.h"
#include "engine/platform/FileAccess.h"
#include "engine/platform/Log.h"
#include "shell/DralApp.h"
#include "shell/GameFiles.h"

namespace {

// A frame after a long gap (a debugger pause, a slow first frame) counts as this long,
// so actions and the stroke's timing never leap.
const double kLongestStepMs = 100;

engine::Director* director()
{
    return engine::Director::shared();
}

}  // namespace

WebHost* WebHost::instance()
{
    static WebHost* host = new WebHost();
    return host;
}

WebHost::~WebHost()
{
    director()->reset();
    director()->setImageLoader(nullptr);
    director()->setTextRasterizer(nullptr);
    director()->setView(nullptr);
}

bool WebHost::start(int width, int height)
{
    // The packaged files are preloaded at /Resources; the page mounted the player's
    // IndexedDB folder at /data and loaded it before main.
    engine::FileAccess::shared()->describe(GameFiles::describe({"/Resources"}, "/data"));
    m_backend = engine::Backend::createWindow(width, height, "一笔画 One Stroke");
    if (!m_backend)
        return false;
    m_view.reset(new engine::View(engine::Size(float(m_backend->width()), float(m_backend->height()))));
    director()->setView(m_view.get());
    director()->setImageLoader(m_backend->imageLoader());
    director()->setTextRasterizer(m_backend->textRasterizer());
    m_app.reset(new DralApp(m_view.get()));
    if (!m_app->onStart())
        return false;
    engine::log("web: %dx%d pixels", m_backend->width(), m_backend->height());
    return true;
}

void WebHost::dispatch(const engine::InputEvent& event)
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
            back();
            break;
        case InputEventType::KeyMenu:
            director()->getKeyRouter()->dispatchKey(engine::Key::Menu);
            break;
        case InputEventType::Background:
            setHidden(true);
            break;
        case InputEventType::Foreground:
            setHidden(false);
            break;
        case InputEventType::Quit:
            break;  // the page's own unload ends everything
    }
}

void WebHost::frame(double nowMs)
{
    if (!m_backend)
        return;
    std::vector<engine::InputEvent> events;
    m_backend->pollEvents(events);
    for (const engine::InputEvent& event : events)
        dispatch(event);

    double stepMs = m_lastFrameMs < 0 ? 0 : nowMs - m_lastFrameMs;
    if (stepMs < 0)
        stepMs = 0;
    if (stepMs > kLongestStepMs)
        stepMs = kLongestStepMs;
    m_lastFrameMs = nowMs;

    if (director()->hasEnded()) {
        if (!m_endReported) {
            m_endReported = true;
            emscripten_cancel_main_loop();
            EM_ASM({
                if (Module.onestrokeEnded)
                    Module.onestrokeEnded();
            });
        }
        return;
    }
    if (!director()->isDrawing())
        return;
    director()->step(float(stepMs / 1000.0));
    if (director()->hasEnded())
        return;
    director()->drawScene(m_backend->renderer());
    m_backend->present();
    if (!m_firstFrameShown) {
        m_firstFrameShown = true;
        EM_ASM({
            if (Module.onestrokeFirstFrame)
                Module.onestrokeFirstFrame();
        });
    }
}

void WebHost::back()
{
    if (m_backend && !director()->hasEnded())
        director()->getKeyRouter()->dispatchKey(engine::Key::Back);
}

void WebHost::setHidden(bool hidden)
{
    if (!m_app || hidden == m_hidden)
        return;
    m_hidden = hidden;
    if (hidden) {
        m_app->onBackground();
    } else {
        m_lastFrameMs = -1;  // the hidden time is no game time
        m_app->onForeground();
    }
}

void WebHost::resize(int width, int height)
{
    if (!m_backend)
        return;
    m_backend->resize(width, height);
    // Pages read the view's size when they are made; the next one is laid out for this.
    m_view->setFrameSize(float(m_backend->width()), float(m_backend->height()));
}

std::string WebHost::dump() const
{
    if (!m_backend || !director()->getRunningScene())
        return "null";
    Json::StreamWriterBuilder writer;
    writer["indentation"] = "";
    return Json::writeString(writer, SceneDump::nodeToJson(director()->getRunningScene(), float(m_backend->height())));
}
