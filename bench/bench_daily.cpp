// What the puzzle of the day costs: the figure made from the date (seeds tried, the
// rules, the solver, the finger's replay, the shipped pack's copies and the difficulty
// measure) for every date of 2024, a leap year of 366 days, and the tap on the main
// menu's gold button to the first frame of that day's game page on screen at 720x1280
// (generation, page and figure built, the frame drawn and presented), for the same
// dates. Each figure is printed as median and worst, and by weekday.
//
// Goal: today's puzzle on screen within 100 ms of the tap on the desktop (300 ms in the
// browser, bench/web_daily.py).
#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "BenchPack.h"
#include "BenchSmoke.h"
#include "HeadlessWorld.h"
#include "daily/DailyDate.h"
#include "daily/DailyPuzzle.h"
#include "daily/DralDailyBadge.h"
#include "engine/Theatre.h"
#include "engine/MenuItem.h"
#include "engine/Scene.h"
#include "select/DralMenuPage.h"

namespace {

constexpr int kWidth = 720, kHeight = 1280;
constexpr int kDays = 366;
constexpr int kSmokeDays = 7;

struct Spread {
    double median = 0, worst = 0;
};

Spread spread(const std::vector<double>& values)
{
    Spread s;
    s.median = bench::median(values);
    s.worst = values.empty() ? 0 : *std::max_element(values.begin(), values.end());
    return s;
}

DralDailyBadge* badgeOf(engine::Scene* scene)
{
    for (engine::Node* page : scene ? scene->getChildren() : std::vector<engine::Node*>{}) {
        for (engine::Node* child : page->getChildren()) {
            if (auto* badge = dynamic_cast<DralDailyBadge*>(child))
                return badge;
        }
    }
    return nullptr;
}

}  // namespace

int main(int argc, char** argv)
{
    bench::takeSmokeFlag(argc, argv);
    HeadlessWorld world(kWidth, kHeight);
    if (!world.ready())
        return 1;
    SqliteDB::sharedDB();
    LevelManager::sharedManager()->initial();
    const int days = bench::smokeRun() ? kSmokeDays : kDays;
    DailyDate first;
    DailyDate::parse("2024-01-01", first);
    std::printf("shipped figures checked against: %zu\n", DailyPuzzle::shippedFigures().size());

    // The figure alone.
    std::vector<double> make, byWeekday[7];
    std::vector<double> seeds;
    for (int i = 0; i < days; ++i) {
        const DailyDate day = first.plusDays(i);
        const auto start = bench::Clock::now();
        const DailyPuzzle::Made made = DailyPuzzle::make(day);
        const double ms = bench::msSince(start);
        make.push_back(ms);
        byWeekday[day.weekday()].push_back(ms);
        seeds.push_back(made.seedsTried);
    }

    // The tap on the menu's button to the day's page on screen.
    engine::Theatre* d = engine::Theatre::shared();
    d->runFirstScene(DralMenuPage::scene());
    d->step(0);
    world.drawFrame();
    std::vector<double> taps;
    for (int i = 0; i < days; ++i) {
        DailyDate::fixToday(first.plusDays(i));
        DralDailyBadge* badge = badgeOf(d->getCurrentScene());
        if (!badge || !badge->getButton()) {
            std::fprintf(stderr, "bench_daily: no daily button on the main menu\n");
            return 1;
        }
        const engine::Vec2 p = badge->getButton()->toWorld(
            engine::Vec2(badge->getButton()->getSize().width / 2, badge->getButton()->getSize().height / 2));
        const float x = p.x, y = float(kHeight) - p.y;
        const auto start = bench::Clock::now();
        world.view().handleTouchDown(0, x, y);
        world.view().handleTouchUp(0, x, y);
        d->step(1.0f / 60);
        world.drawFrame();
        taps.push_back(bench::msSince(start));
        d->popScene();
        d->step(1.0f / 60);
        d->step(1.0f);
    }

    const Spread m = spread(make), t = spread(taps), s = spread(seeds);
    std::printf("puzzle of the day over %d dates from %s%s\n", days, first.text().c_str(),
                bench::smokeRun() ? " (smoke run: figures not judged)" : "");
    std::printf("  figure made:          median %6.1f ms, worst %6.1f ms; seeds tried median %.0f, most %.0f\n",
                m.median, m.worst, s.median, s.worst);
    static const char* const kNames[7] = {"Mon", "Tue", "Wed", "Thu", "Fri", "Sat", "Sun"};
    for (int w = 0; w < 7; ++w) {
        const Spread ws = spread(byWeekday[w]);
        std::printf("    %s: median %6.1f ms, worst %6.1f ms\n", kNames[w], ws.median, ws.worst);
    }
    std::printf("  tap to page on screen: median %6.1f ms, worst %6.1f ms (goal: within 100 ms)\n", t.median, t.worst);
    return 0;
}
