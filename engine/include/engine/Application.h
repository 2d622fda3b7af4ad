#pragma once
// The game's application object derives from Application; the host creates exactly one
// and calls its moments. Application::shared() returns it (null before it exists).
namespace engine {

class Application {
public:
    Application();
    virtual ~Application();
    Application(const Application&) = delete;
    Application& operator=(const Application&) = delete;

    static Application* shared();

    // After the surface and the theatre are ready; false stops the host.
    virtual bool onStart() = 0;
    virtual void onBackground() = 0;
    virtual void onForeground() = 0;
    // The process is about to end (the window closed, a quit signal, the end of a
    // script): the last chance to write what is only in memory.
    virtual void onQuit() {}
};

}  // namespace engine
