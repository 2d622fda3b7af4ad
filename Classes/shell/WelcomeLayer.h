#pragma once
// A plain title screen: the game's name in Chinese and English on white. The start-up
// shows it when the build has no main menu page, so the first frame still proves that
// both scripts draw.
#include "engine/Layer.h"

namespace engine {
class Scene;
}

class WelcomeLayer : public engine::LayerColor {
public:
    static engine::Scene* scene();
    static WelcomeLayer* create();
    bool init() override;
};
