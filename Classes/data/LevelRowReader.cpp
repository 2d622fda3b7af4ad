#include "data/LevelRowReader.h"

#include <algorithm>
#include <cstdarg>
#include <cstdio>

#include "data/DralJson.h"
#include "data/DralLevelText.h"
#include "data/DralText.h"
#include "data/LevelJsonLimits.h"
#include "rules/LevelFigure.h"

namespace {

// Rows a helper takes at a time: few enough that the helpers share a short load
// evenly, enough that they seldom meet at the lock.
const size_t kRowsATurn = 8;

const char* column(int columns, char** values, int i)
{
    return i < columns && values ? values[i] : nullptr;
}

void addNote(std::vector<std::string>& notes, const char* format, ...) __attribute__((format(printf, 2, 3)));

void addNote(std::vector<std::string>& notes, const char* format, ...)
{
    char small[256];
    va_list args;
    va_start(args, format);
    va_list again;
    va_copy(again, args);
    const int length = std::vsnprintf(small, sizeof small, format, args);
    va_end(args);
    if (length < 0) {
        va_end(again);
        return;
    }
    if (size_t(length) < sizeof small) {
        notes.emplace_back(small, size_t(length));
    } else {
        std::string text(size_t(length) + 1, '\0');
        std::vsnprintf(&text[0], text.size(), format, again);
        text.resize(size_t(length));
        notes.push_back(std::move(text));
    }
    va_end(again);
}

// A figure member that is there but holds no records (an object, a text, a number)
// means the level's dots or lines were refused, not that it has none.
bool holdsRecords(const Json::Value& root, const char* key)
{
    const Json::Value* member = DralJson::member(root, key);
    return !member || member->isNull() || member->isArray();
}

// A line to its own dot has no length to trace along, and of two lines joining the same
// two dots the game only ever takes the first: a figure with either could never be
// passed, and nothing would say so. It is refused like one that does not read, so the
// game page tells the player it cannot be passed and the editor opens it read-only.
void refuseUntraceableFigure(DralLevel& level, std::vector<std::string>& notes)
{
    if (level.figureRefused || level.linemap.empty())
        return;
    const LevelFigure figure = level.figure();
    int repeated = -1;
    const FigureLine* line = figure.untraceableLine(&repeated);
    if (!line)
        return;
    if (repeated < 0)
        addNote(notes, "level %d: line %d joins dot %d to itself, no figure", level.level_id, line->id, line->d1);
    else
        addNote(notes, "level %d: line %d joins dots %d and %d, as line %d does; no figure", level.level_id, line->id,
                line->d1, line->d2, repeated);
    level.deleteFigure();
    level.figureRefused = true;
}

// data: the level text, null for NULL.
DralLevel* readLevel(int levelId, int passed, const char* data, const char* dataEnd, int catid, int seq,
                     std::vector<std::string>& notes)
{
    auto* level = new DralLevel();
    level->level_id = levelId;
    level->passed = passed;
    static thread_local DralLevelText::Figure figure;  // its room serves every level read
    if (data && DralLevelText::read(data, dataEnd, figure)) {
        // The form the game writes: read straight into records.
        level->updateLevelData(figure);
    } else if (data) {
        Json::Value root;
        std::string why;
        if (!DralJson::parse(data, dataEnd, root, &why)) {
            addNote(notes, "level %d: level JSON does not parse, no figure: %s", level->level_id, why.c_str());
            level->figureRefused = true;
        } else if (!LevelJsonLimits::accepts(root, &why)) {
            addNote(notes, "level %d: level too big, no figure: %s", level->level_id, why.c_str());
            level->figureRefused = true;
        } else if (!root.isObject() || !holdsRecords(root, "dotmap") || !holdsRecords(root, "linemap")) {
            addNote(notes, "level %d: level JSON holds no dot or line list where one belongs, no figure",
                    level->level_id);
            level->figureRefused = true;
        } else {
            level->updateLevelData(root);
        }
    } else {
        addNote(notes, "level %d: no level JSON (NULL), no figure", level->level_id);
        level->figureRefused = true;
    }
    refuseUntraceableFigure(*level, notes);
    level->catid = catid;
    level->seq = seq;
    return level;
}

}  // namespace

