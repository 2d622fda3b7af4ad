/*
 * Keeps one process-wide pointer to the application object: the constructor sets it, shared()
 * reads it, and destroying the object it names clears it.
 */
#include "engine/Application.h"

#include "engine/platform/Log.h"

namespace engine {

namespace {
Application* g_application = nullptr;
}

Application::Application()
{
    if (g_application)
        log("Application: a second application object replaces the first");
    g_application = this;
}

Application::~Application()
{
    if (g_application == this)
        g_application = nullptr;
}

Application* Application::shared()
{
    return g_application;
}

}  // namespace engine
