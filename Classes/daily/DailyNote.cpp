/*
 * Turns a day's pass into one line of text for the host and turns such a line back into a recorded
 * pass. Keeping formats the line and hands it to DataSync; replaying parses it and gives the
 * values to DailyRecord only when the whole line reads well. Writer and parser share the leading
 * word, the field order and the separators, so they must change together.
 */
#include "daily/DailyNote.h"

#include <cstring>
#include <utility>

#include "daily/DailyRecord.h"
#include "engine/platform/DataSync.h"
#include "engine/platform/Log.h"

namespace {

// The closing space belongs to the word: its length is also where parse() starts reading the day
// key.
const char* const kWord = "daily ";

// A run of decimal digits at text[at] (at most nine), ending at `stop` or the text's end.
bool readNumber(const std::string& text, size_t& at, char stop, int& value)
{
    const size_t start = at;
    value = 0;
    // Nine digits at most keep the value within an int; a tenth is left unread, is not `stop`, and
    // so fails the return below.
    while (at < text.size() && text[at] >= '0' && text[at] <= '9' && at - start < 9)
        value = value * 10 + (text[at++] - '0');
    return at > start && (at == text.size() || text[at] == stop);
}

bool parse(const std::string& note, DailyDate& day, bool& withoutHint, bool& onTime, std::vector<int>& answer)
{
    if (!DailyNote::isDailyNote(note))
        return false;
    size_t at = std::strlen(kWord);
    int key = 0, noHint = 0, time = 0;
    // readNumber() leaves `at` on the separator or at the end; each at++ refuses a note that ends
    // early and otherwise steps over the space. "daily 20240305 1 0 4,7" gives no hint used, not
    // on time, and the answer {4, 7}.
    if (!readNumber(note, at, ' ', key) || !DailyDate::fromKey(key, day) || at++ == note.size() ||
        !readNumber(note, at, ' ', noHint) || noHint > 1 || at++ == note.size() || !readNumber(note, at, ' ', time) ||
        time > 1)
        return false;
    withoutHint = noHint == 1;
    onTime = time == 1;
    answer.clear();
    // A note without a stroke is valid: text() writes nothing after the marks for an empty answer.
    if (at == note.size())
        return true;
    ++at;  // the space before the stroke
    while (true) {
        int dot = 0;
        if (!readNumber(note, at, ',', dot))
            return false;
        answer.push_back(dot);
        if (at == note.size())
            return true;
        if (++at == note.size())
            return false;  // a trailing comma
    }
}

}  // namespace

std::string DailyNote::text(const DailyDate& day, bool withoutHint, bool onTime, const std::vector<int>& answer)
{
    std::string out = kWord + std::to_string(day.key()) + (withoutHint ? " 1" : " 0") + (onTime ? " 1" : " 0");
    for (size_t i = 0; i < answer.size(); ++i)
        out += (i == 0 ? " " : ",") + std::to_string(answer[i]);
    return out;
}

void DailyNote::keep(const DailyDate& day, bool withoutHint, bool onTime, const std::vector<int>& answer,
                     engine::DataSync::NoteKept kept)
{
    engine::DataSync::note(text(day, withoutHint, onTime, answer), std::move(kept));
}

bool DailyNote::isDailyNote(const std::string& note)
{
    // A note shorter than the word compares unequal, so it needs no length check.
    return note.compare(0, std::strlen(kWord), kWord) == 0;
}

bool DailyNote::replay(const std::string& note)
{
    DailyDate day;
    bool withoutHint = false, onTime = false;
    std::vector<int> answer;
    if (!parse(note, day, withoutHint, onTime, answer)) {
        engine::log("daily note: \"%s\" is no note of a day's pass; left out", note.c_str());
        return false;
    }
    engine::log("daily note: the puzzle of %s passed before the last close; recorded again", day.text().c_str());
    DailyRecord::sharedRecord()->recordPass(day, withoutHint, onTime, answer);
    return true;
}
