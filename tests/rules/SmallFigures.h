#pragma once
// Small figures the rules' tests and the level tool's share: dots numbered in the order
// given, lines likewise, each a pair of dot ids.
#include <cmath>
#include <utility>
#include <vector>

#include "rules/LevelFigure.h"

inline LevelFigure figureOf(std::vector<std::pair<float, float>> dots, std::vector<std::pair<int, int>> lines)
{
    LevelFigure f;
    for (size_t i = 0; i < dots.size(); ++i)
        f.dots.push_back({int(i), dots[i].first, dots[i].second});
    for (size_t i = 0; i < lines.size(); ++i)
        f.lines.push_back({int(i), lines[i].first, lines[i].second});
    return f;
}

inline LevelFigure triangle()
{
    return figureOf({{160, 140}, {480, 140}, {320, 460}}, {{0, 1}, {1, 2}, {2, 0}});
}

// The house drawn without lifting the pen: a square with both diagonals and a roof.
inline LevelFigure house()
{
    return figureOf({{160, 90}, {480, 90}, {480, 330}, {160, 330}, {320, 520}},
                    {{0, 1}, {1, 2}, {2, 3}, {3, 0}, {0, 2}, {1, 3}, {3, 4}, {4, 2}});
}

// A five-pointed star inside the pentagon of its points.
inline LevelFigure star()
{
    std::vector<std::pair<float, float>> pts;
    for (int i = 0; i < 5; ++i) {
        const double a = M_PI / 2 + i * 2 * M_PI / 5;
        pts.push_back({float(320 + 240 * std::cos(a)), float(300 + 240 * std::sin(a))});
    }
    return figureOf(pts, {{0, 1}, {1, 2}, {2, 3}, {3, 4}, {4, 0}, {0, 2}, {2, 4}, {4, 1}, {1, 3}, {3, 0}});
}

// A cube in oblique view: front and back squares, their four joins, and a diagonal on
// three faces, which leaves two dots of odd degree.
inline LevelFigure cube()
{
    return figureOf({{100, 80}, {400, 80}, {400, 380}, {100, 380}, {240, 220}, {540, 220}, {540, 520}, {240, 520}},
                    {{0, 1},
                     {1, 2},
                     {2, 3},
                     {3, 0},
                     {4, 5},
                     {5, 6},
                     {6, 7},
                     {7, 4},
                     {0, 4},
                     {1, 5},
                     {2, 6},
                     {3, 7},
                     {0, 2},
                     {5, 7},
                     {1, 6}});
}
