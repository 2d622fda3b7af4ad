// The SDL2 backend object: owns the window or offscreen surface, the renderer and
// the loaders, and turns SDL's events into the engine's input events.
#include "engine/Backend.h"

#include <SDL.h>
#include <SDL_image.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstddef>
#include <cstring>
#include <map>

#include "PngWriter.h"
#include "SdlImageLoader.h"
#include "SdlRenderer.h"
#include "SdlTextRasterizer.h"
#include "engine/platform/Log.h"

namespace engine {

namespace {
// Runs the game's drawing and input over SDL2 in two forms: a window on the display, or a memory
// surface with no window. Each factory starts the libraries, fills an Impl, makes the loaders once
// an SDL renderer exists, and wraps the Impl in a Backend that registers itself in s_current.
// Drawing passes through the engine's renderer, so its flush() must come before a present or a
// pixel read. SDL events go from pollEvents through translate into InputEvents, while Impl
// remembers the mouse, finger and minimised state between them. A null window marks the headless
// form, and many calls branch on it.
Backend* s_current = nullptr;
}

// A finished Impl has either a window or a surface, never both. A factory that fails halfway just
// drops it, so the destructor has to cope with members still null.
struct Backend::Impl {
    SDL_Window* window = nullptr;
    SDL_Surface* surface = nullptr;  // headless target
    SDL_Renderer* sdlRenderer = nullptr;
    std::unique_ptr<SdlRenderer> renderer;
    std::unique_ptr<SdlImageLoader> images;
    std::unique_ptr<SdlTextRasterizer> text;
    int width = 0, height = 0;
    // Set from a left press to its release; motion outside that is dropped, so hovering gives no
    // touch moves.
    bool mouseDown = false;
    // Shared by the window events and the app events, so one trip to the background is reported
    // once even when SDL sends both.
    bool minimised = false;
    double presentSeconds = 0;            // the last present's call
    std::map<SDL_FingerID, int> fingers;  // SDL finger → engine touch id (1..)
    // Touch id 0 belongs to the mouse, so fingers start at 1. The number only grows: a finger put
    // down again gets a new id.
    int nextFinger = 1;

    // Takes things down in the reverse order of their making: the loaders were built on the SDL
    // renderer, and that renderer draws into the surface or window, so each goes before what it
    // depends on.
    ~Impl()
    {
        text.reset();
        images.reset();
        renderer.reset();
        if (sdlRenderer)
            SDL_DestroyRenderer(sdlRenderer);
        if (surface)
            SDL_FreeSurface(surface);
        if (window)
            SDL_DestroyWindow(window);
    }
    // Needs sdlRenderer set already; all three objects are built on that same pointer.
    void makeLoaders()
    {
        renderer.reset(new SdlRenderer(sdlRenderer));
        images.reset(new SdlImageLoader(sdlRenderer));
        text.reset(new SdlTextRasterizer(sdlRenderer));
    }
    void translate(const SDL_Event& e, std::vector<InputEvent>& out);
    void translateWindow(const SDL_WindowEvent& e, std::vector<InputEvent>& out);
    void translateFinger(const SDL_TouchFingerEvent& e, std::vector<InputEvent>& out);
};

static bool initLibraries(Uint32 sdlFlags)
{
    // SDL reads this hint when a texture is created, so it must be set before any loader makes
    // one.
    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "1");
    if (SDL_InitSubSystem(sdlFlags) != 0) {
        log("Backend: SDL_Init failed (%s)", SDL_GetError());
        return false;
    }
    IMG_Init(IMG_INIT_PNG | IMG_INIT_JPG);
    // TTF_Init counts its calls, so a library already running is not started a second time.
    if (!TTF_WasInit() && TTF_Init() != 0) {
        log("Backend: TTF_Init failed (%s)", TTF_GetError());
        return false;
    }
    return true;
}

Backend::Backend(std::unique_ptr<Impl> impl) : m_impl(std::move(impl))
{
    s_current = this;
}

// Clears the pointer only when it is still this one: destroying an older backend leaves a newer
// one current. Destroying the newer one leaves null, not the older one.
Backend::~Backend()
{
    if (s_current == this)
        s_current = nullptr;
}

Backend* Backend::current()
{
    return s_current;
}

