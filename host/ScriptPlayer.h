#pragma once
// Plays a script (HostScript.h) on the game: touches and keys go through the runner's
// dispatch as a window's would, wait takes game time (steps of the runner, however many
// passes of the host's loop that needs), shot and dump write into one folder, and the
// ads and share lines reach the game's services.
#include <functional>
#include <string>

#include "HostScript.h"

namespace engine {
enum class InputEventType;
}
class GameRunner;

class ScriptPlayer {
public:
    // pass: one pass of the host's loop (a frame, and the wait for the next);
    // quitting: whether the host is ending (a signal, the window closed).
    ScriptPlayer(GameRunner& game, std::string outputDir, std::function<void()> pass, std::function<bool()> quitting);

    // Every command in order; 0, or 1 after a line that failed (named on stderr).
    int playAll(const HostScript& script, const std::string& scriptName);
    // One command; false when it failed (a shot or dump that could not be written).
    bool play(const ScriptCommand& command);

private:
    void wait(int steps);
    // An input event at (x, y) in window pixels, as the backend would deliver it.
    void send(engine::InputEventType type, float x = 0, float y = 0);
    bool playService(const ScriptCommand& command);
    bool shot(const std::string& name);

    GameRunner& m_game;
    std::string m_outputDir;
    std::function<void()> m_pass;
    std::function<bool()> m_quitting;
};
