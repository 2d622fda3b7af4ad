#pragma once
// The difficulty along each category, in play order, and the rules it must follow: it
// may dip a little from one level to the next, but no level is harder than any level
// `kReach` places after it, and each category starts in the upper half of the range of
// the one before (above its median, at most its hardest), so moving on to the next
// category neither starts over nor jumps.
#include <string>
#include <vector>

struct CategoryCurve {
    int catid = 0;
    std::string name;
    std::vector<int> levelIds;   // in play order
    std::vector<double> scores;  // difficulty of each, same order
};

class DifficultyCurve {
public:
    static constexpr size_t kReach = 20;

    // One message per broken rule; empty when the curve of every category is sound.
    // Categories are judged in the order given, which is the menu's order.
    static std::vector<std::string> problems(const std::vector<CategoryCurve>& categories);

    // "0.30 | 1.10 1.52 ... | 4.71": first, the nine deciles' boundaries, last.
    static std::string summary(const std::vector<double>& scores);
    static double median(std::vector<double> scores);

    // An SVG plot of every category's scores against level index.
    static std::string svg(const std::vector<CategoryCurve>& categories);
};