std::unique_ptr<Backend> Backend::createHeadless(int width, int height)
{
    if (width <= 0 || height <= 0 || width > 16384 || height > 16384) {
        log("Backend: bad surface size %dx%d", width, height);
        return nullptr;
    }
    // No subsystem flags: drawing into a memory surface needs no video driver or display.
    if (!initLibraries(0))
        return nullptr;
    auto impl = std::make_unique<Impl>();
    impl->width = width;
    impl->height = height;
    // Opaque, like a real screen: whatever the clear colour's alpha, a frame saved as
    // PNG shows what a player would see, not a half-transparent picture.
    impl->surface = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_RGB888);
    if (impl->surface)
        impl->sdlRenderer = SDL_CreateSoftwareRenderer(impl->surface);
    // Catches both failures, since without a surface no renderer was tried and the pointer is
    // still null.
    if (!impl->sdlRenderer) {
        log("Backend: cannot make the offscreen renderer (%s)", SDL_GetError());
        return nullptr;
    }
    impl->makeLoaders();
    return std::unique_ptr<Backend>(new Backend(std::move(impl)));
}

// A 9:16 window as tall as the display allows, leaving room for title bar and panels.
static void fitWindow(int& width, int& height)
{
    // This size stands when neither display query fills it in.
    SDL_Rect usable{0, 0, 720, 1280};
    if (SDL_GetDisplayUsableBounds(0, &usable) != 0)
        SDL_GetDisplayBounds(0, &usable);
    // With 1920x1080 usable, height is 972 and width 546, which fits. With 500x1080, 546 exceeds
    // 450, so width becomes 450 and height 800.
    height = std::max(160, usable.h * 9 / 10);
    width = height * 9 / 16;
    if (width > usable.w * 9 / 10) {
        width = std::max(90, usable.w * 9 / 10);
        height = width * 16 / 9;
    }
}

std::unique_ptr<Backend> Backend::createWindow(int width, int height, const std::string& title)
{
    if (!initLibraries(SDL_INIT_VIDEO | SDL_INIT_EVENTS))
        return nullptr;
    // One size of 0 or less is enough to have both replaced.
    if (width <= 0 || height <= 0)
        fitWindow(width, height);
    auto impl = std::make_unique<Impl>();
    impl->window = SDL_CreateWindow(title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width, height,
                                    SDL_WINDOW_SHOWN);
    if (!impl->window) {
        log("Backend: cannot open a window (%s)", SDL_GetError());
        return nullptr;
    }
    // Falls back to software drawing when no accelerated renderer can be made; that second try
    // does not ask for vsync.
    impl->sdlRenderer = SDL_CreateRenderer(impl->window, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC);
    if (!impl->sdlRenderer)
        impl->sdlRenderer = SDL_CreateRenderer(impl->window, -1, SDL_RENDERER_SOFTWARE);
    if (!impl->sdlRenderer) {
        log("Backend: cannot make a renderer (%s)", SDL_GetError());
        return nullptr;
    }
    // The output size in pixels can differ from the window size asked for. Frame grabs, finger
    // positions and the bounds of readPixel all use the values stored here.
    SDL_GetRendererOutputSize(impl->sdlRenderer, &impl->width, &impl->height);
    impl->makeLoaders();
    return std::unique_ptr<Backend>(new Backend(std::move(impl)));
}

// Does nothing when headless: that surface keeps the size it was made with.
void Backend::resize(int width, int height)
{
    if (!m_impl->window || width <= 0 || height <= 0)
        return;
    SDL_SetWindowSize(m_impl->window, width, height);
    SDL_GetRendererOutputSize(m_impl->sdlRenderer, &m_impl->width, &m_impl->height);
}

int Backend::width() const
{
    return m_impl->width;
}
int Backend::height() const
{
    return m_impl->height;
}
bool Backend::isHeadless() const
{
    return m_impl->window == nullptr;
}
Renderer* Backend::renderer()
{
    return m_impl->renderer.get();
}
ImageLoader* Backend::imageLoader()
{
    return m_impl->images.get();
}
TextRasterizer* Backend::textRasterizer()
{
    return m_impl->text.get();
}
void* Backend::nativeWindow() const
{
    return m_impl->window;
}
void* Backend::nativeRenderer() const
{
    return m_impl->sdlRenderer;
}

void Backend::Impl::translateWindow(const SDL_WindowEvent& e, std::vector<InputEvent>& out)
{
    // Only a change of state is passed on, so the SHOWN event of a newly opened window gives no
    // Foreground.
    if (e.event == SDL_WINDOWEVENT_MINIMIZED && !minimised) {
        minimised = true;
        out.push_back({InputEventType::Background, 0, 0, 0});
    } else if ((e.event == SDL_WINDOWEVENT_RESTORED || e.event == SDL_WINDOWEVENT_SHOWN) && minimised) {
        minimised = false;
        out.push_back({InputEventType::Foreground, 0, 0, 0});
    }
}

