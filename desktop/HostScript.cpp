/*
 * Reads a script into a list of commands, one for each line that holds more than blanks and a
 * comment. load fetches the text, parse splits it into lines and strips comments, and parseLine
 * checks one line and fills a ScriptCommand, handing ads and share to parseServiceLine. The whole
 * script is checked before the caller gets success, so a mistake near the end is reported before
 * anything is played. Each failure puts its reason in why, and parse adds the line number and
 * text.
 */
#include "HostScript.h"

#include <cmath>
#include <cstdlib>
#include <fstream>
#include <sstream>

namespace {

// The whole word must be a number: for "12px" strtod stops at the p and the word is refused.
// strtod also accepts "inf" and "nan", which the finite check turns away. The limit of a million
// either way keeps later conversions to int in range.
bool toNumber(const std::string& word, float& out)
{
    if (word.empty())
        return false;
    char* end = nullptr;
    double value = std::strtod(word.c_str(), &end);
    if (*end != '\0' || !std::isfinite(value) || std::fabs(value) > 1e6)
        return false;
    out = static_cast<float>(value);
    return true;
}

// Output names stay inside the screenshot folder: letters, digits, '_', '-', '.', no leading dot.
bool safeName(const std::string& name)
{
    if (name.empty() || name.size() > 128 || name[0] == '.')
        return false;
    for (char c : name) {
        bool ok = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' || c == '-' ||
                  c == '.';
        if (!ok)
            return false;
    }
    return true;
}

// Wants the verb plus exactly count numbers, so words[i + 1] lands in out.numbers[i]. On failure
// out may be partly filled, and the caller must drop it.
bool numbers(const std::vector<std::string>& words, size_t count, ScriptCommand& out, std::string& why)
{
    if (words.size() != count + 1) {
        why = "expects " + std::to_string(count) + " numbers";
        return false;
    }
    for (size_t i = 0; i < count; ++i) {
        if (!toNumber(words[i + 1], out.numbers[i])) {
            why = "\"" + words[i + 1] + "\" is not a number";
            return false;
        }
    }
    return true;
}

// What follows the verb, as written: inner blanks kept, the blanks around it dropped.
std::string restOfLine(const std::string& line, const std::string& verb)
{
    // The verb is the line's first word, so the first match is the verb itself, even if the text
    // repeats it. "text  a  b " gives "a  b".
    const size_t start = line.find_first_not_of(" \t", line.find(verb) + verb.size());
    if (start == std::string::npos)
        return "";
    const size_t end = line.find_last_not_of(" \t");
    return line.substr(start, end - start + 1);
}

}  // namespace

bool HostScript::parseLine(const std::string& line, ScriptCommand& out, std::string& why)
{
    std::istringstream in(line);
    std::vector<std::string> words;
    for (std::string w; in >> w;)
        words.push_back(w);
    if (words.empty()) {
        why = "no command";
        return false;
    }
    const std::string& verb = words[0];
    if (verb == "wait") {
        if (!numbers(words, 1, out, why))
            return false;
        if (out.numbers[0] < 0) {
            why = "time cannot be negative";
            return false;
        }
        out.kind = ScriptCommand::Wait;
        // Seconds become steps of 1/60 s, rounded to the nearest: 0.5 gives 30 steps and 0.01
        // gives 1. The bound in toNumber keeps the product within an int.
        out.steps = static_cast<int>(std::lround(out.numbers[0] * 60.0));
        return true;
    }
    if (verb == "tap" || verb == "down" || verb == "move" || verb == "up") {
        out.kind = verb == "tap"    ? ScriptCommand::Tap
                   : verb == "down" ? ScriptCommand::Down
                   : verb == "move" ? ScriptCommand::Move
                                    : ScriptCommand::Up;
        return numbers(words, 2, out, why);
    }
    if (verb == "drag") {
        // numbers insists on an exact word count, so the fifth argument, STEPS, is cut off first
        // and checked on its own below. With the right six words, head holds the verb and four
        // coordinates.
        std::vector<std::string> head(words.begin(), words.end() - (words.size() > 5 ? 1 : 0));
        if (words.size() != 6 || !numbers(head, 4, out, why)) {
            // numbers has already named a bad coordinate; only a wrong word count leaves why empty
            // here. This relies on the caller passing an empty why.
            if (why.empty())
                why = "expects X1 Y1 X2 Y2 STEPS";
            return false;
        }
        float steps = 0;
        // The comparison with floor refuses fractions such as 2.5, so the cast to int below loses
        // nothing.
        if (!toNumber(words[5], steps) || steps < 1 || steps != std::floor(steps) || steps > 10000) {
            why = "STEPS must be a whole number from 1 to 10000";
            return false;
        }
        out.kind = ScriptCommand::Drag;
        out.steps = static_cast<int>(steps);
        return true;
    }
    if (verb == "key") {
        if (words.size() == 2 && words[1] == "back") {
            out.kind = ScriptCommand::KeyBack;
            return true;
        }
        if (words.size() == 2 && words[1] == "menu") {
            out.kind = ScriptCommand::KeyMenu;
            return true;
        }
        if (words.size() == 2 && words[1] == "return") {
            out.kind = ScriptCommand::KeyReturn;
            return true;
        }
        why = "expects key back, key menu or key return";
        return false;
    }
    if (verb == "text") {
        // Taken from the line rather than from words, since the split would lose the spacing
        // inside the text.
        out.name = restOfLine(line, verb);
        if (out.name.empty()) {
            why = "expects the text to type";
            return false;
        }
        out.kind = ScriptCommand::Text;
        return true;
    }
    if (verb == "background" || verb == "foreground") {
        if (words.size() != 1) {
            why = "takes no arguments";
            return false;
        }
        out.kind = verb == "background" ? ScriptCommand::Background : ScriptCommand::Foreground;
        return true;
    }
    if (verb == "shot" || verb == "dump") {
        if (words.size() != 2 || !safeName(words[1])) {
            why = "expects one NAME of letters, digits, '_', '-' or '.'";
            return false;
        }
        out.kind = verb == "shot" ? ScriptCommand::Shot : ScriptCommand::Dump;
        out.name = words[1];
        return true;
    }
    if (verb == "ads" || verb == "share")
        return parseServiceLine(words, line, out, why);
    why = "unknown command \"" + verb + "\"";
    return false;
}

