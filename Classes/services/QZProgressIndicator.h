#pragma once
// A spinner with a caption under it ("加载中"). Part of the widget set; nothing in
// the game flow shows one yet. Animating means visible and spinning; stopped
// means hidden.
#include <string>

#include "engine/Layer.h"

namespace engine {
class TextLabel;
class Sprite;
}  // namespace engine

class QZProgressIndicator : public engine::Layer {
public:
    static QZProgressIndicator* create();
    bool init() override;

    void startAnimating();
    void stopAnimating();
    void setText(const std::string& text);

private:
    engine::Sprite* m_spinner = nullptr;     // null when its image is missing
    engine::TextLabel* m_caption = nullptr;  // null when the label could not be made
};
