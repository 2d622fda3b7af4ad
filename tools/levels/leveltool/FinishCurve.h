#pragma once
// The pack's curve as a player meets it: per level the chance that a random stroke
// from a correct start finishes (FinishChance), which must fall along every category
// and from one category to the next, and the rules that keep it so:
// - the running median of ten levels falls over every 25 levels in a row (in classic
//   only from its 21st level on: its first levels are lessons that finish always);
// - no classic level after its 60th is finished by every stroke;
// - a category's first ten are no easier than the last ten of the one before, and
//   at most twice as hard (their medians);
// - hard is hard by its shapes and lines traced twice too: with every arrow taken
//   away its median is at most half that of normal's last 30;
// - at most five pairs of levels of one category look alike (PictureLikeness).
#include <string>
#include <vector>

#include "rules/LevelFigure.h"

struct CategoryChances {
    int catid = 0;
    std::string name;
    std::vector<LevelFigure> levels;      // in play order
    std::vector<double> chances;          // FinishChance of each
    std::vector<double> chancesNoArrows;  // the same with its arrows taken away
};

class FinishCurve {
public:
    static constexpr size_t kRunning = 10;
    static constexpr size_t kSpan = 25;
    static constexpr size_t kClassicLessons = 20;
    static constexpr size_t kClassicAlwaysUntil = 60;
    static constexpr size_t kEnds = 10;
    static constexpr size_t kNormalTail = 30;
    static constexpr size_t kMostAlikePairs = 5;
    static constexpr int kClassic = 1, kNormal = 2, kHard = 4;

    // Measures every level.
    static CategoryChances measure(int catid, const std::string& name, const std::vector<LevelFigure>& levels);

    // The running median of ten ending at each level (from the tenth on; the first
    // nine get the median of the levels so far).
    static std::vector<double> running(const std::vector<double>& chances);

    struct AlikePair {
        int catid = 0;
        int first = 0, second = 0;  // level ids
    };
    static std::vector<AlikePair> alikePairs(const std::vector<CategoryChances>& categories);

    // One message per broken rule; empty when the curve is sound. Categories in the
    // menu's order.
    static std::vector<std::string> problems(const std::vector<CategoryChances>& categories);
    // The same, with the look-alike pairs already found.
    static std::vector<std::string> problems(const std::vector<CategoryChances>& categories,
                                             const std::vector<AlikePair>& alike);

    // The figures `leveltool curve` prints: per category its ends, medians and tenths.
    static std::string report(const std::vector<CategoryChances>& categories);

    // A plot of the chance along each category, on a falling scale; with `before`
    // (another pack's categories, e.g. the pack before a change) a second plot beside
    // it on the same axes.
    static std::string svg(const std::vector<CategoryChances>& categories,
                           const std::vector<CategoryChances>& before = {});
};
