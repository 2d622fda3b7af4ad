// A finger that does not hold a line exactly, on the real game page of every shipped
// level, at phone size: a 720x1280 surface shown 360 CSS pixels wide (two surface
// pixels to a CSS pixel), the finger's move events 4 CSS pixels apart. For each level
// the finger follows one solution (the solver's) from dot to dot, first exactly, then
// in seeded tries that wobble up to 6 CSS pixels off the path in a smooth curve, the
// way a thumb drifts.
//
// Goal: with the wobble every shipped level is finished in at least 95 % of its tries,
// and the exact finger takes exactly the stroke it follows on every level.
#include <stdlib.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <random>
#include <string>
#include <vector>

#include "BenchSmoke.h"
#include "HeadlessWorld.h"
#include "data/DralLevel.h"
#include "rules/EulerSolver.h"
#include "rules/LevelFigure.h"
#include "data/LevelManager.h"
#include "engine/Theatre.h"
#include "engine/Layer.h"
#include "engine/Scene.h"
#include "game/DralDotView.h"
#include "game/DralGamePage.h"

namespace {

const int kWidth = 720, kHeight = 1280;
const float kCss = 2;        // surface pixels to a CSS pixel
const float kWobbleCss = 6;  // how far the finger strays, at most
const float kSampleCss = 4;  // distance between two move events
const int kTries = 40;       // wobbly tries a level (2 in a smoke run)
const int kSmokeLevels = 3;  // levels a category in a smoke run
const float kFrame = 1.0f / 60;

struct Point {
    float x, y;
};

// A smooth sideways drift along the path: two waves a coordinate, of random phase and
// length, kept within the wobble's radius.
class Wobble {
public:
    Wobble(std::mt19937& rng, float radius) : m_radius(radius)
    {
        std::uniform_real_distribution<float> phase(0, 6.2832f), length(30 * kCss, 160 * kCss);
        for (Wave& w : m_waves) {
            w = {phase(rng), 6.2832f / length(rng)};
        }
    }
    Point at(float s) const
    {
        float x =
            (std::sin(m_waves[0].phase + s * m_waves[0].rate) + std::sin(m_waves[1].phase + s * m_waves[1].rate)) / 2;
        float y =
            (std::sin(m_waves[2].phase + s * m_waves[2].rate) + std::sin(m_waves[3].phase + s * m_waves[3].rate)) / 2;
        const float len = std::hypot(x, y);
        if (len > 1) {
            x /= len;
            y /= len;
        }
        return {x * m_radius, y * m_radius};
    }

private:
    struct Wave {
        float phase, rate;
    };
    Wave m_waves[4] = {};
    float m_radius;
};

engine::Vec2 windowPosition(const engine::Node* node)
{
    const engine::Vec2 world = node->getParent()->toWorld(node->getPosition());
    return engine::Vec2(world.x, float(kHeight) - world.y);
}

// Drags through `stroke` on the page; true when every line is traced before the lift,
// and `taken` is the stroke the page took.
bool drag(HeadlessWorld& world, DralGamePage* page, const std::vector<int>& stroke, const Wobble* wobble,
          std::vector<int>& taken)
{
    std::vector<Point> dots;
    for (int id : stroke) {
        const engine::Vec2 p = windowPosition(page->getDotViews().at(id));
        dots.push_back({p.x, p.y});
    }
    float s = 0;
    auto finger = [&](Point p) {
        const Point o = wobble ? wobble->at(s) : Point{0, 0};
        return Point{p.x + o.x, p.y + o.y};
    };
    Point f = finger(dots[0]);
    world.view().handleTouchDown(0, f.x, f.y);
    for (size_t i = 1; i < dots.size(); ++i) {
        const Point a = dots[i - 1], b = dots[i];
        const float len = std::hypot(b.x - a.x, b.y - a.y);
        const int n = std::max(1, int(std::ceil(len / (kSampleCss * kCss))));
        for (int k = 1; k <= n; ++k) {
            const float t = float(k) / float(n);
            s += len / float(n);
            f = finger({a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t});
            world.view().handleTouchMove(0, f.x, f.y);
        }
    }
    const bool finished = page->isGameFinished();
    taken.clear();
    for (const DralDotView* d : page->getTouchedDots()) {
        taken.push_back(d->getDotID());
    }
    page->resetGameView();  // before the lift, so that no pass is recorded
    world.view().handleTouchUp(0, f.x, f.y);
    return finished;
}

struct CategoryFigures {
    int levels = 0;
    int tries = 0;
    int finished = 0;
    int cleanWrong = 0;
    double worstShare = 2;  // above any share
    int worstIndex = -1;
    int below95 = 0;
};

CategoryFigures playCategory(HeadlessWorld& world, int catid, std::mt19937& rng)
{
    CategoryFigures c;
    engine::Theatre* d = engine::Theatre::shared();
    const int tries = bench::smokeRun() ? 2 : kTries;
    for (int index = 0;
         LevelManager::sharedManager()->getLevelWithIndex(catid, index) && (!bench::smokeRun() || index < kSmokeLevels);
         ++index) {
        d->pushScene(DralGamePage::scene(catid, index));
        d->step(kFrame);
        auto* page = dynamic_cast<DralGamePage*>(d->getCurrentScene()->getChildren().front());
        const std::vector<int> stroke =
            page && page->getLevel() ? EulerSolver::solve(page->getLevel()->figure()) : std::vector<int>{};
        if (stroke.empty()) {
            std::printf("  %d:%d has no stroke to follow\n", catid, index);
            d->popScene();
            d->step(kFrame);
            continue;
        }
        ++c.levels;
        std::vector<int> taken;
        if (!drag(world, page, stroke, nullptr, taken) || taken != stroke) {
            ++c.cleanWrong;
            std::printf("  %d:%d the exact finger took another stroke\n", catid, index);
        }
        int done = 0;
        for (int t = 0; t < tries; ++t) {
            const Wobble wobble(rng, kWobbleCss * kCss);
            done += drag(world, page, stroke, &wobble, taken) ? 1 : 0;
        }
        c.tries += tries;
        c.finished += done;
        const double share = double(done) / tries;
        if (share < 0.95) {
            ++c.below95;
        }
        if (share < c.worstShare) {
            c.worstShare = share;
            c.worstIndex = index;
        }
        d->popScene();
        d->step(kFrame);
    }
    return c;
}

}  // namespace

