#include "ScriptPlayer.h"

#include <cstdio>
#include <utility>

#include "GameRunner.h"
#include "SceneDump.h"
#include "ads/QZAdManager.h"
#include "ads/QZAdSetting.h"
#include "engine/Backend.h"
#include "engine/Theatre.h"
#include "engine/Scene.h"
#include "shell/MySocialManager.h"

namespace {

engine::Theatre* theatre()
{
    return engine::Theatre::shared();
}

}  // namespace

// The game is held by reference and must outlive the player. Both callbacks are called without a
// check, so neither may be empty.
ScriptPlayer::ScriptPlayer(GameRunner& game, std::string outputDir, std::function<void()> pass,
                           std::function<bool()> quitting)
    : m_game(game), m_outputDir(std::move(outputDir)), m_pass(std::move(pass)), m_quitting(std::move(quitting))
{}

int ScriptPlayer::playAll(const HostScript& script, const std::string& scriptName)
{
    for (const ScriptCommand& command : script.commands()) {
        // Quitting is no failure: the remaining commands are skipped and the result is still 0.
        if (m_quitting())
            break;
        if (!play(command)) {
            std::fprintf(stderr, "onestroke: %s: line %d: %s: failed\n", scriptName.c_str(), command.lineNumber,
                         command.lineText.c_str());
            return 1;
        }
    }
    return 0;
}

void ScriptPlayer::wait(int steps)
{
    // The target is a tick count, not a number of passes. From tick 100, a wait of 30 runs until
    // at least 130; a pass that takes several steps can overshoot it. Zero steps make no pass at
    // all.
    const long long until = m_game.runner().ticks() + steps;
    while (m_game.runner().ticks() < until && !m_quitting())
        m_pass();
}

void ScriptPlayer::send(engine::InputEventType type, float x, float y)
{
    // Goes straight to the runner, not through the backend's queue, so the event has been handled
    // when this returns.
    m_game.runner().dispatch({type, 0, x, y});
}

bool ScriptPlayer::shot(const std::string& name)
{
    Runner& runner = m_game.runner();
    // While drawing runs the shot shows the current state; while stopped, the last frame.
    if ((theatre()->isDrawing() && !theatre()->hasEnded()) || !runner.drawn())
        runner.draw();
    return runner.backend().saveFrame(m_outputDir + "/" + name + ".png");
}

bool ScriptPlayer::play(const ScriptCommand& c)
{
    using engine::InputEventType;
    const InputEventType began = InputEventType::TouchDown, moved = InputEventType::TouchMove,
                         ended = InputEventType::TouchUp;
    Runner& runner = m_game.runner();
    switch (c.kind) {
        case ScriptCommand::Wait:
            wait(c.steps);
            return true;
        case ScriptCommand::Tap:
            send(began, c.numbers[0], c.numbers[1]);
            send(ended, c.numbers[0], c.numbers[1]);
            return true;
        case ScriptCommand::Down:
            send(began, c.numbers[0], c.numbers[1]);
            return true;
        case ScriptCommand::Move:
            send(moved, c.numbers[0], c.numbers[1]);
            return true;
        case ScriptCommand::Up:
            send(ended, c.numbers[0], c.numbers[1]);
            return true;
        case ScriptCommand::Drag: {
            const float x1 = c.numbers[0], y1 = c.numbers[1], x2 = c.numbers[2], y2 = c.numbers[3];
            send(began, x1, y1);
            for (int i = 1; i <= c.steps; ++i) {
                const float t = float(i) / float(c.steps);
                send(moved, x1 + (x2 - x1) * t, y1 + (y2 - y1) * t);
            }
            send(ended, x2, y2);
            return true;
        }
        case ScriptCommand::KeyBack:
            send(InputEventType::KeyBack);
            return true;
        case ScriptCommand::KeyMenu:
            send(InputEventType::KeyMenu);
            return true;
        case ScriptCommand::KeyReturn:
            send(InputEventType::KeyReturn);
            return true;
        case ScriptCommand::Text:
            runner.dispatch(engine::InputEvent::typed(c.name));
            return true;
        case ScriptCommand::Background:
            send(InputEventType::Background);
            return true;
        case ScriptCommand::Foreground:
            send(InputEventType::Foreground);
            return true;
        case ScriptCommand::Shot:
            return shot(c.name);
        case ScriptCommand::Dump:
            return SceneDump::write(theatre()->getCurrentScene(), float(runner.backend().height()),
                                    m_outputDir + "/" + c.name + ".json");
        default:
            return playService(c);
    }
}

// True means only that the call was made; whether an ad appeared or a share succeeded is not
// reported back to the script.
bool ScriptPlayer::playService(const ScriptCommand& c)
{
    switch (c.kind) {
        case ScriptCommand::AdsStart:
            QZAdManager::sharedManager()->startShowAds();
            return true;
        case ScriptCommand::AdsStop:
            QZAdManager::sharedManager()->stopShowAds();
            return true;
        case ScriptCommand::AdsOn:
        case ScriptCommand::AdsOff:
            QZAdManager::sharedManager()->setShowAd(c.kind == ScriptCommand::AdsOn);
            return true;
        case ScriptCommand::AdsSetting:
            QZAdSetting::sharedSetting()->getSettingFromServer();
            return true;
        case ScriptCommand::Share:
            MySocialManager::sharedSocialManager()->shareByMode({{"text", c.name}}, kShareModeSocial);
            return true;
        default:
            // A kind that neither switch handles ends up here and fails its script line, so a new
            // kind needs a case in one of them.
            return false;
    }
}
