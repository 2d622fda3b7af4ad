/*
 * Turns a text id into the words shown on screen, from one table whose rows each hold a Chinese
 * and an English version. The lookup that takes a language flag does the work. The shorter one
 * asks dralIsChinese and passes the answer on, and the formatter runs the looked-up text through
 * snprintf with two numbers. Category names are not in the table: they come from a small switch or
 * from the name the caller passes in.
 */
#include "layout/DralTexts.h"

#include <cstddef>
#include <cstdio>

#include "services/DralLanguage.h"

namespace {

// One row of the table. Both versions of a format are filled from the same two ints, so they must
// take the same numbers in the same order: for LineOverDot the line comes first and the dot second
// in both languages. A language that needs no plural repeats its text, as the Chinese does for
// UndoOneStep and UndoSteps.
struct TextPair {
    const char* chinese;
    const char* english;
};

// In the order of DralTextId.
const TextPair kTexts[] = {
    {"一笔画出下面的图形", "Draw the shape below with one touch!"},                        // GameTitle
    {"第%d关", "LEVEL %d"},                                                                // LevelNumber
    {"图形不完整，无法过关", "Figure incomplete: cannot pass"},                            // FigureNotWhole
    {"进度未能保存，稍后再试", "Progress not saved, will retry"},                          // PassNotSaved
    {"带箭头的线只能顺着箭头画", "Lines with arrows: one way only"},                       // OneWayTip
    {"标着 2 的双线要画两遍", "Double lines marked 2: trace them twice"},                  // TwiceTip
    {"撤销 %d 步", "undo %d step"},                                                        // UndoOneStep
    {"撤销 %d 步", "undo %d steps"},                                                       // UndoSteps
    {"此路不通：", "Dead end: "},                                                          // DeadEnd
    {"这样画不完了：", "No finish from here: "},                                           // CannotFinish
    {"过关成功", "Well done!"},                                                            // PassTitle
    {"本类关卡全部完成！", "Category complete!"},                                          // CategoryComplete
    {"关卡", "LEVELS"},                                                                    // LevelsTitle
    {"请先完成前面的关卡", "Please pass the front levels first!"},                         // PassEarlierFirst
    {"请先删除所有与圆点关联的线", "Delete the lines at this dot first"},                  // DotHasLines
    {"找不到这一关", "This level cannot be found"},                                        // LevelNotFound
    {"这一关的图形读不出来\n只能查看", "This level's figure cannot be read:\nread-only"},  // FigureUnreadable
    {"图形读不出来：只能查看", "figure could not be read: read-only"},                     // CheckUnreadable
    {"-- 呵呵 --", "-- drag the whole figure --"},                                         // DragWholeFigure
    {"-- 保存失败 --", "-- not saved --"},                                                 // NotSaved
    {"没有下一关了", "There is no next level"},                                            // NoNextLevel
    {"单向线", "one-way line"},                                                            // OneWayLine
    {"方向已掉转", "direction turned"},                                                    // DirectionTurned
    {"双向线", "two-way line"},                                                            // TwoWayLine
    {"画两遍的线", "line traced twice"},                                                   // TwiceLine
    {"画一遍的线", "line traced once"},                                                    // OnceLine
    {"这条线已经存在", "This line is there already"},                                      // LineExists
    {"加线成功", "Line added"},                                                            // LineAdded
    {"关卡排序", "order"},                                                                 // SeqPlaceholder
    {"%d 个部分没有连在一起", "%d parts not joined"},                                      // PartsNotJoined
    {"点 %d 不在任何线上", "dot %d is on no line"},                                        // DotOnNoLine
    {"还没有线", "no lines yet"},                                                          // NoLinesYet
    {"点 %d 和点 %d 重叠", "dots %d and %d overlap"},                                      // DotsOverlap
    {"点 %d 和点 %d 靠得太近", "dots %d and %d are too close together"},                   // DotsTooClose
    {"线 %d 从点 %d 上经过", "line %d passes over dot %d"},                                // LineOverDot
    {"线 %d 离点 %d 太近", "line %d passes too close to dot %d"},                          // LineNearDot
    {"点 %d 离画板边缘太近", "dot %d is too close to the edge of the area"},               // DotNearEdge
    {"点 %d 超出了画板", "dot %d is off the drawing area"},                                // DotOffArea
    {"线 %d 连着不存在的点", "line %d names a missing dot"},                               // LineMissingDot
    {"线 %d 的两端是同一个点", "line %d joins a dot to itself"},                           // LineToItself
    {"点 %d 和点 %d 之间有两条线", "dots %d and %d are joined twice"},                     // DotsJoinedTwice
    {"%d 个点连着奇数条线", "%d dots with an odd number of lines"},                        // OddDots
    {"单向线的方向让图形无法一笔画出", "the one-way lines allow no stroke"},               // OneWayNoStroke
    {"图形没有放在画板中间", "the figure is off the middle of the area"},                  // FigureOffMiddle
    {"边上的点离画板边缘太近", "a dot is too close to the edge of the area"},              // EdgeDotNearEdge
    {"%d 个点：最多 %d 个", "%d dots: at most %d"},                                        // TooManyDots
    {"%d 条线：最多 %d 条", "%d lines: at most %d"},                                       // TooManyLines
    {"手指画不出这条一笔路线", "a finger cannot follow the one stroke"},                   // FingerCannotFollow
    {"可以一笔画出", "can be traced in one stroke"},                                       // Traceable
};
// Rows are found by position alone, and this compares only the number of rows with Count. A
// missing or extra row stops the build, but two swapped rows still compile and show each other's
// text, so a new id and its row must go in at the same place in both lists.
static_assert(sizeof kTexts / sizeof kTexts[0] == static_cast<size_t>(DralTextId::Count),
              "one pair of texts for each DralTextId");

}  // namespace

const char* dralText(DralTextId id)
{
    // The language is asked for on each call and not kept here.
    return dralText(id, dralIsChinese());
}

// The pointer returned is to a string literal, so it stays valid for the whole run and must not be
// freed.
const char* dralText(DralTextId id, bool chinese)
{
    const auto i = static_cast<size_t>(id);
    // Count itself and anything above it get an empty text. A negative value cast to size_t
    // becomes huge, so this one comparison catches it too.
    if (i >= static_cast<size_t>(DralTextId::Count)) {
        return "";
    }
    return chinese ? kTexts[i].chinese : kTexts[i].english;
}

// The caller names the language, so dralIsChinese is not consulted. A text with one %d uses a and
// ignores b, and a text with none comes back as it stands.
std::string dralTextFormat(DralTextId id, bool chinese, int a, int b)
{
    // Ample for the table's formats with two ints of at most 11 characters each. snprintf would
    // cut a longer text short, not write past the end.
    char text[160];
    std::snprintf(text, sizeof text, dralText(id, chinese), a, b);
    return text;
}

// In Chinese the stored name is returned for every id. In English only 1, 2 and 4 are replaced, so
// a catid of 3 still gives the stored name.
std::string dralCategoryName(int catid, const std::string& stored)
{
    if (dralIsChinese())
        return stored;
    switch (catid) {
        case 1:
            return "Classic";
        case 2:
            return "Normal";
        case 4:
            return "Hard";
        default:
            return stored;
    }
}
