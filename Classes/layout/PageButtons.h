#pragma once
// Buttons that stand alone in a menu of their own so that they can sit anywhere: the
// image buttons along the game, edit and list pages' edges, and the hidden delete
// button the editor shows on a dot or line view.
#include "engine/Types.h"
#include "engine/MenuItem.h"

namespace engine {
class Menu;
class Node;
}  // namespace engine

// A button of the two images drawn at scale k; null (and a log line naming the page)
// when its image is missing, so the page goes on without it.
engine::ImageItem* pageImageButton(const char* pageName, const char* normal, const char* pressed,
                                   const engine::MenuCallback& callback, float k);

// Size of a node as it is drawn at scale k; zero when it is missing.
engine::Size pageScaledSize(engine::Node* node, float k);

// The item alone in a menu at (x, y) on the page; nothing when it is null.
void placeInMenu(engine::Node* page, engine::MenuItem* item, float x, float y);

// A hidden menu on the view holding one button of the image; null (and a log line
// naming the view) when the image is missing, so the view goes on without it.
engine::Menu* addHiddenDeleteMenu(engine::Node* view, const char* viewName, const char* image,
                                  const engine::MenuCallback& callback);
