#pragma once
// The current scene's node tree as JSON, one object a node:
//   {"class", "tag", "name", "texture", "text", "visible", "opacity", "box", "children"}
// box is [x, y, w, h] of the node's content rectangle on screen: window pixels from
// the top left, the axis-aligned bounds of the transformed rectangle. Children come
// in drawing order. Scripts and tests find dots and lines by their names in it.
#include <json/json.h>

#include <string>

#include "engine/Node.h"

class SceneDump {
public:
    static Json::Value nodeToJson(const engine::Node* node, float surfaceHeight);
    // Window-space box of the node's content: x, y from the top left.
    static engine::Rect windowBox(const engine::Node* node, float surfaceHeight);
    // Writes the tree to path; false and a log line when the file cannot be written.
    static bool write(const engine::Node* root, float surfaceHeight, const std::string& path);
};
