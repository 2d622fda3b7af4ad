/*
 * Turns the text of one level file into a SourceCategory. parseText clears the state of an earlier
 * parse, strips comments and line ends and passes the lines on one at a time; parseLine picks a
 * handler by the first word, and the handlers fill m_category. Order in the file matters: dots and
 * paths belong to the latest level line, a path can use only dots already declared, and `seq` must
 * precede the first level. An error is recorded with its line number and reading goes on, so one
 * run can report several; a single error makes the whole parse fail.
 */
#include "LevelSource.h"

#include <cctype>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <fstream>
#include <sstream>

namespace {

// Runs of blanks and tabs count as one separator, and a blank line gives an empty list.
std::vector<std::string> splitWords(const std::string& line)
{
    std::vector<std::string> words;
    std::istringstream in(line);
    std::string w;
    while (in >> w)
        words.push_back(w);
    return words;
}

// Whole-word decimal integer; false on anything else (no partial reads like atoi).
bool parseInt(const std::string& text, int& out)
{
    if (text.empty())
        return false;
    // strtol sets errno when the number is out of range but does not clear it on success, so an
    // old value would look like a failure.
    errno = 0;
    char* end = nullptr;
    long v = std::strtol(text.c_str(), &end, 10);
    // The end pointer must have reached the end of the word: "12x" stops at the x, and a lone "-"
    // stops where it began. The comparison with INT_MIN and INT_MAX matters where long is wider
    // than int. `out` keeps its value on failure.
    if (*end != '\0' || errno == ERANGE || v < INT_MIN || v > INT_MAX)
        return false;
    out = int(v);
    return true;
}

// The line after its first n words, without surrounding blanks; spaces inside are kept.
std::string restAfterWords(const std::string& line, int n)
{
    size_t pos = 0;
    // Each turn moves pos to the blank after the next word. For "category 3 5 Very hard" and n = 3
    // it stops at 8, 10 and 12, and the rest starts at 13 with "Very hard". A line that ends with
    // or before the nth word has no rest.
    for (int i = 0; i < n; ++i) {
        pos = line.find_first_not_of(" \t", pos);
        pos = line.find_first_of(" \t", pos);
        if (pos == std::string::npos)
            return "";
    }
    const size_t begin = line.find_first_not_of(" \t", pos);
    if (begin == std::string::npos)
        return "";
    return line.substr(begin, line.find_last_not_of(" \t") + 1 - begin);
}

// Since a name cannot start with a digit, a shifted dot line such as `dot 10 20 A` is reported as
// a bad name. The casts are needed because isalpha and isalnum are undefined for negative char
// values.
bool isName(const std::string& w)
{
    if (w.empty() || !(std::isalpha((unsigned char)w[0]) || w[0] == '_'))
        return false;
    for (char c : w) {
        if (!(std::isalnum((unsigned char)c) || c == '_'))
            return false;
    }
    return true;
}

}  // namespace

bool LevelSource::parseFile(const std::string& path)
{
    // Binary mode passes the bytes on unchanged on every platform; parseText removes the carriage
    // returns itself.
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        m_category.file = path;
        m_errors.push_back(path + ": cannot read the file");
        return false;
    }
    std::ostringstream text;
    text << in.rdbuf();
    return parseText(text.str(), path);
}

bool LevelSource::parseText(const std::string& text, const std::string& fileName)
{
    m_category = SourceCategory();
    m_category.file = fileName;
    m_errors.clear();
    m_haveCategory = false;
    m_lineNo = 0;
    std::istringstream in(text);
    std::string line;
    while (std::getline(in, line)) {
        ++m_lineNo;
        // A # starts a comment wherever it stands, so neither a title nor a category name can
        // contain one.
        const size_t hash = line.find('#');
        if (hash != std::string::npos)
            line.erase(hash);
        // getline removes just the newline; in a file with Windows line ends the carriage return
        // would otherwise stay at the end of the line.
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        parseLine(line);
    }
    // These two checks run after the last line and so carry its number. m_haveCategory is set only
    // by a valid category line, so a malformed one yields this message as well as its own.
    if (!m_haveCategory)
        error("no category line");
    if (m_category.levels.empty())
        error("no levels");
    return m_errors.empty();
}

