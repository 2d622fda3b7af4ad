#include "GameRunner.h"

#include "engine/Backend.h"
#include "engine/Theatre.h"
#include "engine/HttpClient.h"
#include "engine/PluginManager.h"
#include "engine/platform/Log.h"
#include "shell/DralApp.h"

GameRunner::GameRunner(std::unique_ptr<engine::Backend> backend) : m_runner(new Runner(std::move(backend))) {}

GameRunner::~GameRunner()
{
    // The runner closes the sound first (joining the thread that opens the audio device),
    // then the backend.
    m_runner.reset();
    // The HTTP worker stops without waiting for the network; plug-ins close (and flush).
    engine::HttpClient::shutdown();
    engine::PluginManager::shutdown();
}

bool GameRunner::start()
{
    if (!m_runner->ready())
        return false;
    m_app.reset(new DralApp(&m_runner->view()));
    m_runner->setApplication(m_app.get());
    if (!m_app->onStart())
        return false;
    engine::Theatre::shared()->step(0);
    return true;
}

GameRunner::StartProgress GameRunner::startNextPart()
{
    if (!m_runner->ready())
        return StartProgress::Failed;
    if (!m_app) {
        m_app.reset(new DralApp(&m_runner->view()));
        m_runner->setApplication(m_app.get());
    }
    if (m_app->startNextPart())
        return StartProgress::More;
    engine::Theatre::shared()->step(0);
    return StartProgress::Done;
}

void GameRunner::openDesign()
{
    if (m_app && !m_app->openDesign())
        engine::log("onestroke: --design: the first scene is not the main menu");
    engine::Theatre::shared()->step(0);  // the change on stage before the first frame
}

void GameRunner::openLevel(int catid, int index)
{
    if (m_app && !m_app->openLevel(catid, index))
        engine::log("onestroke: --level %d:%d: no such level", catid, index);
    engine::Theatre::shared()->step(0);
}

void GameRunner::finish()
{
    // Without an application, as before start(), there is nothing to quit.
    if (m_app)
        m_app->onQuit();
}
