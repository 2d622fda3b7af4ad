#pragma once
// The rules a shipped level must satisfy so that the game can be played on it:
// the game decides which dot a finger is on by axis-aligned hit boxes of the dot
// image's size centred on the dots (edges count as inside, the lowest dot id wins),
// and it extends the stroke by the first line that joins the last dot and the dot
// reached. From that follow the rules below; each is judged separately so that a
// report can say exactly what is wrong with a level.
#include <string>
#include <vector>

#include "rules/DralGeometry.h"
#include "rules/LevelFigure.h"

enum class LevelRule {
    LineEnds,    // every line names two dots of the level
    NoLoop,      // no line from a dot to itself
    UniqueLine,  // no two lines join the same pair of dots
    Connected,   // one figure: at least one line, every dot on a line, all joined
    OddDegree,   // 0 or 2 dots of odd degree (a twice line counts twice), so one stroke can trace it
    Directions,  // one stroke can trace it honouring every one-way line
    Spacing,     // no two hit boxes overlap
    Clearance,   // no line passes over the hit box of a dot other than its ends
    Inside,      // every dot centre inside the safe rectangle of the drawing area
    Centred,     // the box around the dot centres sits in the middle of the picture
    Margin,      // that box keeps a visible dot's radius plus a finger's room from the edge
    Count
};

struct RuleResult {
    LevelRule rule = LevelRule::LineEnds;
    bool pass = true;
    std::string detail;  // why it failed, "" when it passed
    // What the failure is about, for a report in other words: dot or line ids (-1 when
    // unused) and a count (parts of the figure, odd dots).
    int first = -1;
    int second = -1;
    int count = 0;
};

// Sizes the pack is made for (DralGeometry.h). The drawing-area picture spans x 20..620,
// y 0..600 at width 640; at wider screens the figure grows by the area scale and shifts
// right, so a centre inside 64..576 x 40..560 keeps the whole hit box on the picture at
// the widths the game is laid out for (640 and 720, and below 640, where the figure
// only shrinks; the tests check 320, 390, 640 and 720).
struct PlayArea {
    float pictureWidth = kDralAreaPictureSize;
    float pictureHeight = kDralAreaPictureSize;
    float dotSize = kDralDotImageSize;
    float minX = 64;
    float maxX = 576;
    float minY = 40;
    float maxY = 560;
    // A figure hung off the picture's middle looks careless, and edge dots that crowd
    // the frame leave the finger no room: the dots' box is centred within this many
    // units and keeps `edgeRoom` from the picture's edges.
    float middleX = kDralAreaMiddleX;
    float middleY = kDralAreaMiddleY;
    float centreSlack = 4;
    float pictureLeft = kDralAreaPictureLeft;
    float edgeRoom = kDralVisibleDotRadius + kDralFingerSlack;
};

class LevelRules {
public:
    static const char* ruleName(LevelRule rule);

    // One result per rule, in the order of LevelRule.
    static std::vector<RuleResult> check(const LevelFigure& figure, const PlayArea& area = PlayArea());
    static bool allPass(const std::vector<RuleResult>& results);

    // Closed squares of side `size` centred on a and b share a point.
    static bool boxesOverlap(float ax, float ay, float bx, float by, float size);
    // The segment p..q meets the closed square of side `size` centred on c.
    static bool segmentMeetsBox(float px, float py, float qx, float qy, float cx, float cy, float size);

private:
    static RuleResult checkLineEnds(const LevelFigure& f);
    static RuleResult checkNoLoop(const LevelFigure& f);
    static RuleResult checkUniqueLine(const LevelFigure& f);
    static RuleResult checkConnected(const LevelFigure& f);
    static RuleResult checkOddDegree(const LevelFigure& f);
    static RuleResult checkDirections(const LevelFigure& f);
    static RuleResult checkSpacing(const LevelFigure& f, const PlayArea& area);
    static RuleResult checkClearance(const LevelFigure& f, const PlayArea& area);
    static RuleResult checkInside(const LevelFigure& f, const PlayArea& area);
    static RuleResult checkCentred(const LevelFigure& f, const PlayArea& area);
    static RuleResult checkMargin(const LevelFigure& f, const PlayArea& area);
};
