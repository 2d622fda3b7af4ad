/*
 * Turns a passed level into one line of text and, given such a line later, records the pass again.
 * The line is built from the ids, the stroke and the hint mark, then handed to engine::DataSync;
 * replaying parses it strictly, finds the level in its category's list and gives it to
 * LevelManager::recordPass. Writer and parser share the form, so a change to one needs the same
 * change in the other. The level lists must be loaded before a replay, or the note finds no level
 * and is left out.
 */
#include "data/PassNote.h"

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <utility>

#include "data/LevelManager.h"
#include "engine/platform/DataSync.h"
#include "engine/platform/Log.h"

namespace {

const char* const kWord = "pass ";
const char* const kNoHintMark = " nohint";

// A whole decimal int at text[at], ending at one of the stop characters (or the end);
// moves at past it.
bool readInt(const std::string& text, size_t& at, const char* stops, int& value)
{
    // Checked first because strtol itself would skip leading spaces and take a plus sign.
    if (at >= text.size() || !(text[at] == '-' || (text[at] >= '0' && text[at] <= '9')))
        return false;
    const char* begin = text.c_str() + at;
    char* end = nullptr;
    errno = 0;
    const long number = std::strtol(begin, &end, 10);
    // A long can be wider than an int, so errno alone would let too large a number through.
    if (errno != 0 || number < INT_MIN || number > INT_MAX)
        return false;
    at += size_t(end - begin);
    // Also refuses a lone "-": strtol consumes nothing, so at still points to the minus, which is
    // no stop character.
    if (at < text.size() && !std::strchr(stops, text[at]))
        return false;
    value = int(number);
    return true;
}

bool parse(std::string note, int& catid, int& levelId, std::vector<int>& answer, bool& withoutHint)
{
    if (note.compare(0, std::strlen(kWord), kWord) != 0)
        return false;
    const size_t mark = std::strlen(kNoHintMark);
    // The mark is cut off the end before the numbers are read, so "pass 3 42 5,6 nohint" goes on
    // as "pass 3 42 5,6".
    withoutHint = note.size() >= mark && note.compare(note.size() - mark, mark, kNoHintMark) == 0;
    if (withoutHint)
        note.erase(note.size() - mark);
    size_t at = std::strlen(kWord);
    if (!readInt(note, at, " ", catid) || at >= note.size())
        return false;
    ++at;
    if (!readInt(note, at, " ", levelId))
        return false;
    answer.clear();
    if (at == note.size())
        return true;
    if (++at == note.size())  // the space before the stroke, and no stroke
        return false;
    while (at < note.size()) {
        int dot = 0;
        if (!readInt(note, at, ",", dot))
            return false;
        answer.push_back(dot);
        if (at < note.size() && ++at == note.size())
            return false;  // a trailing comma
    }
    return true;
}

}  // namespace

std::string PassNote::text(int catid, int levelId, const std::vector<int>& answer, bool withoutHint)
{
    // Category 3, level 42 and dots 5, 6 give "pass 3 42 5,6"; an empty answer ends the line after
    // the level id.
    std::string out = kWord + std::to_string(catid) + " " + std::to_string(levelId);
    for (size_t i = 0; i < answer.size(); ++i)
        out += (i == 0 ? " " : ",") + std::to_string(answer[i]);
    if (withoutHint)
        out += kNoHintMark;
    return out;
}

void PassNote::keep(int catid, int levelId, const std::vector<int>& answer, bool withoutHint,
                    engine::DataSync::NoteKept kept)
{
    engine::DataSync::note(text(catid, levelId, answer, withoutHint), std::move(kept));
}

bool PassNote::replay(const std::string& note)
{
    int catid = 0;
    int levelId = 0;
    std::vector<int> answer;
    bool withoutHint = false;
    if (!parse(note, catid, levelId, answer, withoutHint)) {
        engine::log("pass note: \"%s\" is no pass note; left out", note.c_str());
        return false;
    }
    LevelManager* manager = LevelManager::sharedManager();
    const std::vector<DralLevel*>* levels = manager->getLevelListForCategory(catid);
    if (levels) {
        // The note names the level by id while recordPass wants its index, so the index is looked
        // up in the list as it is now.
        for (size_t index = 0; index < levels->size(); ++index) {
            if ((*levels)[index]->level_id == levelId) {
                engine::log("pass note: level %d of category %d passed%s before the last close; recorded again",
                            levelId, catid, withoutHint ? " without a hint" : "");
                manager->recordPass(catid, int(index), answer, withoutHint);
                return true;
            }
        }
    }
    engine::log("pass note: category %d holds no level %d; left out", catid, levelId);
    return false;
}
