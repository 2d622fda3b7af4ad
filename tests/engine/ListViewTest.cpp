// The list view over a counting data source: only the rows in view are made, rows
// that leave go to the queue and come back filled for other indexes, the fill order
// places row 0, taps reach the delegate and drags do not.
#include <gtest/gtest.h>

#include <set>

#include "EngineTest.h"
#include "engine/Scene.h"
#include "engine/ListView.h"
#include "engine/ListCell.h"

using namespace engine;

namespace {

// Rows of 50 in a view of 640 x 300 at the window's lower-left corner.
class Rows : public ListDataSource, public ListListener {
public:
    unsigned int count = 10000;
    int made = 0;    // cells created
    int filled = 0;  // cells asked for
    std::vector<int> touched;
    std::set<int> scrolledSeen;

    Size cellSizeForList(ListView*) override { return Size(640, 50); }
    ListCell* cellForRow(ListView* table, unsigned int idx) override
    {
        ++filled;
        ListCell* cell = table->takeSpareCell();
        if (!cell) {
            cell = ListCell::create();
            ++made;
        }
        cell->setTag(static_cast<int>(idx));
        return cell;
    }
    unsigned int rowCountOfList(ListView*) override { return count; }
    void onCellTouched(ListView*, ListCell* cell) override { touched.push_back(cell->getRow()); }
    void onScrolled(ScrollView*) override { scrolledSeen.insert(1); }
};

class ListViewTest : public EngineTest {
protected:
    ListView* make(ListFillOrder order = ListFillOrder::TopDown)
    {
        ListView* table = ListView::create(&rows, Size(640, 300));
        table->setListener(&rows);
        table->setFillOrder(order);
        Scene* scene = Scene::create();
        scene->addChild(table);
        show(scene);
        return table;
    }
    Rows rows;
};

TEST_F(ListViewTest, MakesOnlyTheRowsInViewOfTenThousand)
{
    ListView* table = make();
    EXPECT_EQ(table->rowCount(), 10000u);
    EXPECT_EQ(table->shownCellCount(), 6u);
    EXPECT_EQ(rows.made, 6);
    ASSERT_NE(table->getShownCell(0), nullptr);
    // Top-down: row 0's top edge meets the view's top edge.
    const Vec2 world = table->getShownCell(0)->toWorld(Vec2(0, 50));
    EXPECT_FLOAT_EQ(world.y, 300);
    EXPECT_EQ(table->getShownCell(6), nullptr);
}

TEST_F(ListViewTest, ScrollingReusesCells)
{
    ListView* table = make();
    // Drag up by 1000 points in steps: rows 20..25 come into view.
    down(320, 900);
    for (int i = 1; i <= 100; ++i) {
        move(320, 900 - 10.0f * i);
    }
    up(320, -100);
    EXPECT_EQ(table->getShownCell(0), nullptr);
    ASSERT_NE(table->getShownCell(20), nullptr);
    EXPECT_EQ(table->getShownCell(20)->getTag(), 20);
    EXPECT_EQ(table->getShownCell(20)->getRow(), 20);
    EXPECT_LE(rows.made, 7) << "at most one row more than a screenful is ever made";
    EXPECT_EQ(table->shownCellCount() + table->spareCellCount(), static_cast<size_t>(rows.made));
    EXPECT_TRUE(rows.touched.empty()) << "a drag is no tap";
    EXPECT_FALSE(rows.scrolledSeen.empty());
}

TEST_F(ListViewTest, TapsNameTheRowUnderTheFinger)
{
    make();
    tap(320, 960 - 300 + 10);   // 10 below the view's top: row 0
    tap(320, 960 - 300 + 120);  // row 2
    down(320, 960 - 100);       // a little wander is still a tap
    move(326, 960 - 104);
    up(326, 960 - 104);
    tap(320, 960 - 310);  // above the view: nothing
    EXPECT_EQ(rows.touched, (std::vector<int>{0, 2, 4}));
}

TEST_F(ListViewTest, BottomUpAndShortListsAndReload)
{
    rows.count = 3;
    ListView* table = make(ListFillOrder::BottomUp);
    EXPECT_FLOAT_EQ(table->getShownCell(0)->toWorld(Vec2()).y, 0);
    table->setFillOrder(ListFillOrder::TopDown);
    // A short top-down list starts at the top, and dragging does not pull it down.
    EXPECT_FLOAT_EQ(table->getShownCell(0)->toWorld(Vec2(0, 50)).y, 300);
    down(320, 800);
    move(320, 900);
    up(320, 900);
    EXPECT_FLOAT_EQ(table->getShownCell(0)->toWorld(Vec2(0, 50)).y, 300);

    rows.count = 0;
    table->reload();
    EXPECT_EQ(table->shownCellCount(), 0u);
    EXPECT_EQ(table->spareCellCount(), 3u);
    rows.count = 2;
    const int made = rows.made;
    table->reload();
    EXPECT_EQ(rows.made, made) << "queued cells are reused";
    EXPECT_EQ(table->getShownCell(1)->getTag(), 1);
}

}  // namespace