// Called by parseLine once the verb is known to be ads or share, so words[0] exists and whatever
// is not share is ads.
bool HostScript::parseServiceLine(const std::vector<std::string>& words, const std::string& line, ScriptCommand& out,
                                  std::string& why)
{
    if (words[0] == "share") {
        out.name = restOfLine(line, "share");
        if (out.name.empty()) {
            why = "expects share TEXT";
            return false;
        }
        out.kind = ScriptCommand::Share;
        return true;
    }
    static const struct {
        const char* word;
        ScriptCommand::Kind kind;
    } kAds[] = {{"start", ScriptCommand::AdsStart},
                {"stop", ScriptCommand::AdsStop},
                {"on", ScriptCommand::AdsOn},
                {"off", ScriptCommand::AdsOff},
                {"setting", ScriptCommand::AdsSetting}};
    if (words.size() == 2)
        for (const auto& a : kAds)
            if (words[1] == a.word) {
                out.kind = a.kind;
                return true;
            }
    why = "expects ads start, ads stop, ads on, ads off or ads setting";
    return false;
}

namespace {

// The line before its comment: '#' starts one, "\\#" stands for a '#' of the command's
// own (a share text may hold one).
std::string withoutComment(const std::string& line)
{
    std::string body;
    for (size_t i = 0; i < line.size(); ++i) {
        // Only a backslash right before '#' is special; elsewhere it is kept as written. "share
        // level \#3 # note" becomes "share level #3 ", and restOfLine later drops the final blank.
        if (line[i] == '\\' && i + 1 < line.size() && line[i + 1] == '#') {
            body += '#';
            ++i;
        } else if (line[i] == '#') {
            break;
        } else {
            body += line[i];
        }
    }
    return body;
}

}  // namespace

bool HostScript::parse(const std::string& text, std::string& error)
{
    // Loading again replaces the earlier commands instead of adding to them. After a failure the
    // list holds the commands before the bad line.
    m_commands.clear();
    std::istringstream in(text);
    std::string line;
    for (int number = 1; std::getline(in, line); ++number) {
        // Files with CRLF line ends leave a carriage return behind after getline; without this it
        // would end up in the stored line text.
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        const std::string body = withoutComment(line);
        // Blank as the word split sees it: any white space, carriage returns included.
        if (body.find_first_not_of(" \t\r\n\v\f") == std::string::npos)
            continue;
        // Fresh for each line, so fields set by one command cannot leak into the next.
        ScriptCommand command;
        std::string why;
        if (!parseLine(body, command, why)) {
            error = "line " + std::to_string(number) + ": ";
            error.append(line).append(": ").append(why);
            return false;
        }
        // Blank and comment lines count too, so the number matches what an editor shows. The text
        // stored is the line with its comment.
        command.lineNumber = number;
        command.lineText = line;
        m_commands.push_back(command);
    }
    return true;
}

bool HostScript::load(const std::string& path, std::string& error)
{
    std::ifstream file(path, std::ios::binary);
    if (!file) {
        error = "cannot read script " + path;
        return false;
    }
    std::stringstream buffer;
    // An empty file gives an empty string, which parses as a script with no commands.
    buffer << file.rdbuf();
    return parse(buffer.str(), error);
}
