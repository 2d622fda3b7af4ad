/*
 * Passes word of finished writes, and notes with a callback for their outcome, to two replaceable
 * handlers. Without a note handler, note() reports true at once.
 */
#include "engine/platform/DataSync.h"

#include <utility>

namespace engine {
namespace {

DataSync::Handler& handler()
{
    static DataSync::Handler instance;
    return instance;
}

DataSync::NoteHandler& noteHandler()
{
    static DataSync::NoteHandler instance;
    return instance;
}

}  // namespace

void DataSync::setHandler(Handler h)
{
    handler() = std::move(h);
}

void DataSync::written()
{
    if (handler())
        handler()();
}

void DataSync::setNoteHandler(NoteHandler h)
{
    noteHandler() = std::move(h);
}

void DataSync::note(const std::string& text, NoteKept kept)
{
    // Gives the handler something callable even when the caller wants no answer.
    if (!kept)
        kept = [](bool) {};
    if (noteHandler())
        noteHandler()(text, std::move(kept));
    else
        kept(true);
}

}  // namespace engine
