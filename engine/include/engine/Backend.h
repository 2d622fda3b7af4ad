#pragma once
// The SDL2 backend as one object: a surface to draw on (a real window, or an
// offscreen surface for headless runs and tests), the renderer, image loader and
// text rasterizer that the theatre draws with, input turned into engine events,
// presenting, and reading the frame back (save as PNG, read a pixel).
//
// Headless: SDL's software renderer on an offscreen surface; no display, no wall
// clock, the same draw calls give the same pixels. Window: an accelerated renderer
// with vsync when the driver has one, software otherwise.
//
//   auto backend = engine::Backend::createHeadless(720, 1280);
//   theatre->drawScene(backend->renderer()); backend->present();
//   backend->saveFrame("shot.png");
#include <memory>
#include <string>
#include <vector>

#include "engine/RenderBackend.h"
#include "engine/Types.h"

namespace engine {

enum class InputEventType {
    TouchDown,
    TouchMove,
    TouchUp,
    TouchCancel,  // id, x, y (window pixels, y down)
    KeyBack,
    KeyMenu,  // Escape / AC_Back, Menu / F1
    Background,
    Foreground,  // window minimised / restored
    Quit,        // window closed
    TextInput,   // text: characters typed (UTF-8), for the focused text box
    KeyReturn,   // Return / keypad Enter
    KeyBackspace,
};

struct InputEvent {
    InputEvent() = default;
    InputEvent(InputEventType type_, int id_, float x_, float y_) : type(type_), id(id_), x(x_), y(y_) {}
    static InputEvent typed(const std::string& text)
    {
        InputEvent e(InputEventType::TextInput, 0, 0, 0);
        e.text = text;
        return e;
    }

    InputEventType type = InputEventType::Quit;
    int id = 0;  // touch id: 0 for the mouse, 1.. for fingers
    float x = 0, y = 0;
    std::string text;  // TextInput only
};

class Backend {
public:
    // Offscreen surface of width × height pixels; null (and a log line) on failure.
    static std::unique_ptr<Backend> createHeadless(int width, int height);
    // A window of width × height; 0 × 0 picks a 9:16 window that fits the display.
    static std::unique_ptr<Backend> createWindow(int width, int height, const std::string& title);
    // The backend created last that is still alive, or null (the message box uses it).
    static Backend* current();
    ~Backend();
    Backend(const Backend&) = delete;
    Backend& operator=(const Backend&) = delete;

    // Window mode: a new surface size in pixels, as after the browser's canvas was resized
    // or the phone rotated. Headless surfaces keep their size.
    void resize(int width, int height);

    int width() const;
    int height() const;
    bool isHeadless() const;

    Renderer* renderer();
    ImageLoader* imageLoader();
    TextRasterizer* textRasterizer();

    // Appends every pending input event (none when headless).
    void pollEvents(std::vector<InputEvent>& out);
    // Window: waits until input is pending or the seconds have passed, whichever comes
    // first (a loop's sleep that a touch cuts short). Headless: returns at once.
    void waitForInput(double seconds);
    // Shows the frame (window) or finishes it on the surface (headless).
    void present();
    // How long the last present() took: its wait for the display, where it waits.
    double lastPresentSeconds() const;
    // Whether present() waits for the display's refresh, so a loop needs no sleep of
    // its own to keep its pace; never when headless.
    bool presentWaitsForVsync() const;
    // Turns that wait on or off (window only); false when the renderer cannot.
    bool setPresentWaits(bool wait);
    // The refresh rate of the window's display in Hz; 0 when it names none (a virtual
    // framebuffer) and when headless.
    int displayRefreshRate() const;
    // The last drawn frame as PNG; false and a log line when it cannot be written.
    bool saveFrame(const std::string& path);
    // Colour at (x, y) of the last drawn frame, top-left origin; alpha 0 outside.
    Rgba readPixel(int x, int y);

    void* nativeWindow() const;    // SDL_Window*, null headless
    void* nativeRenderer() const;  // SDL_Renderer*

    struct Impl;

private:
    explicit Backend(std::unique_ptr<Impl> impl);
    std::unique_ptr<Impl> m_impl;
};

}  // namespace engine
