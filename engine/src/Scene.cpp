/*
 * Builds a root node the size of the Director's window, so the window size must be known before
 * create is called.
 */
#include "engine/Scene.h"

#include "engine/Director.h"

namespace engine {

Scene::Scene()
{
    setPositionAtCorner(true);
    setAnchorPoint(Vec2(0.5f, 0.5f));
}

Scene* Scene::create()
{
    Scene* scene = new Scene();
    return adoptOrDelete(scene, scene->init());
}

bool Scene::init()
{
    setContentSize(Director::shared()->getWindowSize());
    return true;
}

}  // namespace engine
