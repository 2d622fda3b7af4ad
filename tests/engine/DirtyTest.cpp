// The theatre's dirty flag: set by every change a node on stage makes to what it
// shows, by scene changes and transitions; left alone by changes to nodes off stage,
// by setting a value it already has, and by a frame in which nothing moves.
#include <gtest/gtest.h>

#include <functional>

#include "EngineTest.h"
#include "engine/Actions.h"
#include "engine/Layer.h"
#include "engine/Scene.h"
#include "engine/Sprite.h"
#include "engine/Transition.h"

using namespace engine;

using DirtyTest = EngineTest;

// The cases share one sprite and run in table order, so each starts from the state the earlier
// ones left. The no-change cases come first, while the sprite still holds the values they set
// again.
TEST_F(DirtyTest, ChangesOnStageDirtyTheFrameAndNothingElseDoes)
{
    Scene* scene = Scene::create();
    Sprite* sprite = Sprite::create("a/level_page/page_red_dot.png");
    ASSERT_NE(sprite, nullptr);
    sprite->setPosition(100, 100);
    scene->addChild(sprite);
    show(scene);
    Node* offStage = Node::create();
    // No parent holds this node, so the test keeps its own reference across the steps until the
    // release at the end.
    offStage->retain();

    const struct {
        const char* name;
        std::function<void()> change;
        bool dirties;
    } cases[] = {
        {"a frame with nothing to do", [] {}, false},
        {"the same position again", [&] { sprite->setPosition(100, 100); }, false},
        {"the same opacity, colour, scale and visibility",
         [&] {
             // No earlier case has touched these four, so the values here are those the sprite was
             // created with.
             sprite->setOpacity(255);
             sprite->setColor(Rgb(255, 255, 255));
             sprite->setScale(1);
             sprite->setVisible(true);
         },
         false},
        {"a node off stage", [&] { offStage->setPosition(5, 5); }, false},
        {"position", [&] { sprite->setPosition(101, 100); }, true},
        {"opacity", [&] { sprite->setOpacity(100); }, true},
        {"colour", [&] { sprite->setColor(Rgb(1, 2, 3)); }, true},
        {"rotation", [&] { sprite->setRotation(30); }, true},
        {"visibility", [&] { sprite->setVisible(false); }, true},
        {"z-order", [&] { sprite->setDrawOrder(3); }, true},
        {"image", [&] { sprite->setTexture(nullptr); }, true},
        {"a child added", [&] { scene->addChild(Node::create()); }, true},
        {"a child removed", [&] { scene->getChildren().back()->removeFromParent(); }, true},
        {"a scene pushed", [&] { theatre()->pushScene(Scene::create()); }, true},
        {"a scene popped", [&] { theatre()->popScene(); }, true},
    };
    // Drawing clears the flag, and the assertion proves it before the change, so a dirty result
    // can come only from this case's change or the step after it.
    for (const auto& c : cases) {
        drawFrame();
        ASSERT_FALSE(theatre()->isDirty()) << "a drawn frame is clean, before: " << c.name;
        c.change();
        steps(1);
        EXPECT_EQ(theatre()->isDirty(), c.dirties) << c.name;
    }
    offStage->release();
}

TEST_F(DirtyTest, ActionsAndTransitionsDirtyEveryStepTheyRunAndNoneAfter)
{
    Scene* scene = Scene::create();
    Node* node = Node::create();
    scene->addChild(node);
    show(scene);
    node->startAction(MoveBy::create(0.5f, Vec2(60, 0)));
    // 0.5 s at 1/60 s a step is 30 steps. The draw before each step clears the flag, so every
    // assertion judges that one step.
    for (int i = 0; i < 30; ++i) {
        drawFrame();
        steps(1);
        ASSERT_TRUE(theatre()->isDirty()) << "step " << i;
    }
    drawFrame();
    steps(1);
    EXPECT_FALSE(theatre()->isDirty()) << "the move is over";

    theatre()->pushScene(FadeTransition::create(0.3f, Scene::create(), Rgb(0, 0, 0)));
    // 0.3 s makes 18 steps, judged one at a time like the move.
    for (int i = 0; i < 18; ++i) {
        drawFrame();
        steps(1);
        ASSERT_TRUE(theatre()->isDirty()) << "transition step " << i;
    }
    // The extra steps leave room for the transition to finish. The draw then clears whatever they
    // marked, and only the last step is judged.
    steps(3);
    drawFrame();
    steps(1);
    EXPECT_FALSE(theatre()->isDirty()) << "the transition is over";
}
