// onestroke in the browser: the entry the page starts once the data folder is loaded, and
// the functions the page calls into (see web/index.html).
#include <emscripten.h>

#include <map>
#include <string>
#include <utility>

#include "WebHost.h"
#include "daily/DailyDate.h"
#include "daily/DailyNote.h"
#include "daily/DailyPuzzle.h"
#include "data/PassNote.h"
#include "engine/platform/DataSync.h"
#include "engine/platform/Log.h"
#include "engine/platform/Vibration.h"

namespace {

void frame()
{
    WebHost::instance()->frame(emscripten_get_now());
}

// The notes handed to the page, by number, each waiting for the page's word that it is
// kept (onestroke_note_kept).
std::map<int, engine::DataSync::NoteKept>& notesBeingKept()
{
    static std::map<int, engine::DataSync::NoteKept> notes;
    return notes;
}

void cannotStart()
{
    EM_ASM({ Module.onestrokeFailed("The game could not start: see the browser console for why."); });
}

}  // namespace

extern "C" {

EMSCRIPTEN_KEEPALIVE void onestroke_back()
{
    WebHost::instance()->back();
}

EMSCRIPTEN_KEEPALIVE void onestroke_set_hidden(int hidden)
{
    WebHost::instance()->setHidden(hidden != 0);
}

EMSCRIPTEN_KEEPALIVE void onestroke_resize(int width, int height)
{
    WebHost::instance()->resize(width, height);
}

// A note kept by the page from an earlier run (see keepNotes in index.html): a level's
// pass or a day's.
EMSCRIPTEN_KEEPALIVE void onestroke_replay_note(const char* note)
{
    const std::string text = note ? note : "";
    if (DailyNote::isDailyNote(text))
        DailyNote::replay(text);
    else
        PassNote::replay(text);
}

// The hash of the figure of the puzzle of a day ("YYYY-MM-DD"), as the table of dates
// has it (tests/daily/daily_figures.txt); "" for no date. The text stays valid until
// the next call.
EMSCRIPTEN_KEEPALIVE const char* onestroke_daily_figure(const char* date)
{
    static std::string hash;
    DailyDate day;
    hash = date && DailyDate::parse(date, day)
               ? DailyPuzzle::hashOf(DailyPuzzle::canonicalText(DailyPuzzle::make(day).figure))
               : "";
    return hash.c_str();
}

// The page's word on a note handed to it (see keepNote in index.html): kept is 1 when
// the browser holds it durably, 0 when no store took it.
EMSCRIPTEN_KEEPALIVE void onestroke_note_kept(int number, int kept)
{
    auto found = notesBeingKept().find(number);
    if (found == notesBeingKept().end())
        return;
    const engine::DataSync::NoteKept answer = std::move(found->second);
    notesBeingKept().erase(found);
    answer(kept != 0);
}

// The start, a part a task (the page posts the next once this returns; see
// onestrokeStartInParts in index.html): the surface first, then the game's own start in
// its order, then the first frame. 1 while a part is left.
EMSCRIPTEN_KEEPALIVE int onestroke_start_next()
{
    static bool opened = false, started = false;
    if (!opened) {
        opened = true;
        const int width = EM_ASM_INT({ return Module.onestrokeCanvasSize()[0]; });
        const int height = EM_ASM_INT({ return Module.onestrokeCanvasSize()[1]; });
        if (!WebHost::instance()->open(width, height)) {
            cannotStart();
            return 0;
        }
        return 1;
    }
    if (!started) {
        switch (WebHost::instance()->startNextPart()) {
            case GameRunner::StartProgress::More:
                return 1;
            case GameRunner::StartProgress::Failed:
                cannotStart();
                return 0;
            case GameRunner::StartProgress::Done:
                break;
        }
        started = true;
        // Passes noted before the last close go into the player's copy before the first frame.
        EM_ASM({
            if (Module.onestrokeReplayNotes)
                Module.onestrokeReplayNotes();
        });
        return 1;
    }
    // The first frame is drawn in the task after the start, as soon as it can be, rather
    // than at the next animation frame; the browser shows it with its next frame.
    frame();
    // 0: at the browser's animation frames. Nothing of the loop lives on a stack.
    emscripten_set_main_loop(frame, 0, false);
    return 0;
}

// The text stays valid until the next call.
EMSCRIPTEN_KEEPALIVE const char* onestroke_dump()
{
    static std::string text;
    text = WebHost::instance()->dump();
    return text.c_str();
}

}  // extern "C"

namespace {

// The game's log goes to the page a line at a time, which gathers a burst of lines into
// one console message (the start alone logs some 460). Through standard error each
// character would be a call out to JavaScript, and each line a console message.
void logToPage()
{
    engine::setLogToStderr(false);
    engine::addLogSink([](const std::string& line) {
        const bool ended = !line.empty() && line.back() == '\n';
        EM_ASM(
            {
                if (Module.onestrokeLog)
                    Module.onestrokeLog(UTF8ToString($0, $1));
            },
            line.c_str(), int(line.size()) - (ended ? 1 : 0));
    });
}

}  // namespace

int main()
{
    logToPage();
    // Every finished write of the settings or the database is copied to IndexedDB, so a
    // tab closed right after a pass keeps it.
    engine::DataSync::setHandler([] {
        EM_ASM({
            if (Module.onestrokeSync)
                Module.onestrokeSync();
        });
    });
    // A pass is noted at once, before the folder's copy, where the browser makes it
    // durable before it answers; the game shows the pass when the page says it is kept
    // (see keepNote in index.html).
    engine::DataSync::setNoteHandler([](const std::string& note, engine::DataSync::NoteKept kept) {
        static int lastNumber = 0;
        const int number = ++lastNumber;
        notesBeingKept()[number] = std::move(kept);
        EM_ASM(
            {
                if (Module.onestrokeKeepNote)
                    Module.onestrokeKeepNote(UTF8ToString($0), $1);
                else
                    Module._onestroke_note_kept($1, 0);
            },
            note.c_str(), number);
    });
    engine::Vibration::setHandler([](int milliseconds) {
        EM_ASM(
            {
                if (navigator.vibrate)
                    navigator.vibrate($0);
            },
            milliseconds);
    });
    // The surface and the start come in the tasks after this one: the runtime's taking
    // apart of the packaged files, which ends in main, is a long enough task already.
    EM_ASM({ Module.onestrokeStartInParts(); });
    // main ends here, the runtime does not (it would take main's return for the game's end).
    emscripten_exit_with_live_runtime();
    return 0;
}
