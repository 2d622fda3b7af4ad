#pragma once
// The page of design mode on which one level is drawn: its dots and lines in the
// game's square drawing area, eight tools (add, delete and move dots, show their
// positions, add and delete lines, make a line one-way and turn it, move the whole
// figure), the level's category and sequence number, save, next and back. Touches on
// the area edit the figure by the current tool, on a grid of 10 level units; the
// delete tools put a delete button on every dot or line.
//
// The figure itself is edited by a FigureEditor; the page turns touches into its
// calls and keeps the views in step. The page edits the level manager's own record
// in memory. Save writes it (and the end of every move does), the sequence box
// writes its number as soon as editing ends. Leaving with an edit unsaved reloads
// the manager, so the game plays what the file holds; a level whose stored figure
// could not be read opens read-only and the file keeps what it has. A status line under the tools says after each
// change whether the figure could ship: whether it can be traced in one stroke or which rule it breaks.
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "editor/DralEditMode.h"
#include "editor/DralEditToolBar.h"
#include "editor/DralSeqBox.h"
#include "engine/Layer.h"
#include "game/DralFigureDeleteDelegate.h"

namespace engine {
class TextLabel;
class ColorLayer;
class ToggleItem;
class Scene;
}  // namespace engine
struct DralDot;
struct DralLevel;
struct DralLine;
class DralDotView;
class DralLineLayer;
class DralLineView;
class FigureEditor;

class DralEditPage : public engine::Layer, public DralFigureDeleteDelegate {
public:
    static engine::Scene* scene(int levelId);
    static DralEditPage* create(int levelId);
    static engine::Scene* scene(int categoryId, int index);
    static DralEditPage* create(int categoryId, int index);
    ~DralEditPage() override;  // out of line: the figure editor is only declared here

    bool init() override;
    void onEnterStageDone() override;
    void onTouchesDown(const std::vector<engine::Touch*>& touches) override;
    void onTouchesMove(const std::vector<engine::Touch*>& touches) override;
    void onTouchesUp(const std::vector<engine::Touch*>& touches) override;
    void onTouchesCancel(const std::vector<engine::Touch*>& touches) override;
    void registerTouchHandler() override;

    void back_toggled(engine::RefCounted* sender);
    void save_toggled(engine::RefCounted* sender);
    void category_toggled(engine::RefCounted* sender);
    void add_dot_toggled(engine::RefCounted* sender);
    void del_dot_toggled(engine::RefCounted* sender);
    void move_dot_toggled(engine::RefCounted* sender);
    void showpos_toggled(engine::RefCounted* sender);
    void add_line_toggled(engine::RefCounted* sender);
    void del_line_toggled(engine::RefCounted* sender);
    void select_all_toggled(engine::RefCounted* sender);
    void one_way_toggled(engine::RefCounted* sender);
    void twice_toggled(engine::RefCounted* sender);
    void next_toggled(engine::RefCounted* sender);

    void updateAllToggle();
    void showAllDelDotMenu(bool show);
    void showAllDelLineMenu(bool show);
    int getCategoryToggleIndex(int catid);
    void updateCurPosLabel();

    // In the drawing area's coordinates.
    DralDotView* touchedDot(const engine::Vec2& p);
    void createDotAtPos(const engine::Vec2& p);
    bool isLineExistForDots(DralDotView* a, DralDotView* b);
    void delDot(DralDotView* view);
    void delLine(DralLineView* view);
    // The views' delete buttons.
    void dotDeleteToggled(DralDotView* view) override { delDot(view); }
    void lineDeleteToggled(DralLineView* view) override { delLine(view); }

    // For tests and screenshots.
    DralLevel* getLevel() const { return m_level; }
    int getLevelId() const { return m_levelId; }
    int getCategoryId() const { return m_categoryId; }
    int getLevelIndex() const { return m_levelIndex; }
    DralEditMode getMode() const { return m_mode; }
    const std::map<int, DralDotView*>& getDotViews() const { return m_dotViews; }
    const std::map<int, DralLineView*>& getLineViews() const { return m_lineViews; }
    const DralEditToolBar& getToolBar() const { return m_toolBar; }
    engine::ToggleItem* getCategoryToggle() const { return m_categoryToggle; }
    const DralSeqBox& getSeqBox() const { return m_seqBox; }
    engine::TextLabel* getCurPosLabel() const { return m_curPosLabel; }
    engine::TextLabel* getCheckLabel() const { return m_checkLabel; }
    engine::ColorLayer* getAreaLayer() const { return m_areaLayer; }
    DralDotView* getMovingDot() const { return m_movingDot; }
    bool isReadOnly() const { return m_readOnly; }

private:
    explicit DralEditPage(int levelId);
    DralEditPage(int categoryId, int index);

    void addTitleBar(float y0);
    void addCategoryToggle(float y0);
    void addArea(float ya, float ah);
    void addCheckLabel(float y);
    void buildFigure();
    void addLineView(DralLine* line);
    void setTool(DralEditMode mode, const char* logLine);
    void handleAddLineMove(const engine::Vec2& p);
    void turnLineAt(const engine::Vec2& p);
    void twiceLineAt(const engine::Vec2& p);
    // A new view for a line whose ends or flags changed.
    void remakeLineView(DralLine* line);
    void addDotView(DralDot* dot);
    void moveAllDots(const engine::Vec2& delta, bool snap);
    bool saveLevel();
    void updateCheckLabel();
    void figureChanged();
    void dropUnsavedEdits();
    bool refuseReadOnly(const char* what) const;

    int m_levelId = 0;
    std::map<int, DralDotView*> m_dotViews;    // by dot id
    std::map<int, DralLineView*> m_lineViews;  // by line id
    DralEditToolBar m_toolBar;                 // the two rows of tools
    engine::Size m_visibleSize;
    engine::Vec2 m_touchLocation;  // where the touch began; in select-all, the last move
    engine::Vec2 m_curPos;         // last touch point in the area's coordinates
    DralEditMode m_mode = kDralEditModeMoveDot;
    DralDotView* m_movingDot = nullptr;  // the dot a move-dot drag carries, or null
    engine::TextLabel* m_curPosLabel = nullptr;
    engine::ColorLayer* m_areaLayer = nullptr;
    DralLineLayer* m_lineLayer = nullptr;  // lines, their arrowheads above them
    engine::Layer* m_dotLayer = nullptr;
    engine::Size m_areaSize;
    DralSeqBox m_seqBox;                     // the sequence number; writes it when an edit ends
    DralLevel* m_level = nullptr;            // not owned; null when the level cannot be found
    std::unique_ptr<FigureEditor> m_editor;  // edits m_level; null without one
    int m_categoryId = 0;
    int m_levelIndex = -1;  // -1: no category position

    engine::ToggleItem* m_categoryToggle = nullptr;
    engine::TextLabel* m_checkLabel = nullptr;  // the live check; null if it could not be made
    bool m_readOnly = false;                    // the stored figure could not be read: nothing is written
    bool m_unsaved = false;                     // m_level differs from its row
    bool m_missingShown = false;                // the missing level's notice was shown
};
