#pragma once
// The root of a tree the theatre shows. A scene covers the surface: its size is the
// surface size when it is made, and its position is its lower-left corner.
#include "engine/Node.h"

namespace engine {

class Scene : public Node {
public:
    static Scene* create();

protected:
    bool init() override;
    Scene();
};

}  // namespace engine
