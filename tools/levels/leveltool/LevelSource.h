#pragma once
// Reader of the level pack's text sources (levels/*.txt, format in levels/README.md):
// one category per file, its levels in play order. Dots are named in the text and get
// the ids 0, 1, 2, ... in the order they are declared, lines likewise, which is what
// the game's level editor would hand out when adding them one by one.
#include <string>
#include <vector>

#include "rules/LevelFigure.h"

struct SourceLevel {
    int levelId = 0;
    int seq = 0;                        // firstSeq, firstSeq + 1, ... in file order
    std::string title;                  // for messages; not stored in the pack
    int line = 0;                       // where the level starts in its file
    std::vector<std::string> dotNames;  // by dot id
    LevelFigure figure;
};

struct SourcePicture {
    std::string path;
    int width = 0;
    int height = 0;
};

struct SourceCategory {
    std::string file;
    int catid = 0;
    int progress = 0;
    std::string name;
    int firstSeq = 1;  // the `seq` of the first level (a `seq` line), 1 by default
    std::vector<SourcePicture> pictures;
    std::vector<SourceLevel> levels;
};

class LevelSource {
public:
    // False when the text has errors; each is "FILE:LINE: message" in errors().
    bool parseText(const std::string& text, const std::string& fileName);
    bool parseFile(const std::string& path);

    const SourceCategory& category() const { return m_category; }
    const std::vector<std::string>& errors() const { return m_errors; }

    // The size declared for a picture, or false when the file does not declare it.
    bool pictureSize(const std::string& path, int& width, int& height) const;

    // The longest category name the game's record holds, in bytes.
    static constexpr size_t kMaxCategoryNameBytes = 35;

private:
    void parseLine(const std::string& line);
    void parseCategory(const std::vector<std::string>& words, const std::string& line);
    void parsePicture(const std::vector<std::string>& words);
    void parseFirstSeq(const std::vector<std::string>& words);
    void parseLevel(const std::vector<std::string>& words);
    void parseDots(const std::vector<std::string>& words);
    // `path` lines go both ways; `oneway` lines only from each dot to the next; `twice`
    // lines (`twice oneway` for one-way ones) are traced two times. The dots' names
    // start at words[firstDot].
    void parsePath(const std::vector<std::string>& words, size_t firstDot, bool oneWay, bool twice);
    int dotIdForName(const std::string& name) const;
    void error(const std::string& message);

    SourceCategory m_category;
    std::vector<std::string> m_errors;
    bool m_haveCategory = false;
    int m_lineNo = 0;
};
