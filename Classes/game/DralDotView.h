#pragma once
// One dot of a level on screen, for the game page and the level editor alike.
// It places itself at its level position mapped onto the drawing area, shows grey
// or rose for off or on the stroke, carries the spinning star while it is the
// stroke's end, and keeps the line views that end at it so that moving it drags
// them along and deleting it can be refused while any are attached.
//
// The position label and the delete button are the editor's; the game keeps them
// hidden. Children are laid out in the dot's own, unscaled coordinates.
#include <string>
#include <vector>

#include "engine/Sprite.h"

namespace engine {
class TextLabel;
class Menu;
}  // namespace engine
struct DralDot;
class DralFigureDeleteDelegate;
class DralLineView;

enum DralDotState {
    kDralDotStateNormal = 0,   // grey
    kDralDotStateTouched = 1,  // rose: on the stroke
};

class DralDotView : public engine::Sprite {
public:
    // Null when the dot image cannot be loaded. The delegate hears the delete button;
    // null where nothing is deleted (the game page).
    static DralDotView* create(DralDot* dot, DralFigureDeleteDelegate* deleteDelegate);
    virtual ~DralDotView();

    void setPos(const engine::Vec2& p);
    void showPos(bool show);

    void addLine(DralLineView* line);
    void delLine(DralLineView* line);
    const std::vector<DralLineView*>& getLineViews() const { return m_lineViews; }

    void showDelMenu();
    void hideDelMenu();
    bool isDelMenuShown() const;
    bool isPosShown() const;
    void del_dot_toggled(engine::RefCounted* sender);

    void setDotState(DralDotState state);
    DralDotState getDotState() const { return m_dotState; }

    void startRipple();
    void stopRipple();
    bool hasRipple() const { return m_ripple != nullptr; }

    int getDotID() const;
    DralDot* getDot() const { return m_dot; }
    // Displayed size: the image's size times the area scale; the game's hit box.
    const engine::Size& getDotSize() const { return m_dotSize; }

protected:
    using engine::Sprite::init;
    // Always loads the grey dot, whatever file is asked for.
    bool init(const std::string& file);

private:
    DralDotView(DralDot* dot, DralFigureDeleteDelegate* deleteDelegate);

    DralDot* m_dot = nullptr;                              // not owned; the level owns it
    DralFigureDeleteDelegate* m_deleteDelegate = nullptr;  // not owned; may be null
    engine::Size m_dotSize;
    engine::TextLabel* m_posLabel = nullptr;   // child; null if it could not be made
    engine::TextLabel* m_posShadow = nullptr;  // child of m_posLabel, drawn behind it; may be null
    std::vector<DralLineView*> m_lineViews;    // not owned, in attach order
    engine::Menu* m_delMenu = nullptr;         // child; null if its image is missing
    DralDotState m_dotState = kDralDotStateNormal;
    engine::Sprite* m_ripple = nullptr;  // child while the star spins, else null
};