void Backend::Impl::translateFinger(const SDL_TouchFingerEvent& e, std::vector<InputEvent>& out)
{
    InputEvent ev;
    if (e.type == SDL_FINGERDOWN) {
        fingers[e.fingerId] = nextFinger++;
        ev.type = InputEventType::TouchDown;
    } else if (e.type == SDL_FINGERMOTION) {
        ev.type = InputEventType::TouchMove;
    } else {
        ev.type = InputEventType::TouchUp;
    }
    // Looked up after the insertion above, so a finger going down finds its own entry.
    auto found = fingers.find(e.fingerId);
    if (found == fingers.end())
        return;  // a finger that went down before we looked
    ev.id = found->second;
    // SDL gives finger positions as fractions of the window: 0.5 at width 720 becomes 360.
    ev.x = e.x * width;
    ev.y = e.y * height;
    // The id is already copied into the event, so the entry can go.
    if (e.type == SDL_FINGERUP)
        fingers.erase(found);
    out.push_back(ev);
}

void Backend::Impl::translate(const SDL_Event& e, std::vector<InputEvent>& out)
{
    switch (e.type) {
        case SDL_QUIT:
            out.push_back({InputEventType::Quit, 0, 0, 0});
            break;
        case SDL_WINDOWEVENT:
            translateWindow(e.window, out);
            break;
        case SDL_APP_WILLENTERBACKGROUND:
            if (!minimised)
                out.push_back({InputEventType::Background, 0, 0, 0});
            minimised = true;
            break;
        case SDL_APP_DIDENTERFOREGROUND:
            if (minimised)
                out.push_back({InputEventType::Foreground, 0, 0, 0});
            minimised = false;
            break;
        case SDL_TEXTINPUT:
            out.push_back(InputEvent::typed(e.text.text));
            break;
        case SDL_KEYDOWN:
            // Handled before the repeat check, so holding backspace keeps deleting; the keys below
            // fire once per press.
            if (e.key.keysym.sym == SDLK_BACKSPACE) {
                out.push_back({InputEventType::KeyBackspace, 0, 0, 0});
                break;
            }
            if (e.key.repeat)
                break;
            if (e.key.keysym.sym == SDLK_RETURN || e.key.keysym.sym == SDLK_KP_ENTER)
                out.push_back({InputEventType::KeyReturn, 0, 0, 0});
            else if (e.key.keysym.sym == SDLK_ESCAPE || e.key.keysym.scancode == SDL_SCANCODE_AC_BACK)
                out.push_back({InputEventType::KeyBack, 0, 0, 0});
            else if (e.key.keysym.sym == SDLK_MENU || e.key.keysym.sym == SDLK_F1)
                out.push_back({InputEventType::KeyMenu, 0, 0, 0});
            break;
        case SDL_MOUSEBUTTONDOWN:
            // SDL also turns touches into mouse events under this id. The finger events report
            // them already, so taking both would double each touch.
            if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT)
                break;
            mouseDown = true;
            out.push_back({InputEventType::TouchDown, 0, float(e.button.x), float(e.button.y)});
            break;
        case SDL_MOUSEMOTION:
            if (e.motion.which == SDL_TOUCH_MOUSEID || !mouseDown)
                break;
            out.push_back({InputEventType::TouchMove, 0, float(e.motion.x), float(e.motion.y)});
            break;
        case SDL_MOUSEBUTTONUP:
            // A release without a recorded press is dropped, so the mouse never sends TouchUp
            // without a TouchDown.
            if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT || !mouseDown)
                break;
            mouseDown = false;
            out.push_back({InputEventType::TouchUp, 0, float(e.button.x), float(e.button.y)});
            break;
        case SDL_FINGERDOWN:
        case SDL_FINGERMOTION:
        case SDL_FINGERUP:
            translateFinger(e.tfinger, out);
            break;
        default:
            break;
    }
}

// Empties SDL's queue without waiting and appends to out, leaving what it already holds.
void Backend::pollEvents(std::vector<InputEvent>& out)
{
    if (!m_impl->window)
        return;
    SDL_Event e;
    while (SDL_PollEvent(&e))
        m_impl->translate(e, out);
}

void Backend::waitForInput(double seconds)
{
    if (!m_impl->window || seconds <= 0)
        return;
    // Null: the event stays in the queue for pollEvents.
    SDL_WaitEventTimeout(nullptr, static_cast<int>(std::ceil(seconds * 1000)));
}

void Backend::present()
{
    m_impl->renderer->flush();
    // The clock starts after the engine's flush, so the time covers SDL's present alone, including
    // any wait for vsync.
    const Uint64 start = SDL_GetPerformanceCounter();
    SDL_RenderPresent(m_impl->sdlRenderer);
    m_impl->presentSeconds = double(SDL_GetPerformanceCounter() - start) / double(SDL_GetPerformanceFrequency());
}

