// leveltool: builds the shipped level pack from its text sources, checks any level
// database by the game's rules, and writes the generated level sources.
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <cstring>
#include <string>
#include <vector>

#include "DifficultyCurve.h"
#include "FinishCurve.h"
#include "LevelSheet.h"
#include "PackBuilder.h"
#include "PackExporter.h"
#include "PackFigures.h"
#include "PackGenerator.h"
#include "PackVerifier.h"
#include "SourceCheck.h"
#include "engine/platform/Log.h"
#include "generate/DifficultyMeasure.h"

namespace {

void usage()
{
    std::fprintf(stderr,
                 "usage:\n"
                 "  leveltool build OUT.db SOURCE.txt...   build a level pack from sources\n"
                 "  leveltool verify [--quiet] FILE.db     check every level of a database\n"
                 "  leveltool check SOURCE.txt...          check sources without building\n"
                 "  leveltool export DB OUTDIR             write a database's levels as sources\n"
                 "  leveltool generate [--retired] classic|normal|hard [DRAWINGS]\n"
                 "                                         print a category source made from the drawings\n"
                 "                                         (or its record of levels it no longer ships)\n"
                 "  leveltool sheet PACK CATID OUT.png     numbered thumbnails of a category's levels\n"
                 "  leveltool curve PACK OUT.svg [BEFORE]  the finish chance and difficulty along each\n"
                 "                                         category, judged by the pack's curve rules (and\n"
                 "                                         beside them another pack's, e.g. the one before)\n");
}

// Reads a pack and measures its finish chances, one entry per category in the same order as
// `cats`. The message is printed here, so a caller only has to pass on the failure.
bool readChances(const std::string& pack, std::vector<PackCategoryFigures>& cats, std::vector<CategoryChances>& chances)
{
    std::string why;
    if (!PackFigures::read(pack, cats, why)) {
        std::fprintf(stderr, "%s: not a readable level database: %s\n", pack.c_str(), why.c_str());
        return false;
    }
    for (const PackCategoryFigures& cat : cats)
        chances.push_back(FinishCurve::measure(cat.catid, cat.name, cat.levels));
    return true;
}

// The finish chance beside the difficulty (and beside another pack's chance when one
// is given), one picture; the figures and the curve rules' verdict on stdout. Exit
// status 1 when the pack breaks a rule of the curve.
int writeCurve(const std::string& pack, const std::string& out, const std::string& beforePack)
{
    std::vector<PackCategoryFigures> cats, beforeCats;
    std::vector<CategoryChances> chances, before;
    // Without a second pack `before` stays empty and is handed to the plot that way. Either pack
    // being unreadable ends the run before anything is written.
    if (!readChances(pack, cats, chances) || (!beforePack.empty() && !readChances(beforePack, beforeCats, before)))
        return 2;
    std::vector<CategoryCurve> curves;
    for (const PackCategoryFigures& cat : cats) {
        CategoryCurve c{cat.catid, cat.name, {}, {}};
        for (const LevelFigure& f : cat.levels) {
            c.levelIds.push_back(f.levelId);
            c.scores.push_back(DifficultyMeasure::measure(f).score);
        }
        curves.push_back(c);
    }
    // Two plots side by side in one picture: each keeps its own frame.
    std::string difficulty = DifficultyCurve::svg(curves), chance = FinishCurve::svg(chances, before);
    // Skips the 7 characters of the attribute name, equals sign and quote, and atof stops at the
    // closing quote, so width="640" gives 640. The first match counts, so the plot's outer tag
    // must state its size before anything like a stroke-width appears; heightOf does the same with
    // 8 characters.
    const auto widthOf = [](const std::string& svg) { return std::atof(svg.c_str() + svg.find("width=\"") + 7); };
    const auto heightOf = [](const std::string& svg) { return std::atof(svg.c_str() + svg.find("height=\"") + 8); };
    const double leftWidth = widthOf(difficulty);
    // Position 4 is just behind the opening characters of the svg tag, so the plot's text must
    // begin with that tag. The x offset moves the chance plot to the right of the difficulty plot.
    chance.insert(4, " x=\"" + std::to_string(int(leftWidth)) + "\"");
    std::ofstream file(out, std::ios::binary);
    // The frame is as wide as both plots together and as high as the taller one: 640 by 400 beside
    // 500 by 360 gives 1140 by 400.
    file << "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" << int(leftWidth + widthOf(chance)) << "\" height=\""
         << int(std::max(heightOf(difficulty), heightOf(chance))) << "\">\n"
         << difficulty << chance << "</svg>\n";
    // A file that could not be opened ignores the writes and stays in its failed state, so this
    // one test covers opening and writing.
    if (!file.flush()) {
        std::fprintf(stderr, "cannot write %s\n", out.c_str());
        return 2;
    }
    std::fputs(FinishCurve::report(chances).c_str(), stdout);
    // The picture is already written by now, so a pack that breaks the curve rules can still be
    // looked at.
    const std::vector<std::string> problems = FinishCurve::problems(chances);
    for (const std::string& p : problems)
        std::printf("curve FAIL (%s)\n", p.c_str());
    if (problems.empty())
        std::printf("curve pass\n");
    std::printf("%s: %zu categories\n", out.c_str(), curves.size());
    return problems.empty() ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv)
{
    // The level records log every JSON text they write; the tool's own output is enough.
    engine::setLogToStderr(false);
    if (argc < 2) {
        usage();
        return 2;
    }
    const std::string cmd = argv[1];
    std::vector<std::string> args(argv + 2, argv + argc);
    // A command with the wrong number of arguments matches no branch and falls through to the
    // usage text at the end.
    if (cmd == "build" && args.size() >= 2) {
        return PackBuilder::run(args[0], std::vector<std::string>(args.begin() + 1, args.end()));
    }
    if (cmd == "verify" && !args.empty()) {
        const bool quiet = args[0] == "--quiet";
        // The flag alone is not enough: "verify --quiet" has one argument where two are needed,
        // and gets the usage text.
        if (args.size() != (quiet ? 2u : 1u)) {
            usage();
            return 2;
        }
        return PackVerifier(quiet).run(args.back());
    }
    if (cmd == "check" && !args.empty())
        return SourceCheck::run(args);
    if (cmd == "export" && args.size() == 2)
        return PackExporter::run(args[0], args[1]);
    // The flag is taken out before the arguments are counted, so the style is args[0] and the
    // drawings folder args[1] either way.
    const bool retired = cmd == "generate" && !args.empty() && args[0] == "--retired";
    if (retired)
        args.erase(args.begin());
    if (cmd == "generate" && (args.size() == 1 || args.size() == 2)) {
        PackGenerator::Style style;
        if (!PackGenerator::styleForKey(args[0], style)) {
            std::fprintf(stderr, "unknown style '%s' (classic, normal or hard)\n", args[0].c_str());
            return 2;
        }
        PackGenerator::Output output;
        std::string why;
        if (!PackGenerator::generate(style, args.size() == 2 ? args[1] : LEVEL_DRAWINGS_DIR, output, why)) {
            std::fprintf(stderr, "%s\n", why.c_str());
            return 1;
        }
        // Only the generated text goes to stdout and messages go to stderr, so the output can be
        // redirected straight into a source file.
        std::fputs((retired ? output.retired : output.source).c_str(), stdout);
        return 0;
    }
    if (cmd == "sheet" && args.size() == 3) {
        char* end = nullptr;
        const long catid = std::strtol(args[1].c_str(), &end, 10);
        // strtol stops at the first character it cannot use, so "3x" leaves `end` on the x and is
        // refused. An empty argument leaves `end` on the terminating zero, like a good number, and
        // needs its own test.
        if (args[1].empty() || *end) {
            std::fprintf(stderr, "CATID must be a number, not '%s'\n", args[1].c_str());
            return 2;
        }
        // The face the game sets its numbers in, which also draws the Chinese names.
        return LevelSheet::run(args[0], int(catid), args[2], ONESTROKE_RESOURCE_DIR "/fonts/Arial.ttf");
    }
    if (cmd == "curve" && (args.size() == 2 || args.size() == 3))
        return writeCurve(args[0], args[1], args.size() == 3 ? args[2] : "");
    usage();
    return 2;
}