void LevelSource::parseLine(const std::string& line)
{
    const std::vector<std::string> words = splitWords(line);
    if (words.empty())
        return;
    const std::string& key = words[0];
    if (key == "category")
        return parseCategory(words, line);
    if (key == "picture")
        return parsePicture(words);
    if (key == "seq")
        return parseFirstSeq(words);
    if (key == "level")
        return parseLevel(words);
    // These four add to the last level of the list, and calling back() on an empty list is
    // undefined, hence the check before any of them is handled.
    if (key == "dot" || key == "path" || key == "oneway" || key == "twice") {
        if (m_category.levels.empty())
            return error("'" + key + "' before the first level");
        if (key == "dot")
            return parseDots(words);
        // `twice oneway a b` is a one-way line traced twice; `twice a b` goes either way.
        const bool twiceOneWay = key == "twice" && words.size() > 1 && words[1] == "oneway";
        // `oneway a b` starts its dots at word 1, `twice oneway a b` at word 2 with both flags
        // set. Directly after `twice` the word oneway is always the keyword, so a dot of that name
        // cannot come first there.
        return parsePath(words, twiceOneWay ? 2 : 1, key == "oneway" || twiceOneWay, key == "twice");
    }
    error("unknown line '" + key + "'");
}

void LevelSource::parseCategory(const std::vector<std::string>& words, const std::string& line)
{
    if (m_haveCategory)
        return error("second category line; one category per file");
    int catid = 0, progress = 0;
    // At least four words are required, so the name is never empty.
    if (words.size() < 4 || !parseInt(words[1], catid) || !parseInt(words[2], progress)) {
        return error("expected: category CATID PROGRESS NAME");
    }
    // The name is cut from the raw line rather than joined from the words, which keeps runs of
    // spaces inside it.
    const std::string name = restAfterWords(line, 3);
    // The limit counts bytes, not characters: a letter that takes two bytes in UTF-8 uses up two
    // of them.
    if (name.size() > kMaxCategoryNameBytes) {
        return error("category name longer than " + std::to_string(kMaxCategoryNameBytes) + " bytes");
    }
    if (progress < 1)
        return error("progress below 1 would lock the first level");
    // Stored only after all checks have passed, so a rejected line leaves no half-filled category.
    m_category.catid = catid;
    m_category.progress = progress;
    m_category.name = name;
    m_haveCategory = true;
}

void LevelSource::parseFirstSeq(const std::vector<std::string>& words)
{
    int first = 0;
    if (words.size() != 2 || !parseInt(words[1], first) || first < 1)
        return error("expected: seq FIRST (a whole number from 1)");
    // parseLevel computes a level's seq from firstSeq as it reads the level; a later change would
    // not reach the levels already numbered.
    if (!m_category.levels.empty())
        return error("'seq' after the first level");
    m_category.firstSeq = first;
}

void LevelSource::parsePicture(const std::vector<std::string>& words)
{
    SourcePicture p;
    // The path is a single word, so it cannot contain blanks.
    if (words.size() != 4 || !parseInt(words[2], p.width) || !parseInt(words[3], p.height) || p.width <= 0 ||
        p.height <= 0) {
        return error("expected: picture PATH WIDTH HEIGHT");
    }
    p.path = words[1];
    m_category.pictures.push_back(p);
}