double Backend::lastPresentSeconds() const
{
    return m_impl->presentSeconds;
}

// Asks the renderer for its present state, because the software fallback or setPresentWaits may
// have changed what was requested at creation.
bool Backend::presentWaitsForVsync() const
{
    SDL_RendererInfo info;
    return m_impl->window && SDL_GetRendererInfo(m_impl->sdlRenderer, &info) == 0 &&
           (info.flags & SDL_RENDERER_PRESENTVSYNC) != 0;
}

bool Backend::setPresentWaits(bool wait)
{
    if (!m_impl->window)
        return false;
    if (SDL_RenderSetVSync(m_impl->sdlRenderer, wait ? 1 : 0) != 0) {
        log("Backend: cannot turn vsync %s (%s)", wait ? "on" : "off", SDL_GetError());
        return false;
    }
    return true;
}

// 0 means unknown: headless, a failed query, or a display whose rate SDL does not report.
int Backend::displayRefreshRate() const
{
    if (!m_impl->window)
        return 0;
    const int display = SDL_GetWindowDisplayIndex(m_impl->window);
    SDL_DisplayMode mode;
    if (display < 0 || SDL_GetCurrentDisplayMode(display, &mode) != 0)
        return 0;
    return mode.refresh_rate;
}

// The frame as a fresh ARGB surface (window mode reads the back buffer).
static SDL_Surface* grabFrame(Backend::Impl& impl)
{
    impl.renderer->flush();
    SDL_RenderFlush(impl.sdlRenderer);
    if (impl.surface) {
        // Headless hands out the live surface itself, not a copy, with one more reference. The
        // caller frees the result once in either form, and here that only drops the reference.
        impl.surface->refcount++;
        return impl.surface;
    }
    SDL_Surface* shot = SDL_CreateRGBSurfaceWithFormat(0, impl.width, impl.height, 32, SDL_PIXELFORMAT_ARGB8888);
    if (!shot)
        return nullptr;
    if (SDL_RenderReadPixels(impl.sdlRenderer, nullptr, SDL_PIXELFORMAT_ARGB8888, shot->pixels, shot->pitch) != 0) {
        SDL_FreeSurface(shot);
        return nullptr;
    }
    return shot;
}

bool Backend::saveFrame(const std::string& path)
{
    SDL_Surface* frame = grabFrame(*m_impl);
    if (!frame) {
        log("Backend: cannot read the frame (%s)", SDL_GetError());
        return false;
    }
    SDL_Surface* xrgb = frame;
    // Both formats keep red, green and blue in the same bits and differ only in the top byte, so
    // neither needs converting.
    if (frame->format->format != SDL_PIXELFORMAT_ARGB8888 && frame->format->format != SDL_PIXELFORMAT_RGB888)
        xrgb = SDL_ConvertSurfaceFormat(frame, SDL_PIXELFORMAT_ARGB8888, 0);
    bool ok = false;
    if (!xrgb) {
        log("Backend: cannot convert the frame (%s)", SDL_GetError());
    } else {
        ok = PngWriter::writeXrgb(path, xrgb->w, xrgb->h, xrgb->pixels, xrgb->pitch);
        if (!ok)
            log("Backend: cannot write %s (%s)", path.c_str(), std::strerror(errno));
    }
    // Without a conversion xrgb is the frame itself, and freeing it here too would release it
    // twice.
    if (xrgb && xrgb != frame)
        SDL_FreeSurface(xrgb);
    SDL_FreeSurface(frame);
    return ok;
}

// A position outside the frame gives transparent black; one inside has alpha 255, whatever the
// stored top byte.
Rgba Backend::readPixel(int x, int y)
{
    if (x < 0 || y < 0 || x >= m_impl->width || y >= m_impl->height)
        return Rgba(0, 0, 0, 0);
    Uint32 value = 0;
    m_impl->renderer->flush();
    SDL_RenderFlush(m_impl->sdlRenderer);
    if (m_impl->surface) {
        // Rows lie pitch bytes apart, which may be more than width * 4, so the row is found in
        // bytes before x counts pixels.
        const Uint8* row = static_cast<const Uint8*>(m_impl->surface->pixels) +
                           static_cast<std::ptrdiff_t>(y) * m_impl->surface->pitch;
        value = reinterpret_cast<const Uint32*>(row)[x];
    } else {
        SDL_Rect one{x, y, 1, 1};
        SDL_RenderReadPixels(m_impl->sdlRenderer, &one, SDL_PIXELFORMAT_ARGB8888, &value, 4);
    }
    // For example 0x00FF8040 gives red 255, green 128, blue 64.
    return Rgba(Uint8(value >> 16), Uint8(value >> 8), Uint8(value), 255);
}

}  // namespace engine
