/*
 * Judges levels drawn as text, without a database. Each file is parsed whole, then each of its
 * levels goes through the rules and, if it breaks none, through a replay of its solved stroke;
 * problems go to stderr and make the exit status 1.
 */
#include "SourceCheck.h"

#include <cstdio>

#include "rules/EulerSolver.h"
#include "rules/LevelRules.h"
#include "rules/StrokeReplay.h"

std::string SourceCheck::problems(const LevelFigure& figure)
{
    std::string out;
    for (const RuleResult& r : LevelRules::check(figure)) {
        if (!r.pass)
            out += std::string(" ") + LevelRules::ruleName(r.rule) + ": " + r.detail + ";";
    }
    // The replay is tried only on a figure that keeps every rule, so a broken one lists its rule
    // failures alone.
    if (!out.empty())
        return out;
    std::string why;
    const std::vector<int> stroke = EulerSolver::solve(figure);
    if (!StrokeReplay::drag(figure, stroke, PlayArea().dotSize, 4, &why))
        out = " trace: " + why;
    return out;
}

bool SourceCheck::report(const std::string& file, const SourceLevel& level)
{
    const std::string found = problems(level.figure);
    if (found.empty())
        return true;
    std::string names;
    for (size_t i = 0; i < level.dotNames.size(); ++i) {
        names += " " + std::to_string(i) + "=" + level.dotNames[i];
    }
    std::fprintf(stderr, "%s:%d: level %d %s:%s [dots%s]\n", file.c_str(), level.line, level.levelId,
                 level.title.c_str(), found.c_str(), names.c_str());
    return false;
}

int SourceCheck::run(const std::vector<std::string>& files)
{
    int bad = 0;
    for (const std::string& file : files) {
        LevelSource source;
        if (!source.parseFile(file)) {
            for (const std::string& e : source.errors())
                std::fprintf(stderr, "%s\n", e.c_str());
            // A file that does not parse counts as one failure, and the files after it are still
            // checked.
            ++bad;
            continue;
        }
        for (const SourceLevel& level : source.category().levels) {
            if (!report(file, level))
                ++bad;
        }
    }
    return bad == 0 ? 0 : 1;
}
