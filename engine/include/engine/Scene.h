#pragma once
// The root of a tree the theatre shows. A scene covers the window: its content size
// is the window size when it is made, and its position is its lower-left corner.
#include "engine/Node.h"

namespace engine {

class Scene : public Node {
public:
    static Scene* create();
    bool init() override;

protected:
    Scene();
};

}  // namespace engine