int LevelRowReader::helperThreads()
{
#if defined(__EMSCRIPTEN__) && !defined(__EMSCRIPTEN_PTHREADS__)
    return 0;
#else
    // Past this many helpers the query, not the reading, holds the load up; and one core
    // stays with the query.
    const int kMostHelpers = 3;
    const int cores = int(std::thread::hardware_concurrency());
    return std::max(0, std::min(kMostHelpers, cores - 1));
#endif
}

LevelRowReader::LevelRowReader(int threads) : m_threads(std::max(0, threads)) {}

LevelRowReader::~LevelRowReader()
{
    {
        const std::lock_guard<std::mutex> hold(m_lock);
        m_done = true;
    }
    m_more.notify_all();
    for (std::thread& helper : m_helpers)
        helper.join();
    if (!m_finished) {
        for (Row& row : m_rows) {
            if (row.read.level)
                row.read.level->deleteFigure();
            delete row.read.level;
        }
    }
}

DralLevel* LevelRowReader::readRow(int columns, char** values, std::vector<std::string>& notes)
{
    const char* data = column(columns, values, 2);
    const char* dataEnd = data ? data + std::char_traits<char>::length(data) : nullptr;
    return readLevel(dralAtoi(column(columns, values, 0)), dralAtoi(column(columns, values, 1)), data, dataEnd,
                     dralAtoi(column(columns, values, 3)), dralAtoi(column(columns, values, 4)), notes);
}

void LevelRowReader::readInto(Row& row)
{
    if (row.isNote)
        return;
    const char* data = row.hasData ? row.data.c_str() : nullptr;
    const char* dataEnd = data ? data + row.data.size() : nullptr;
    row.read.level = readLevel(row.levelId, row.passed, data, dataEnd, row.catid, row.seq, row.read.notes);
}

void LevelRowReader::take(int columns, char** values)
{
    Row row;
    row.levelId = dralAtoi(column(columns, values, 0));
    row.passed = dralAtoi(column(columns, values, 1));
    if (const char* data = column(columns, values, 2)) {
        row.hasData = true;
        row.data = data;
    }
    row.catid = dralAtoi(column(columns, values, 3));
    row.seq = dralAtoi(column(columns, values, 4));
    if (m_threads == 0) {
        readInto(row);
        m_rows.push_back(std::move(row));
        m_next = m_rows.size();
        return;
    }
    {
        const std::lock_guard<std::mutex> hold(m_lock);
        m_rows.push_back(std::move(row));
    }
    // The helpers start with the first row: a load without levels starts none.
    if (m_helpers.empty()) {
        for (int i = 0; i < m_threads; ++i)
            m_helpers.emplace_back([this] { work(); });
    }
    m_more.notify_one();
}

void LevelRowReader::note(const std::string& line)
{
    Row row;
    row.isNote = true;
    row.read.notes.push_back(line);
    const std::lock_guard<std::mutex> hold(m_lock);
    m_rows.push_back(std::move(row));
    if (m_threads == 0)
        m_next = m_rows.size();
}

void LevelRowReader::work()
{
    readWhileRows(false);
}

void LevelRowReader::readWhileRows(bool stopWhenOut)
{
    std::unique_lock<std::mutex> hold(m_lock);
    for (;;) {
        if (m_next >= m_rows.size()) {
            if (m_done || stopWhenOut)
                return;
            m_more.wait(hold, [this] { return m_done || m_next < m_rows.size(); });
            continue;
        }
        const size_t first = m_next;
        const size_t end = std::min(m_rows.size(), first + kRowsATurn);
        m_next = end;
        // Rows stay where they are while others are added behind them.
        std::vector<Row*> turn;
        turn.reserve(end - first);
        for (size_t i = first; i < end; ++i)
            turn.push_back(&m_rows[i]);
        hold.unlock();
        for (Row* row : turn)
            readInto(*row);
        hold.lock();
    }
}

std::vector<LevelRowReader::Read> LevelRowReader::finish()
{
    {
        const std::lock_guard<std::mutex> hold(m_lock);
        m_done = true;
    }
    m_more.notify_all();
    // This thread reads what is left beside the helpers, then waits for their last rows.
    readWhileRows(true);
    for (std::thread& helper : m_helpers)
        helper.join();
    m_helpers.clear();
    std::vector<Read> reads;
    reads.reserve(m_rows.size());
    for (Row& row : m_rows)
        reads.push_back(std::move(row.read));
    m_rows.clear();
    m_next = 0;
    m_finished = true;
    return reads;
}
