/*
 * Makes a node the size of the Theatre's surface, read once in init(), with its pivot in the
 * middle.
 */
#include "engine/Scene.h"

#include "engine/Theatre.h"

namespace engine {

Scene::Scene()
{
    setPositionAtCorner(true);
    setPivot(Vec2(0.5f, 0.5f));
}

Scene* Scene::create()
{
    Scene* scene = new Scene();
    return adoptOrDelete(scene, scene->init());
}

bool Scene::init()
{
    setSize(Theatre::shared()->getSurfaceSize());
    return true;
}

}  // namespace engine
