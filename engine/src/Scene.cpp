#include "engine/Scene.h"

#include "engine/Director.h"

namespace engine {

Scene::Scene()
{
    ignoreAnchorPointForPosition(true);
    setAnchorPoint(Vec2(0.5f, 0.5f));
}

Scene* Scene::create()
{
    Scene* scene = new Scene();
    return adoptOrDelete(scene, scene->init());
}

bool Scene::init()
{
    setContentSize(Director::getInstance()->getWinSize());
    return true;
}

}  // namespace engine
