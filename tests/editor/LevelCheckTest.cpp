// The edit page's check line on small figures, one per rule, in both languages.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "data/DralLevel.h"
#include "editor/DralLevelCheck.h"

namespace {

struct Figure {
    std::vector<std::vector<float>> dots;  // id, x, y
    std::vector<std::vector<int>> lines;   // id, d1, d2 [, 1 for a one-way line [, 1 for a twice line]]
};

// The level owns nothing here; the records live as long as the test's figure.
class LevelOf {
public:
    explicit LevelOf(const Figure& f)
    {
        for (const auto& d : f.dots) {
            m_dots.push_back(DralDot());
            m_dots.back().id = int(d[0]);
            m_dots.back().position = engine::Vec2(d[1], d[2]);
        }
        for (const auto& l : f.lines) {
            m_lines.emplace_back(l[1], l[2]);
            m_lines.back().id = l[0];
            m_lines.back().dir = l.size() > 3 && l[3] != 0;
            m_lines.back().dash = l.size() > 4 && l[4] != 0;
        }
        for (DralDot& d : m_dots) {
            level.dotmap[d.id] = &d;
        }
        for (DralLine& l : m_lines) {
            level.linemap[l.id] = &l;
        }
    }
    DralLevel level;

private:
    std::vector<DralDot> m_dots;
    std::vector<DralLine> m_lines;
};

TEST(LevelCheckTest, NamesTheFirstFailedRuleInWords)
{
    const Figure triangle{{{0, 220, 200}, {1, 420, 200}, {2, 320, 400}}, {{0, 0, 1}, {1, 1, 2}, {2, 2, 0}}};
    const struct {
        Figure figure;
        bool traceable;
        const char* zh;
        const char* en;
    } cases[] = {
        {triangle, true, "可以一笔画出", "can be traced in one stroke"},
        {{{{0, 200, 200}}, {}}, false, "还没有线", "no lines yet"},
        {{{{0, 100, 100}, {1, 200, 100}, {2, 400, 400}, {3, 500, 400}}, {{0, 0, 1}, {1, 2, 3}}},
         false,
         "2 个部分没有连在一起",
         "2 parts not joined"},
        {{{{0, 100, 100}, {1, 300, 100}, {2, 200, 300}, {3, 200, 500}}, {{0, 0, 1}, {1, 1, 2}, {2, 2, 0}}},
         false,
         "点 3 不在任何线上",
         "dot 3 is on no line"},
        {{{{0, 320, 300}, {1, 120, 300}, {2, 520, 300}, {3, 320, 100}, {4, 320, 500}},
          {{0, 0, 1}, {1, 0, 2}, {2, 0, 3}, {3, 0, 4}, {4, 1, 3}}},
         true,
         "可以一笔画出",
         "can be traced in one stroke"},  // two odd dots: the stroke runs from one to the other
        {{{{0, 300, 300}, {1, 100, 300}, {2, 500, 300}, {3, 300, 100}, {4, 300, 500}},
          {{0, 0, 1}, {1, 0, 2}, {2, 0, 3}, {3, 0, 4}}},
         false,
         "4 个点连着奇数条线",
         "4 dots with an odd number of lines"},
        {{{{3, 200, 200}, {7, 230, 210}, {8, 400, 400}}, {{0, 3, 7}, {1, 7, 8}, {2, 8, 3}}},
         false,
         "点 3 和点 7 重叠",
         "dots 3 and 7 overlap"},
        {{{{0, 100, 300}, {1, 300, 300}, {2, 500, 300}, {3, 300, 500}},
          {{0, 0, 2}, {1, 2, 3}, {2, 3, 0}, {3, 0, 1}, {4, 1, 2}}},
         false,
         "线 0 从点 1 上经过",
         "line 0 passes over dot 1"},
        // A square with its diagonal: the sides 1 -> 0 and 3 -> 0 and the diagonal 2 -> 0
        // all lead into dot 0, which no stroke can enter three times. With the diagonal
        // both ways it goes 2 1 0 2 3 0.
        {{{{0, 160, 140}, {1, 480, 140}, {2, 480, 460}, {3, 160, 460}},
          {{0, 1, 0, 1}, {1, 1, 2}, {2, 2, 3}, {3, 3, 0, 1}, {4, 2, 0, 1}}},
         false,
         "单向线的方向让图形无法一笔画出",
         "the one-way lines allow no stroke"},
        {{{{0, 160, 140}, {1, 480, 140}, {2, 480, 460}, {3, 160, 460}},
          {{0, 1, 0, 1}, {1, 1, 2}, {2, 2, 3}, {3, 3, 0, 1}, {4, 2, 0}}},
         true,
         "可以一笔画出",
         "can be traced in one stroke"},
        // A plus sign's four legs leave four odd dots; two legs traced twice make both
        // their ends even, one leaves four odd dots still.
        {{{{0, 320, 300}, {1, 120, 300}, {2, 520, 300}, {3, 320, 100}, {4, 320, 500}},
          {{0, 0, 1}, {1, 0, 2}, {2, 0, 3, 0, 1}, {3, 0, 4, 0, 1}}},
         true,
         "可以一笔画出",
         "can be traced in one stroke"},
        {{{{0, 320, 300}, {1, 120, 300}, {2, 520, 300}, {3, 320, 100}, {4, 320, 500}},
          {{0, 0, 1}, {1, 0, 2}, {2, 0, 3, 0, 1}, {3, 0, 4}}},
         false,
         "4 个点连着奇数条线",
         "4 dots with an odd number of lines"},
        // A twice leg one-way out to dot 3 as well: entered twice there, never left.
        {{{{0, 320, 300}, {1, 120, 300}, {2, 520, 300}, {3, 320, 100}, {4, 320, 500}},
          {{0, 0, 1}, {1, 0, 2}, {2, 0, 3, 1, 1}, {3, 0, 4, 0, 1}}},
         false,
         "单向线的方向让图形无法一笔画出",
         "the one-way lines allow no stroke"},
        {{{{0, 200, 200}, {1, 600, 200}, {2, 300, 400}}, {{0, 0, 1}, {1, 1, 2}, {2, 2, 0}}},
         false,
         "点 1 超出了画板",
         "dot 1 is off the drawing area"},
        {{{{0, 200, 200}, {1, 400, 200}, {2, 300, 400}}, {{0, 0, 1}, {1, 1, 2}, {2, 2, 0}}},
         false,
         "图形没有放在画板中间",
         "the figure is off the middle of the area"},
        {{{{0, 66, 300}, {1, 574, 300}, {2, 320, 200}, {3, 320, 400}}, {{0, 0, 2}, {1, 2, 1}, {2, 1, 3}, {3, 3, 0}}},
         false,
         "边上的点离画板边缘太近",
         "a dot is too close to the edge of the area"},
        {{{{0, 200, 200}, {1, 400, 200}}, {{0, 0, 1}, {1, 1, 0}}},
         false,
         "点 0 和点 1 之间有两条线",
         "dots 0 and 1 are joined twice"},
        {{{{0, 200, 200}, {1, 400, 200}}, {{0, 0, 1}, {1, 1, 9}}},
         false,
         "线 1 连着不存在的点",
         "line 1 names a missing dot"},
        // Seen apart, but a finger could not tell them apart: not an overlap.
        {{{{3, 200, 200}, {7, 260, 200}, {8, 400, 400}}, {{0, 3, 7}, {1, 7, 8}, {2, 8, 3}}},
         false,
         "点 3 和点 7 靠得太近",
         "dots 3 and 7 are too close together"},
        // The line misses dot 1's visible disc but crosses its hit box.
        {{{{0, 100, 300}, {1, 300, 330}, {2, 500, 300}, {3, 300, 500}},
          {{0, 0, 2}, {1, 2, 3}, {2, 3, 0}, {3, 0, 1}, {4, 1, 2}}},
         false,
         "线 0 离点 1 太近",
         "line 0 passes too close to dot 1"},
        // Drawn wholly inside the picture (its right edge is at 620), outside the safe rectangle.
        {{{{0, 200, 200}, {1, 590, 200}, {2, 300, 400}}, {{0, 0, 1}, {1, 1, 2}, {2, 2, 0}}},
         false,
         "点 1 离画板边缘太近",
         "dot 1 is too close to the edge of the area"},
    };
    for (const auto& c : cases) {
        LevelOf of(c.figure);
        const DralLevelCheck::Verdict zh = DralLevelCheck::check(of.level, true);
        const DralLevelCheck::Verdict en = DralLevelCheck::check(of.level, false);
        EXPECT_EQ(zh.traceable, c.traceable) << c.en;
        EXPECT_EQ(zh.text, c.zh);
        EXPECT_EQ(en.text, c.en);
    }
}

// The bound the loader holds: the check names it before any rule.
TEST(LevelCheckTest, NamesTheLoadersSizeBound)
{
    const struct {
        int dots, lines;
        const char* zh;
        const char* en;
    } cases[] = {
        {66, 0, "66 个点：最多 65 个", "66 dots: at most 65"},
        {2, 261, "261 条线：最多 260 条", "261 lines: at most 260"},
        {65, 0, "", ""},
    };
    for (const auto& c : cases) {
        Figure f;
        for (int i = 0; i < c.dots; ++i) {
            f.dots.push_back({float(i), float(40 + (i % 8) * 70), float(40 + (i / 8) * 60)});
        }
        for (int i = 0; i < c.lines; ++i) {
            f.lines.push_back({i, 0, 1});
        }
        LevelOf of(f);
        EXPECT_EQ(DralLevelCheck::overLimit(of.level, true), c.zh);
        EXPECT_EQ(DralLevelCheck::overLimit(of.level, false), c.en);
        if (*c.en) {
            EXPECT_EQ(DralLevelCheck::check(of.level, false).text, c.en);
            EXPECT_FALSE(DralLevelCheck::check(of.level, false).traceable);
        }
    }
}

}  // namespace
