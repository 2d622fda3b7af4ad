#pragma once
// A script of input lines for the hosts (one command a line; '#' starts a comment, and
// "\#" is a '#' that belongs to the command, as in "share \#1 of the day"):
//   wait SECONDS | tap X Y | down X Y | move X Y | up X Y | drag X1 Y1 X2 Y2 STEPS
//   key back | key menu | key return | text STRING | background | foreground
//   shot NAME | dump NAME
//   ads start | ads stop | ads on | ads off | ads setting | share TEXT
// Coordinates are window pixels from the top left; time is game time. The verbs are one
// table in HostScript.cpp.
#include <string>
#include <vector>

struct ScriptCommand {
    enum Kind {
        Wait,
        Tap,
        Down,
        Move,
        Up,
        Drag,
        KeyBack,
        KeyMenu,
        KeyReturn,
        Text,
        Background,
        Foreground,
        Shot,
        Dump,
        AdsStart,
        AdsStop,
        AdsOn,
        AdsOff,
        AdsSetting,
        Share
    };
    Kind kind = Wait;
    int lineNumber = 0;
    std::string lineText;
    float numbers[4] = {0, 0, 0, 0};  // x, y (x2, y2 for drag); seconds for wait
    int steps = 0;                    // wait: steps of 1/60 s of game time; drag: moves
    std::string name;                 // shot / dump file name without extension; text, share: the text
};

class HostScript {
public:
    // Reads and checks every line; false with "line N: TEXT: why" in error at the first bad one.
    bool load(const std::string& path, std::string& error);
    bool parse(const std::string& text, std::string& error);
    const std::vector<ScriptCommand>& commands() const { return m_commands; }

    static bool parseLine(const std::string& line, ScriptCommand& out, std::string& why);

private:
    std::vector<ScriptCommand> m_commands;
};
