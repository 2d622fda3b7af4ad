/*
 * Builds a white layer with two centred titles, sized in proportion to the visible width, and
 * wraps it in a scene.
 */
#include "shell/WelcomeLayer.h"

#include "engine/Director.h"
#include "engine/LabelTTF.h"
#include "engine/Scene.h"

WelcomeLayer* WelcomeLayer::create()
{
    WelcomeLayer* layer = new WelcomeLayer();
    if (!layer->init()) {
        // Not yet in the release pool, so it is deleted directly; after autorelease that would
        // free it twice.
        delete layer;
        return nullptr;
    }
    layer->autorelease();
    return layer;
}

engine::Scene* WelcomeLayer::scene()
{
    engine::Scene* scene = engine::Scene::create();
    WelcomeLayer* layer = create();
    // If the layer fails, the scene is still returned, but empty.
    if (scene && layer)
        scene->addChild(layer);
    return scene;
}

bool WelcomeLayer::init()
{
    engine::Size size = engine::Director::getInstance()->getVisibleSize();
    if (!engine::LayerColor::initWithColor(engine::Color4B(255, 255, 255, 255), size.width, size.height))
        return false;
    // Width 640 gives 1; width 320 gives 0.5, so the titles are made at sizes 48 and 28.
    float k = size.width / 640;
    const engine::Color3B rose(216, 15, 162);
    engine::LabelTTF* chinese = engine::LabelTTF::create("一笔画", "Arial", 96 * k);
    engine::LabelTTF* english = engine::LabelTTF::create("One Stroke", "Arial", 56 * k);
    if (!chinese || !english)
        return false;
    chinese->setColor(rose);
    english->setColor(rose);
    chinese->setPosition(size.width / 2, size.height * 0.58f);
    english->setPosition(size.width / 2, size.height * 0.46f);
    addChild(chinese);
    addChild(english);
    return true;
}
