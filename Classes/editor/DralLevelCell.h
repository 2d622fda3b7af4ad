#pragma once
// One row of the level list: the row background across the screen, the level's
// position in large rose text on the left and its id and sequence number in small
// white text from the middle of the screen.
#include "engine/ListCell.h"

namespace engine {
class TextLabel;
class Sprite;
}  // namespace engine

class DralLevelCell : public engine::ListCell {
public:
    static DralLevelCell* create(const engine::Size& size);
    bool init() override;

    engine::TextLabel* getLevelLabel() const { return m_levelLabel; }
    engine::TextLabel* getInfoLabel() const { return m_infoLabel; }

private:
    explicit DralLevelCell(const engine::Size& size) : m_cellSize(size) {}

    engine::Size m_cellSize;
    engine::Sprite* m_bgSprite = nullptr;
    engine::TextLabel* m_levelLabel = nullptr;
    engine::TextLabel* m_infoLabel = nullptr;
};
