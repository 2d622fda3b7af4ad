/*
 * Walks the arguments once, left to right, writing each recognised option straight into the
 * caller's HostOptions, so defaults stay where nothing was given. The first unknown option or bad
 * value ends the walk with a message, leaving what was stored before it in place. A repeated
 * option overwrites its earlier value, except plug-in folders, which add up. Numeric values go
 * through two small parsers that accept plain decimal digits only.
 */
#include "HostOptions.h"

#include "daily/DailyDate.h"

#include <cstdlib>
#include <cstring>

namespace {

bool parseInt(const std::string& text, int& out)
{
    // Nine digits at most, so the largest value, 999999999, fits a 32-bit int and atoi below
    // cannot overflow.
    if (text.empty() || text.size() > 9)
        return false;
    for (char c : text)
        if (c < '0' || c > '9')
            return false;
    out = std::atoi(text.c_str());
    return true;
}

// Splits at the first separator: "720x1280" gives 720 and 1280, while "1x2x3" fails because "2x3"
// is not all digits. a may already be written when b fails.
bool parsePair(const std::string& text, char separator, int& a, int& b)
{
    size_t at = text.find(separator);
    if (at == std::string::npos)
        return false;
    return parseInt(text.substr(0, at), a) && parseInt(text.substr(at + 1), b);
}

}  // namespace

const char* HostOptions::usage()
{
    return "usage: onestroke [--size WxH] [--lang zh|en] [--data-dir DIR] [--headless]\n"
           "                 [--script FILE] [--screenshot-dir DIR] [--level CATID:INDEX] [--design]\n"
           "                 [--plugin-dir DIR]... [--config FILE] [--date YYYY-MM-DD]\n";
}

bool HostOptions::parse(int argc, char** argv, HostOptions& out, std::string& error)
{
    for (int i = 1; i < argc; ++i) {
        std::string arg = argv[i];
        // Captures i by reference, so taking a value also makes the loop step over it.
        auto value = [&](std::string& into) {
            if (i + 1 >= argc) {
                error = arg + " needs a value";
                return false;
            }
            into = argv[++i];
            return true;
        };
        std::string v;
        if (arg == "--headless")
            out.headless = true;
        else if (arg == "--design")
            out.design = true;
        else if (arg == "--help" || arg == "-h")
            out.help = true;
        else if (arg == "--size") {
            if (!value(v))
                return false;
            // Both limits are accepted; "0x0" is refused, so a zero size can only mean that none
            // was given.
            if (!parsePair(v, 'x', out.width, out.height) || out.width < 16 || out.height < 16 || out.width > 8192 ||
                out.height > 8192) {
                error = "--size wants WxH in pixels (16..8192), not \"" + v + "\"";
                return false;
            }
        } else if (arg == "--lang") {
            if (!value(out.lang))
                return false;
            if (out.lang != "zh" && out.lang != "en") {
                error = "--lang wants zh or en, not \"" + out.lang + "\"";
                return false;
            }
        } else if (arg == "--data-dir") {
            if (!value(out.dataDir))
                return false;
        } else if (arg == "--script") {
            if (!value(out.scriptFile))
                return false;
        } else if (arg == "--screenshot-dir") {
            if (!value(out.screenshotDir))
                return false;
        } else if (arg == "--plugin-dir") {
            if (!value(v))
                return false;
            out.pluginDirs.push_back(v);
        } else if (arg == "--config") {
            if (!value(out.configFile))
                return false;
        } else if (arg == "--date") {
            if (!value(out.date))
                return false;
            // Parsed only to check it; the text itself is what is kept.
            DailyDate day;
            if (!DailyDate::parse(out.date, day)) {
                error = "--date wants a date YYYY-MM-DD, not \"" + out.date + "\"";
                return false;
            }
        } else if (arg == "--level") {
            if (!value(v))
                return false;
            if (!parsePair(v, ':', out.levelCatid, out.levelIndex)) {
                error = "--level wants CATID:INDEX, not \"" + v + "\"";
                return false;
            }
            // A separate flag, since 0:0 is both the default pair and a valid argument.
            out.hasLevel = true;
        } else {
            error = "unknown option " + arg;
            return false;
        }
    }
    return true;
}
