#pragma once
// The desktop host: makes the surface (a window, or an offscreen one when headless),
// hands the director its view and backend, starts the one application object and
// runs the loop at 60 frames a second: events, one director step of 1/60 s, draw,
// present. A script, when given, feeds input lines and takes screenshots and dumps
// instead of (or on top of) the window's events; headless runs never read a clock,
// so the same script gives the same frames.
#include <memory>
#include <string>

#include "HostOptions.h"
#include "HostScript.h"

namespace engine {
class Backend;
class View;
struct InputEvent;
}  // namespace engine
class AppDelegate;

class Host {
public:
    explicit Host(const HostOptions& options);
    ~Host();
    // The process exit code.
    int run();

private:
    bool setUp();
    void openExtraScenes();
    void frame();
    void dispatch(const engine::InputEvent& event);
    bool execute(const ScriptCommand& command);
    // Plug-in folders and the configuration file, before the application starts.
    void setUpServices();
    // ads ... and share TEXT lines.
    bool executeService(const ScriptCommand& command);
    void draw();
    void pace();
    void tearDown();

    HostOptions m_options;
    HostScript m_script;
    std::unique_ptr<engine::Backend> m_backend;
    std::unique_ptr<engine::View> m_view;
    std::unique_ptr<AppDelegate> m_app;
    bool m_quit = false;
    bool m_drawn = false;                  // a frame is on the surface
    unsigned long long m_nextFrameAt = 0;  // window mode pacing, SDL ticks
};
