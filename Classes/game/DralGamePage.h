#pragma once
// The page on which one level is played. The figure (dot and line views) sits in
// a square drawing area under the title; touches grow one continuous stroke: it
// starts on a touched dot and grows by a line each time the finger reaches a dot
// joined to the stroke's end by a line not yet traced. Dots may be visited again,
// lines only once. When a touch ends with every line traced, the stroke is stored
// as the level's answer, the pass is recorded and the pass overlay is shown.
// Back, hint, undo (one step) and restart buttons sit in the top row; on a screen
// taller than 16:9 hint, undo and restart sit in a row under the board instead.
//
// The page never switches levels: the next level is a new page in a new scene.
#include <map>
#include <string>
#include <vector>

#include "rules/StrokeRules.h"
#include "engine/Layer.h"
#include "game/DralGameFeedback.h"
#include "game/DralPassPageDelegate.h"

namespace engine {
class TextLabel;
class ColorLayer;
class ImageItem;
class MenuItem;
class Scene;
class Sprite;
}  // namespace engine
struct DralDot;
struct DralLevel;
struct DralLine;
class DralCurLineView;
class DralDotView;
class DralLineLayer;
class DralLineView;
class QZTipLabel;
class DralPlayedLevel;
class DralGameLayout;

class DralGamePage : public engine::Layer, public DralPassPageDelegate {
public:
    static engine::Scene* scene(int categoryId, int index);
    static DralGamePage* create(int categoryId, int index);
    // A level of no category (the puzzle of the day), which the page retains.
    static engine::Scene* scene(DralPlayedLevel* played);
    static DralGamePage* create(DralPlayedLevel* played);
    virtual ~DralGamePage();

    bool init() override;
    void onEnterStage() override;
    void onEnterStageDone() override;
    void onExitStage() override;
    void onExitStageStart() override;
    void registerTouchHandler() override;

    void onTouchesDown(const std::vector<engine::Touch*>& touches) override;
    void onTouchesMove(const std::vector<engine::Touch*>& touches) override;
    void onTouchesUp(const std::vector<engine::Touch*>& touches) override;
    void onTouchesCancel(const std::vector<engine::Touch*>& touches) override;

    void mainPageButtonToggled() override;
    void replayButtonToggled() override;
    void nextLevelButtonToggled() override;

    void back_toggled(engine::RefCounted* sender);
    void cancel_toggled(engine::RefCounted* sender);
    void restart_toggled(engine::RefCounted* sender);
    // Shows the next step for about two seconds without touching the stroke: a dot a
    // solution starts at, the next line of one finish, or, for a stroke that can no
    // longer be finished, that it cannot, the undo button and how many steps to take
    // back. Any hint shown makes the pass one with a hint.
    void hint_toggled(engine::RefCounted* sender);

    // The rules (StrokeRules, played on the figure as the views show it), in the
    // drawing area's coordinates.
    DralDotView* touchedDot(const engine::Vec2& p) const;
    bool isTouchedDotExisted(const DralDotView* dot) const;
    bool isSameWithLastDot(const DralDotView* dot) const;
    DralLineView* touchedLine(const DralDotView* a, const DralDotView* b) const;
    bool isLineAdded(const DralLineView* line) const;
    // Traced as often as it must be (a twice line two times).
    bool isLineDone(const DralLineView* line) const;
    bool isGameFinished() const;
    void resetGameView();

