#pragma once
// Tells the host when the player's data folder has changed: after every finished write of
// the settings file or of the database outside a transaction. A host whose folder lives
// in memory (the browser keeps it in IndexedDB) copies it out from there; the desktop
// sets no handler, and a write is then only the write itself.
//
// A note is a small record of something the player earned that must outlive a close in
// the moment after it: where the folder's copy is written afterwards (the browser's), the
// host keeps the note at once, beside it, until a copy taken after the note is safe, and
// hands kept notes back to the game at the next start. The desktop's writes are the
// files themselves, so it sets no note handler.
#include <functional>
#include <string>

namespace engine {

class DataSync {
public:
    using Handler = std::function<void()>;
    // Called once the host holds the note where a close of any kind cannot lose it:
    // true when it does, false when it could keep the note nowhere.
    using NoteKept = std::function<void(bool kept)>;
    using NoteHandler = std::function<void(const std::string& note, NoteKept kept)>;
    // Replaces the handler; an empty one stops the calls.
    static void setHandler(Handler handler);
    // Called by the writers, after a write that succeeded.
    static void written();

    // Replaces the note handler; an empty one drops notes.
    static void setNoteHandler(NoteHandler handler);
    // Called by the game before it writes what the note records. `kept` (which may be
    // empty) is called exactly once: at once, with true, when no handler is set (the
    // writes that follow are the files themselves); otherwise when the host says, which
    // may be after this returns (the browser's durable write answers a few milliseconds
    // later). What the note records is shown to the player only then.
    static void note(const std::string& text, NoteKept kept = nullptr);
};

}  // namespace engine
