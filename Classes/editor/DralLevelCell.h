#pragma once
// One row of the level list: the row background across the screen, the level's
// position in large rose text on the left and its id and sequence number in small
// white text from the middle of the screen.
#include "engine/TableViewCell.h"

namespace engine {
class LabelTTF;
class Sprite;
}  // namespace engine

class DralLevelCell : public engine::TableViewCell {
public:
    static DralLevelCell* create(const engine::Size& size);
    bool init() override;

    engine::LabelTTF* getLevelLabel() const { return m_levelLabel; }
    engine::LabelTTF* getInfoLabel() const { return m_infoLabel; }

private:
    explicit DralLevelCell(const engine::Size& size) : m_cellSize(size) {}

    engine::Size m_cellSize;
    engine::Sprite* m_bgSprite = nullptr;
    engine::LabelTTF* m_levelLabel = nullptr;
    engine::LabelTTF* m_infoLabel = nullptr;
};