void LevelSource::parseLevel(const std::vector<std::string>& words)
{
    SourceLevel level;
    if (words.size() < 2 || !parseInt(words[1], level.levelId) || level.levelId <= 0) {
        return error("expected: level ID [TITLE]");
    }
    for (size_t i = 2; i < words.size(); ++i) {
        level.title += (i > 2 ? " " : "") + words[i];
    }
    // Ids must be unique within the file here; PackBuilder::readSources compares them across
    // files.
    for (const SourceLevel& other : m_category.levels) {
        if (other.levelId == level.levelId) {
            return error("level id " + words[1] + " used twice");
        }
    }
    level.line = m_lineNo;
    // The list does not hold this level yet, so its size is the number of levels before it: with
    // firstSeq 21 the third level gets 21 + 2 = 23.
    level.seq = m_category.firstSeq + int(m_category.levels.size());
    level.figure.levelId = level.levelId;
    m_category.levels.push_back(level);
}

void LevelSource::parseDots(const std::vector<std::string>& words)
{
    // Names and coordinates come in threes: `dot A 10 20 B 30 40` has 7 words, and 6 is divisible
    // by 3. A bare `dot` passes that test with 0, so the minimum of four words is checked too.
    if ((words.size() - 1) % 3 != 0 || words.size() < 4) {
        return error("expected: dot NAME X Y [NAME X Y ...]");
    }
    SourceLevel& level = m_category.levels.back();
    for (size_t i = 1; i < words.size(); i += 3) {
        int x = 0, y = 0;
        if (!isName(words[i]))
            return error("bad dot name '" + words[i] + "'");
        if (!parseInt(words[i + 1], x) || !parseInt(words[i + 2], y)) {
            return error("dot " + words[i] + ": coordinates must be whole numbers");
        }
        // Earlier triples of the same line are already stored, so a name repeated within one line
        // is caught as well.
        if (dotIdForName(words[i]) >= 0)
            return error("dot name '" + words[i] + "' used twice");
        FigureDot dot;
        // dotNames and figure.dots grow together, so a dot's id is its index in both; dotIdForName
        // relies on this.
        dot.id = int(level.dotNames.size());
        dot.x = float(x);
        dot.y = float(y);
        level.dotNames.push_back(words[i]);
        level.figure.dots.push_back(dot);
    }
}

void LevelSource::parsePath(const std::vector<std::string>& words, size_t firstDot, bool oneWay, bool twice)
{
    if (words.size() < firstDot + 2) {
        return error(std::string(twice ? "a twice " : "a ") + (oneWay ? "one-way path" : "path") +
                     " needs at least two dots");
    }
    SourceLevel& level = m_category.levels.back();
    std::vector<int> ids;
    // All names are looked up before a line is added, so a path with an unknown dot adds nothing.
    for (size_t i = firstDot; i < words.size(); ++i) {
        const int id = dotIdForName(words[i]);
        if (id < 0)
            return error("unknown dot '" + words[i] + "'");
        ids.push_back(id);
    }
    // Neighbouring dots are joined: `path a b c` gives the lines a-b and b-c. Their ids go on from
    // the lines the level already has.
    for (size_t i = 0; i + 1 < ids.size(); ++i) {
        FigureLine line;
        line.id = int(level.figure.lines.size());
        line.d1 = ids[i];
        line.d2 = ids[i + 1];
        line.oneWay = oneWay;
        line.twice = twice;
        level.figure.lines.push_back(line);
    }
}

// Looks in the latest level only, so different levels can use the same names; -1 means not
// declared so far. There must be a level, which parseLine ensures for its callers.
int LevelSource::dotIdForName(const std::string& name) const
{
    const SourceLevel& level = m_category.levels.back();
    for (size_t i = 0; i < level.dotNames.size(); ++i) {
        if (level.dotNames[i] == name)
            return int(i);
    }
    return -1;
}

bool LevelSource::pictureSize(const std::string& path, int& width, int& height) const
{
    // If a picture is declared twice, the first declaration counts. Width and height are left
    // alone when there is none.
    for (const SourcePicture& p : m_category.pictures) {
        if (p.path == path) {
            width = p.width;
            height = p.height;
            return true;
        }
    }
    return false;
}

void LevelSource::error(const std::string& message)
{
    m_errors.push_back(m_category.file + ":" + std::to_string(m_lineNo) + ": " + message);
}