int main(int argc, char** argv)
{
    bench::takeSmokeFlag(argc, argv);
    HeadlessWorld world(kWidth, kHeight);
    if (!world.ready() || !world.loadShippedPack())
        return 1;
    engine::Theatre::shared()->runFirstScene(engine::Scene::create());

    std::mt19937 rng(20);
    std::printf("wobbly finger, +-%.0f CSS px, %d tries a level, %dx%d at %.0f px a CSS px\n", kWobbleCss,
                bench::smokeRun() ? 2 : kTries, kWidth, kHeight, kCss);
    bool met = true;
    const struct {
        int catid;
        const char* name;
    } categories[] = {{1, "classic"}, {2, "normal"}, {4, "hard"}};
    for (const auto& category : categories) {
        const CategoryFigures c = playCategory(world, category.catid, rng);
        std::printf(
            "  %-8s %3d levels: %6.2f %% of %d tries finished; worst level %d at %5.1f %%; %d below 95 %%; "
            "exact finger wrong on %d\n",
            category.name, c.levels, c.tries ? 100.0 * c.finished / c.tries : 0.0, c.tries, c.worstIndex + 1,
            100 * c.worstShare, c.below95, c.cleanWrong);
        met = met && c.below95 == 0 && c.cleanWrong == 0 && c.levels > 0;
    }
    std::printf("goal (every level >= 95 %%, the exact finger always right): %s\n", met ? "met" : "NOT met");
    return 0;
}
