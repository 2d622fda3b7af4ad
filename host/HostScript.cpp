/*
 * Turns the text of a host script into a list of commands, one for each line that holds one.
 * parse() drops the comment, skips blank lines and gives the rest to parseLine(), which splits it
 * into words, finds the verb in kVerbs and lets that row's parser fill the command. A parser
 * refuses by returning false with a reason in why, and parse() puts the line number and the line
 * in front of it. The first bad line ends the reading. load() reads a file whole and hands it to
 * parse().
 */
#include "HostScript.h"

#include <cmath>
#include <cstdlib>
#include <fstream>
#include <sstream>

namespace {

bool toNumber(const std::string& word, float& out)
{
    // strtod on an empty word stops at the terminator at once, which would pass the end test below
    // as the number 0.
    if (word.empty())
        return false;
    char* end = nullptr;
    double value = std::strtod(word.c_str(), &end);
    // The word must be used up, so "12px" is refused. strtod also reads "inf" and "nan", which the
    // finite test turns away. The limit of one million either way is inclusive.
    if (*end != '\0' || !std::isfinite(value) || std::fabs(value) > 1e6)
        return false;
    out = static_cast<float>(value);
    return true;
}

// Output names stay inside the screenshot folder: letters, digits, '_', '-', '.', no leading dot.
bool safeName(const std::string& name)
{
    // The leading dot test also refuses "." and "..".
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

bool numbers(const std::vector<std::string>& words, size_t count, ScriptCommand& out, std::string& why)
{
    // words[0] is the verb, so "tap 5 7" has three words for a count of 2. The count must fit
    // out.numbers; the largest asked for here is 4.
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
    // The verb is the first word of the line, so the first match is the verb itself, even if the
    // text repeats it. "  share  a  b " gives "a  b".
    const size_t start = line.find_first_not_of(" \t", line.find(verb) + verb.size());
    if (start == std::string::npos)
        return "";
    const size_t end = line.find_last_not_of(" \t");
    return line.substr(start, end - start + 1);
}

}  // namespace

namespace {

// What the words of one line say, for one verb; false and why when they do not fit.
using VerbParser = bool (*)(const std::vector<std::string>& words, const std::string& line, ScriptCommand& out,
                            std::string& why);

bool noWords(const std::vector<std::string>& words, std::string& why)
{
    // The verb itself is in the list, so a size of 1 means no arguments.
    if (words.size() == 1)
        return true;
    why = "takes no arguments";
    return false;
}

bool parseWait(const std::vector<std::string>& words, const std::string&, ScriptCommand& out, std::string& why)
{
    if (!numbers(words, 1, out, why))
        return false;
    if (out.numbers[0] < 0) {
        why = "time cannot be negative";
        return false;
    }
    // Seconds become steps at 60 a second, rounded to the nearest: 0.5 gives 30 and 0.01 gives 1.
    // The limit in toNumber() keeps the result at 60 million or less, which fits an int.
    out.steps = static_cast<int>(std::lround(out.numbers[0] * 60.0));
    return true;
}

bool parsePoint(const std::vector<std::string>& words, const std::string&, ScriptCommand& out, std::string& why)
{
    return numbers(words, 2, out, why);
}

bool parseDrag(const std::vector<std::string>& words, const std::string&, ScriptCommand& out, std::string& why)
{
    // numbers() wants exactly the verb and four coordinates, so the step count is cut off first. A
    // shorter line is left as it is and refused by the size test below.
    std::vector<std::string> head(words.begin(), words.end() - (words.size() > 5 ? 1 : 0));
    if (words.size() != 6 || !numbers(head, 4, out, why)) {
        // A wrong word count leaves why empty and gets the usage text; a bad coordinate has
        // already set a more exact reason, which is kept. This needs why to arrive empty.
        if (why.empty())
            why = "expects X1 Y1 X2 Y2 STEPS";
        return false;
    }
    float steps = 0;
    // Checked by value, not by spelling: "1e3" passes as 1000, while "2.5" and "0" are refused.
    if (!toNumber(words[5], steps) || steps < 1 || steps != std::floor(steps) || steps > 10000) {
        why = "STEPS must be a whole number from 1 to 10000";
        return false;
    }
    out.steps = static_cast<int>(steps);
    return true;
}

bool parseText(const std::vector<std::string>& words, const std::string& line, ScriptCommand& out, std::string& why)
{
    // Taken from the line and not from the words, because the split loses the spacing inside the
    // text.
    out.name = restOfLine(line, words[0]);
    if (!out.name.empty())
        return true;
    why = words[0] == "share" ? "expects share TEXT" : "expects the text to type";
    return false;
}

bool parseBare(const std::vector<std::string>& words, const std::string&, ScriptCommand&, std::string& why)
{
    return noWords(words, why);
}

bool parseName(const std::vector<std::string>& words, const std::string&, ScriptCommand& out, std::string& why)
{
    if (words.size() != 2 || !safeName(words[1])) {
        why = "expects one NAME of letters, digits, '_', '-' or '.'";
        return false;
    }
    out.name = words[1];
    return true;
}

// A verb of two words ("key back", "ads on"): the table matched both, nothing follows.
bool parseChosen(const std::vector<std::string>&, const std::string&, ScriptCommand&, std::string&)
{
    return true;
}

// One row of the table that parseLine() walks. second must not be null, since its first character
// is read to tell the two forms apart.
struct Verb {
    const char* first;
    const char* second;  // "" : a verb of one word
    ScriptCommand::Kind kind;
    VerbParser parse;
};

// Every line the reader accepts. A verb of two words is listed once for each second word.
const Verb kVerbs[] = {
    {"wait", "", ScriptCommand::Wait, parseWait},
    {"tap", "", ScriptCommand::Tap, parsePoint},
    {"down", "", ScriptCommand::Down, parsePoint},
    {"move", "", ScriptCommand::Move, parsePoint},
    {"up", "", ScriptCommand::Up, parsePoint},
    {"drag", "", ScriptCommand::Drag, parseDrag},
    {"key", "back", ScriptCommand::KeyBack, parseChosen},
    {"key", "menu", ScriptCommand::KeyMenu, parseChosen},
    {"key", "return", ScriptCommand::KeyReturn, parseChosen},
    {"text", "", ScriptCommand::Text, parseText},
    {"background", "", ScriptCommand::Background, parseBare},
    {"foreground", "", ScriptCommand::Foreground, parseBare},
    {"shot", "", ScriptCommand::Shot, parseName},
    {"dump", "", ScriptCommand::Dump, parseName},
    {"ads", "start", ScriptCommand::AdsStart, parseChosen},
    {"ads", "stop", ScriptCommand::AdsStop, parseChosen},
    {"ads", "on", ScriptCommand::AdsOn, parseChosen},
    {"ads", "off", ScriptCommand::AdsOff, parseChosen},
    {"ads", "setting", ScriptCommand::AdsSetting, parseChosen},
    {"share", "", ScriptCommand::Share, parseText},
};

// "expects key back, key menu or key return": the choices of a verb of two words.
std::string choicesOf(const std::string& first)
{
    std::vector<std::string> choices;
    for (const Verb& verb : kVerbs)
        if (first == verb.first)
            choices.push_back(first + " " + verb.second);
    std::string text = "expects ";
    for (size_t i = 0; i < choices.size(); ++i) {
        // Only the last choice is joined with "or"; the ones before it get a comma.
        if (i > 0)
            text += i + 1 == choices.size() ? " or " : ", ";
        text += choices[i];
    }
    return text;
}

}  // namespace

// The kind is set before the row's parser runs, so after a refusal out may be partly filled and
// must not be used.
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
    bool known = false;
    for (const Verb& verb : kVerbs) {
        if (words[0] != verb.first)
            continue;
        known = true;
        // A two-word verb must match exactly: "key", "key up" and "key back now" fit no row, and
        // the loop runs on to the list of choices. A one-word verb passes straight to its parser,
        // which judges the other words.
        if (verb.second[0] != '\0' && (words.size() != 2 || words[1] != verb.second))
            continue;
        out.kind = verb.kind;
        return verb.parse(words, line, out, why);
    }
    why = known ? choicesOf(words[0]) : "unknown command \"" + words[0] + "\"";
    return false;
}

