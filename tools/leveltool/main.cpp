// leveltool: builds the shipped level pack from its text sources, checks any level
// database by the game's rules, and writes the generated level sources.
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "LevelGenerator.h"
#include "PackBuilder.h"
#include "PackVerifier.h"
#include "SourceCheck.h"
#include "engine/platform/Log.h"

namespace {

void usage()
{
    std::fprintf(stderr,
                 "usage:\n"
                 "  leveltool build OUT.db SOURCE.txt...   build a level pack from sources\n"
                 "  leveltool verify [--quiet] FILE.db     check every level of a database\n"
                 "  leveltool check SOURCE.txt...          check sources without building\n"
                 "  leveltool generate normal|hard         print a generated category source\n");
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
    if (cmd == "build" && args.size() >= 2) {
        return PackBuilder::run(args[0], std::vector<std::string>(args.begin() + 1, args.end()));
    }
    if (cmd == "verify" && !args.empty()) {
        const bool quiet = args[0] == "--quiet";
        if (args.size() != (quiet ? 2u : 1u)) {
            usage();
            return 2;
        }
        return PackVerifier(quiet).run(args.back());
    }
    if (cmd == "check" && !args.empty())
        return SourceCheck::run(args);
    if (cmd == "generate" && args.size() == 1) {
        LevelGenerator::Style style;
        if (!LevelGenerator::styleForKey(args[0], style)) {
            std::fprintf(stderr, "unknown style '%s' (normal or hard)\n", args[0].c_str());
            return 2;
        }
        std::fputs(LevelGenerator::generate(style).c_str(), stdout);
        return 0;
    }
    usage();
    return 2;
}