    // For tests and tools that look at the page.
    DralLevel* getLevel() const { return m_level; }
    const std::map<int, DralDotView*>& getDotViews() const { return m_dotViews; }
    const std::map<int, DralLineView*>& getLineViews() const { return m_lineViews; }
    const std::vector<DralDotView*>& getTouchedDots() const { return m_touchedDots; }
    const std::vector<DralLineView*>& getAddedLines() const { return m_addedLines; }
    DralCurLineView* getCurLineView() const { return m_curLineView; }
    engine::ColorLayer* getAreaLayer() const { return m_areaLayer; }
    engine::TextLabel* getTitleLabel() const { return m_titleLabel; }
    engine::TextLabel* getLevelLabel() const { return m_levelLabel; }
    engine::MenuItem* getHintButton() const { return m_hintButton; }
    engine::MenuItem* getUndoButton() const { return m_undoButton; }
    // A hint was shown on this page: a pass from here is not one without a hint.
    bool isHintUsed() const { return m_hintUsed; }

private:
    DralGamePage(int categoryId, int index);
    explicit DralGamePage(DralPlayedLevel* played);

    // The buttons at the width scale, each null when its image is missing.
    struct Buttons {
        float scale = 1;
        engine::ImageItem* back = nullptr;
        engine::ImageItem* hint = nullptr;
        engine::ImageItem* undo = nullptr;
        engine::ImageItem* restart = nullptr;
    };
    Buttons makeButtons();
    void placeButtons(const Buttons& buttons, const DralGameLayout& layout);
    void makeTitle();
    void addArea(float bottom, engine::Sprite* picture, float pictureHeight);
    void buildFigure();
    void startRules();
    void addDotView(DralDot* dot);
    void addLineView(DralLine* line);
    engine::TextLabel* makeLevelLabel() const;
    std::string categoryName() const;
    void followTouch(const std::vector<engine::Touch*>& touches);
    void showStep(StrokeRules::Step step);
    // A pass being shown: the pass overlay comes once the host holds the pass's note
    // where a close cannot lose it and the pass is written, in either order.
    struct PendingPass {
        bool noteKept = false;
        bool recorded = false;
        bool saved = true;
        bool hasNext = false;
        std::string line;  // under the pass panel's title (a level of no category's)
    };
    void levelPassed();
    void showPassWhenReady(const PendingPass& pass);
    bool isFigureWhole() const;
    void sayFigureNotWhole();
    // The first time a level with one-way lines opens, a tip says what the arrows mean;
    // the first time one with twice lines does, another says what the doubled lines mean.
    void tellAboutOneWayLines();
    void hideCurLine();
    void sayDeadEndIfStuck();

    int m_categoryId = 0;
    int m_levelIndex = 0;
    bool m_hasLevelId = false;  // a level exists at (category, index)
    int m_levelId = 0;
    DralLevel* m_level = nullptr;         // not owned; null without a level
    DralPlayedLevel* m_played = nullptr;  // retained; null for a level of a category
    engine::Size m_visibleSize;
    engine::Size m_areaSize;
    std::map<int, DralDotView*> m_dotViews;    // by dot id; views the level could not show are absent
    std::map<int, DralLineView*> m_lineViews;  // by line id; only lines with both dot views
    StrokeRules m_rules;                       // decides every step; the views below mirror it
    std::vector<DralDotView*> m_touchedDots;   // the stroke; never the same dot twice in a row
    std::vector<DralLineView*> m_addedLines;   // traced lines; line i joins stroke dots i and i + 1
    DralCurLineView* m_curLineView = nullptr;  // rubber band; null if its image is missing
    engine::ColorLayer* m_areaLayer = nullptr;
    DralLineLayer* m_lineLayer = nullptr;  // lines, their arrowheads above them
    engine::Layer* m_dotLayer = nullptr;
    engine::TextLabel* m_titleLabel = nullptr;
    engine::TextLabel* m_levelLabel = nullptr;
    bool m_passPageShown = false;              // a completion is counted once until replay
    engine::MenuItem* m_hintButton = nullptr;  // child menu's item; null if its image is missing
    engine::MenuItem* m_undoButton = nullptr;  // likewise
    bool m_hintUsed = false;                   // a hint was shown on this page
    bool m_deadEndSaid = false;                // the stroke is stuck, and this touch was told so
    DralGameFeedback m_feedback;               // the sounds, lights, shakes, pulses and tips the stroke brings
};