namespace {

// The line before its comment: '#' starts one, "\#" stands for a '#' of the command's
// own (a share text may hold one).
std::string withoutComment(const std::string& line)
{
    std::string body;
    for (size_t i = 0; i < line.size(); ++i) {
        // Must come before the plain '#' test, or the escaped one would end the line. "share a\#b
        // # note" gives "share a#b " with its last blank; a backslash before any other character
        // is kept.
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
    // A new parse replaces the old commands. After a refusal the list holds the commands before
    // the bad line.
    m_commands.clear();
    std::istringstream in(text);
    std::string line;
    // Blank and comment lines are counted too, so the number matches the line in the text.
    for (int number = 1; std::getline(in, line); ++number) {
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        const std::string body = withoutComment(line);
        // Blank as the word split sees it: any white space, carriage returns included.
        if (body.find_first_not_of(" \t\r\n\v\f") == std::string::npos)
            continue;
        ScriptCommand command;
        // Made anew for each line, so the parsers start with an empty reason.
        std::string why;
        if (!parseLine(body, command, why)) {
            error = "line " + std::to_string(number) + ": ";
            error.append(line).append(": ").append(why);
            return false;
        }
        command.lineNumber = number;
        // Keeps the line with its comment and escapes, not the stripped body.
        command.lineText = line;
        m_commands.push_back(command);
    }
    return true;
}

bool HostScript::load(const std::string& path, std::string& error)
{
    // Binary mode leaves the line ends as they are in the file; parse() removes the carriage
    // return itself.
    std::ifstream file(path, std::ios::binary);
    if (!file) {
        error = "cannot read script " + path;
        return false;
    }
    std::stringstream buffer;
    buffer << file.rdbuf();
    // An empty file gives an empty text, which parse() accepts as a script without commands.
    return parse(buffer.str(), error);
}
