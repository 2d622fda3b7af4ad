#include "game/DralGamePage.h"

#include <cmath>
#include <cstdio>
#include <memory>
#include <string>

#include "data/DralLevel.h"
#include "data/LevelManager.h"
#include "data/PassNote.h"
#include "engine/Actions.h"
#include "engine/Theatre.h"
#include "engine/TextLabel.h"
#include "engine/Layer.h"
#include "engine/Menu.h"
#include "engine/MenuItem.h"
#include "engine/Scene.h"
#include "engine/Sprite.h"
#include "engine/Touch.h"
#include "engine/TouchRouter.h"
#include "engine/Transition.h"
#include "engine/platform/SettingsStore.h"
#include "engine/platform/Log.h"
#include "game/DralCurLineView.h"
#include "game/DralDotView.h"
#include "layout/DralLayout.h"
#include "game/DralLineView.h"
#include "game/DralPassPage.h"
#include "game/DralPlayedLevel.h"
#include "layout/PageButtons.h"
#include "services/DralLanguage.h"
#include "services/DralMusic.h"
#include "services/QZTipLabel.h"
#include "rules/StrokeHint.h"
#include "layout/DralStyle.h"
#include "layout/DralTexts.h"

namespace {

const char* const kAreaImage = "a/game_page/gp_edit_area.png";
const engine::Rgb kLabelColor = kDralDeepRose;
constexpr float kTitleFontSize = 28;
constexpr float kLevelFontSize = 24;

// The figure appears from its upper left to its lower right, lines just after
// the dots near them.
constexpr float kFadeSpread = 0.6f;
constexpr float kLineLag = 0.12f;
constexpr float kFadeSeconds = 0.18f;

constexpr float kNextLevelFadeSeconds = 0.6f;

// Set once the player has been told about one-way lines, so the tip comes only with
// the first level that has them.
const char* const kOneWayTipKey = "DRAL_ONEWAY_TIP_SHOWN";

const char* const kHintImage = "a/game_page/gp_btn_hint.png";
const char* const kHintPressedImage = "a/game_page/gp_btn_hint_p.png";
void fadeInAfter(engine::Node* node, float delay)
{
    node->setOpacity(0);
    node->startAction(engine::Sequence::create({engine::Delay::create(delay), engine::FadeIn::create(kFadeSeconds)}));
}

}  // namespace

engine::Scene* DralGamePage::scene(int categoryId, int index)
{
    engine::Scene* scene = engine::Scene::create();
    DralGamePage* page = create(categoryId, index);
    if (page) {
        scene->addChild(page);
    }
    return scene;
}

DralGamePage* DralGamePage::create(int categoryId, int index)
{
    DralGamePage* page = new DralGamePage(categoryId, index);
    return engine::adoptOrDelete(page, page->init());
}

engine::Scene* DralGamePage::scene(DralPlayedLevel* played)
{
    engine::Scene* scene = engine::Scene::create();
    if (DralGamePage* page = create(played))
        scene->addChild(page);
    return scene;
}

DralGamePage* DralGamePage::create(DralPlayedLevel* played)
{
    DralGamePage* page = new DralGamePage(played);
    return engine::adoptOrDelete(page, page->init());
}

DralGamePage::DralGamePage(DralPlayedLevel* played)
    : m_played(played),
      m_feedback(m_dotViews, m_lineViews, [this](const DralLineView* line) { return isLineAdded(line); })
{
    if (m_played) {
        m_played->retain();
        m_hasLevelId = m_played->level() != nullptr;
        m_levelId = m_hasLevelId ? m_played->level()->level_id : 0;
    }
}

DralGamePage::DralGamePage(int categoryId, int index)
    : m_categoryId(categoryId),
      m_levelIndex(index),
      m_feedback(m_dotViews, m_lineViews, [this](const DralLineView* line) { return isLineAdded(line); })
{
    DralLevel* level = LevelManager::sharedManager()->getLevelWithIndex(categoryId, index);
    if (level) {
        m_hasLevelId = true;
        m_levelId = level->level_id;
    }
}

DralGamePage::~DralGamePage()
{
    if (m_played) {
        m_played->release();
    }
}

bool DralGamePage::init()
{
    if (!engine::Layer::init()) {
        return false;
    }
    setTakesTouches(true);
    m_visibleSize = engine::Theatre::shared()->getSurfaceSize();
    m_areaSize = engine::Size(m_visibleSize.width, m_visibleSize.width);

    const float bh = addButtons();
    const float y1 = m_visibleSize.height - bh;
    addTitle(y1);
    const float th = m_titleLabel ? m_titleLabel->getSize().height : 0;
    addArea(y1 - th / 2);

    engine::log("game page _ get level id:%d", m_levelId);
    if (m_played)
        m_level = m_played->level();
    else
        m_level = m_hasLevelId ? LevelManager::sharedManager()->getLevelWithID(m_levelId) : nullptr;
    if (!m_level) {
        engine::log("DRAL GAME PAGE GET LEVEL DATA FAILED!!!");
        return true;
    }
    buildFigure();
    addLevelLabel();
    return true;
}

// Back on the left, undo and restart on the right, all centred on one row at the
// top; returns the back button's height, which sets the row.
float DralGamePage::addButtons()
{
    using engine::RefCounted;
    const float k = dralWidthScale();
    engine::ImageItem* back = pageImageButton(
        "game page", "a/level_page/level_btn_back.png", "a/level_page/level_btn_back_p.png",
        [this](RefCounted* s) { back_toggled(s); }, k);
    engine::ImageItem* hint = pageImageButton(
        "game page", kHintImage, kHintPressedImage, [this](RefCounted* s) { hint_toggled(s); }, k);
    engine::ImageItem* undo = pageImageButton(
        "game page", "a/game_page/gp_btn_undo.png", "a/game_page/gp_btn_undo_p.png",
        [this](RefCounted* s) { cancel_toggled(s); }, k);
    engine::ImageItem* restart = pageImageButton(
        "game page", "a/game_page/gp_btn_restart.png", "a/game_page/gp_btn_restart_p.png",
        [this](RefCounted* s) { restart_toggled(s); }, k);
    const engine::Size b = pageScaledSize(back, k);
    const engine::Size h = pageScaledSize(hint, k);
    const engine::Size u = pageScaledSize(undo, k);
    const engine::Size r = pageScaledSize(restart, k);
    const float w = m_visibleSize.width;
    const float y0 = m_visibleSize.height - b.height / 2;
    placeInMenu(this, back, b.width / 2, y0);
    placeInMenu(this, hint, w - h.width - u.width - r.width, y0);
    placeInMenu(this, undo, w - u.width - r.width, y0);
    placeInMenu(this, restart, w - r.width, y0);
    m_undoButton = undo;
    m_hintButton = hint;
    m_feedback.setUndoButton(undo);
    return b.height;
}

void DralGamePage::addTitle(float y1)
{
    m_titleLabel =
        engine::TextLabel::create(dralText(DralTextId::GameTitle), kDralFont, dralWidthScale() * kTitleFontSize);
    if (!m_titleLabel) {
        engine::log("game page: title label could not be made");
        return;
    }
    m_titleLabel->setColor(kLabelColor);
    m_titleLabel->setPosition(m_visibleSize.width / 2, y1);
    addChild(m_titleLabel);
}

// The square drawing area under the title: its picture's bottom at the layer's
// origin and its top a gap g below the title. Lines, rubber band and dots share
// the layer's coordinates, drawn in that order so dots cover lines.
void DralGamePage::addArea(float y2)
{
    const float w = m_visibleSize.width;
    engine::Sprite* picture = engine::Sprite::create(kAreaImage);
    float ah = w;  // without the picture the area is taken as square
    if (picture) {
        picture->setScale(AREA_SCALE());
        ah = picture->getSize().height * AREA_SCALE();
        picture->setPosition(w / 2, ah / 2);
    } else {
        engine::log("game page: missing image %s, area drawn without it", kAreaImage);
    }
    const float g = std::trunc((y2 - ah) / 8);

    m_areaLayer = engine::ColorLayer::create(engine::Rgba(100, 100, 0, 0), m_areaSize.width, m_areaSize.height);
    m_areaLayer->setPosition(0, y2 - ah - g);
    // The area's colour is fully transparent; that must not hide the figure.
    m_areaLayer->setOpacityCascades(false);
    addChild(m_areaLayer);
    if (picture) {
        m_areaLayer->addChild(picture);
    }

    m_lineLayer = engine::Layer::create();
    m_lineLayer->setPosition(0, 0);
    m_areaLayer->addChild(m_lineLayer);

    m_curLineView = DralCurLineView::create();
    if (m_curLineView) {
        m_curLineView->setVisible(false);
        m_areaLayer->addChild(m_curLineView);
    }

    m_dotLayer = engine::Layer::create();
    m_dotLayer->setPosition(0, 0);
    m_areaLayer->addChild(m_dotLayer);
}

void DralGamePage::buildFigure()
{
    for (auto& entry : m_level->dotmap) {
        addDotView(entry.second);
    }
    for (auto& entry : m_level->linemap) {
        addLineView(entry.second);
    }
    startRules();
    if (m_level->figureRefused) {
        engine::log("game page: level %d: its stored figure could not be read; the level cannot be passed", m_levelId);
    }
    const size_t undrawn = m_level->linemap.size() - m_lineViews.size();
    if (undrawn > 0) {
        engine::log("game page: level %d: %d of %d lines cannot be shown; the level cannot be passed", m_levelId,
                    int(undrawn), int(m_level->linemap.size()));
    }
}

// Lines left out would make the figure complete too early (with no line shown at all,
// at the first lifted finger): such a level shows what it can and is never passed;
// so is one whose stored figure was refused at load (its maps are empty, not the level).
bool DralGamePage::isFigureWhole() const
{
    return !m_level || (!m_level->figureRefused && m_lineViews.size() == m_level->linemap.size());
}

void DralGamePage::tellAboutOneWayLines()
{
    if (!m_rules.figure().hasOneWayLines()) {
        return;
    }
    engine::SettingsStore* store = engine::SettingsStore::shared();
    if (!store->getTextSetting(kOneWayTipKey).empty()) {
        return;
    }
    QZTipLabel::showText(dralText(DralTextId::OneWayTip), nullptr);
    store->setTextSetting(kOneWayTipKey, "shown");
    store->flush();
}

void DralGamePage::sayFigureNotWhole()
{
    QZTipLabel::showText(dralText(DralTextId::FigureNotWhole), nullptr);
}

// The rules see the figure where the views stand and a dot as large as its view,
// so a finger takes exactly the dot it covers on the screen; lines left out of the
// page are left out of the rules too.
void DralGamePage::startRules()
{
    LevelFigure figure;
    figure.levelId = m_levelId;
    float boxWidth = 0, boxHeight = 0;
    for (const auto& [id, view] : m_dotViews) {
        const engine::Vec2 p = view->getPosition();
        figure.dots.push_back({id, p.x, p.y});
        boxWidth = view->getDotSize().width;
        boxHeight = view->getDotSize().height;
    }
    for (const auto& [id, view] : m_lineViews) {
        const std::vector<int> ends = view->getDotIDList();
        figure.lines.push_back(
            {id, ends[0], ends[1], view->getLine() && view->getLine()->dir, view->getLine() && view->getLine()->dash});
    }
    m_rules = StrokeRules(std::move(figure), boxWidth, boxHeight);
}

void DralGamePage::addDotView(DralDot* dot)
{
    DralDotView* view = DralDotView::create(dot, nullptr);
    if (!view) {
        return;  // logged by the view; its lines are skipped with it
    }
    m_dotViews[dot->id] = view;
    const float w = m_visibleSize.width;
    fadeInAfter(view, (w - dot->position.y + dot->position.x) / w * kFadeSpread);
    m_dotLayer->addChild(view);
}

// A line naming a dot the page does not show cannot be traced; it is left out and
// so does not count towards completion.
void DralGamePage::addLineView(DralLine* line)
{
    DralLineView* view = DralLineView::createOnPage(m_dotViews, line, nullptr, "game page");
    if (!view) {
        return;  // logged by the view
    }
    m_lineViews[line->id] = view;
    const float w = m_visibleSize.width;
    const engine::Vec2 p = view->getPosition();
    fadeInAfter(view, (w - p.y + p.x) / w * kFadeSpread + kLineLag);
    m_lineLayer->addChild(view);
}

void DralGamePage::addLevelLabel()
{
    const std::string text =
        m_played ? m_played->label() : dralTextFormat(DralTextId::LevelNumber, dralIsChinese(), m_levelIndex + 1);
    m_levelLabel = engine::TextLabel::create(text, kDralFont, dralWidthScale() * kLevelFontSize);
    if (!m_levelLabel) {
        engine::log("game page: level label could not be made");
        return;
    }
    m_levelLabel->setColor(kLabelColor);
    m_levelLabel->setPosition(m_visibleSize.width / 2, m_levelLabel->getSize().height);
    addChild(m_levelLabel);
}

void DralGamePage::onEnterStage()
{
    engine::Layer::onEnterStage();
}

void DralGamePage::onEnterStageDone()
{
    engine::Layer::onEnterStageDone();
    if (!isFigureWhole())
        sayFigureNotWhole();
    else
        tellAboutOneWayLines();
}

void DralGamePage::onExitStage()
{
    engine::Layer::onExitStage();
}

void DralGamePage::onExitStageStart()
{
    engine::Layer::onExitStageStart();
}

void DralGamePage::registerTouchHandler()
{
    engine::Theatre::shared()->getTouchRouter()->addMultiTouchHandler(this, 0);
}

void DralGamePage::onTouchesDown(const std::vector<engine::Touch*>& touches)
{
    followTouch(touches);
}

void DralGamePage::onTouchesMove(const std::vector<engine::Touch*>& touches)
{
    followTouch(touches);
}

void DralGamePage::followTouch(const std::vector<engine::Touch*>& touches)
{
    if (touches.empty() || !m_areaLayer) {
        return;
    }
    const engine::Vec2 p = m_areaLayer->touchToLocal(touches.front());
    showStep(m_rules.touch(p.x, p.y));
    if (!m_touchedDots.empty() && m_curLineView) {
        m_curLineView->setVisible(true);
        m_curLineView->updateView(m_touchedDots.back()->getPosition(), p);
    }
}

void DralGamePage::showStep(StrokeRules::Step step)
{
    if (step == StrokeRules::Step::None) {
        return;
    }
    if (step == StrokeRules::Step::WrongWay) {
        m_feedback.refuseStep();
        return;
    }
    DralDotView* dot = m_dotViews.at(m_rules.touchedDots().back());
    DralLineView* line = nullptr;
    if (step == StrokeRules::Step::Extended) {
        line = m_lineViews.at(m_rules.addedLines().back());
        m_addedLines.push_back(line);
    }
    m_feedback.showStep(dot, line, m_touchedDots.empty() ? nullptr : m_touchedDots.back());
    m_touchedDots.push_back(dot);
    checkDeadEnd();
}

// Said once, at the step after which no finish is left: the stroke's end shakes, the
// undo button pulses and a tip says how far back a finish starts again.
void DralGamePage::checkDeadEnd()
{
    const bool dead = !StrokeHint::canFinish(m_rules.figure(), m_rules.touchedDots(), m_rules.addedLines());
    if (!dead || m_deadEndSaid) {
        m_deadEndSaid = dead;
        return;
    }
    m_deadEndSaid = true;
    const int back = StrokeHint::stepsBack(m_rules.figure(), m_rules.touchedDots(), m_rules.addedLines());
    if (back <= 0) {
        return;  // no stroke on this figure can be finished: nothing to offer
    }
    m_feedback.showDeadEnd(m_touchedDots.empty() ? nullptr : m_touchedDots.back(), back);
}

void DralGamePage::hint_toggled(engine::RefCounted* /*sender*/)
{
    engine::log("hint _ toggled ");
    DralMusic::sharedMusic()->playPressButtonMusic();
    if (!m_level || m_passPageShown) {
        return;
    }
    const StrokeHint hint = StrokeHint::forStroke(m_rules.figure(), m_rules.touchedDots(), m_rules.addedLines());
    if (!m_feedback.showHint(hint)) {
        return;
    }
    m_hintUsed = true;
}

void DralGamePage::onTouchesUp(const std::vector<engine::Touch*>& /*touches*/)
{
    // The rubber band follows the finger only while it is down.
    hideCurLine();
    // Without a level there is nothing to complete.
    if (!m_level || m_passPageShown || !isGameFinished()) {
        return;
    }
    if (!isFigureWhole()) {
        sayFigureNotWhole();
        return;
    }
    levelPassed();
}

void DralGamePage::levelPassed()
{
    std::vector<int> answer;
    answer.reserve(m_touchedDots.size());
    for (DralDotView* dot : m_touchedDots) {
        answer.push_back(dot->getDotID());
    }
    hideCurLine();
    LevelManager* manager = LevelManager::sharedManager();
    m_passPageShown = true;
    auto pass = std::make_shared<PendingPass>();
    pass->hasNext = !m_played && manager->hasNextLevel(m_categoryId, m_levelIndex);
    // A host that copies the data folder out afterwards keeps this note first, where a
    // close cannot lose it, and the player sees the pass only once it is there: at once
    // on the desktop, whose writes are the files themselves; in the browser when its
    // durable write answers, a few milliseconds on. The page is kept until then.
    retain();
    const auto kept = [this, pass](bool) {
        pass->noteKept = true;
        showPassWhenReady(*pass);
        release();
    };
    if (m_played) {
        m_played->keepNote(answer, !m_hintUsed, kept);
        pass->saved = m_played->recordPass(answer, !m_hintUsed);
        pass->line = m_played->passLine();
    } else {
        PassNote::keep(m_categoryId, m_level->level_id, answer, kept);
        // The stroke and the pass are stored together; see LevelManager::recordPass.
        pass->saved = manager->recordPass(m_categoryId, m_levelIndex, answer, !m_hintUsed);
    }
    pass->recorded = true;
    showPassWhenReady(*pass);
}

// A page left while the note was being kept (its scene popped) shows nothing.
void DralGamePage::showPassWhenReady(const PendingPass& pass)
{
    if (!pass.noteKept || !pass.recorded || !isOnStage()) {
        return;
    }
    m_feedback.showPass();
    DralPassPage::showWithDelegate(this, pass.hasNext, pass.line);
    if (!pass.saved) {
        QZTipLabel::showText(dralText(DralTextId::PassNotSaved), nullptr);
    }
}

void DralGamePage::onTouchesCancel(const std::vector<engine::Touch*>& /*touches*/) {}

DralDotView* DralGamePage::touchedDot(const engine::Vec2& p) const
{
    const int id = m_rules.dotAt(p.x, p.y);
    return id < 0 ? nullptr : m_dotViews.at(id);
}

bool DralGamePage::isTouchedDotExisted(const DralDotView* dot) const
{
    for (DralDotView* d : m_touchedDots) {
        if (d == dot) {
            return true;
        }
    }
    return false;
}

bool DralGamePage::isSameWithLastDot(const DralDotView* dot) const
{
    return dot && m_rules.isLastDot(dot->getDotID());
}

DralLineView* DralGamePage::touchedLine(const DralDotView* a, const DralDotView* b) const
{
    const int id = m_rules.lineBetween(a->getDotID(), b->getDotID());
    return id < 0 ? nullptr : m_lineViews.at(id);
}

bool DralGamePage::isLineAdded(const DralLineView* line) const
{
    return line && line->getLine() && m_rules.isLineAdded(line->getLine()->id);
}

bool DralGamePage::isGameFinished() const
{
    return m_rules.isFinished();
}

void DralGamePage::hideCurLine()
{
    if (m_curLineView) {
        m_curLineView->setVisible(false);
    }
}

void DralGamePage::resetGameView()
{
    hideCurLine();
    for (DralLineView* line : m_addedLines) {
        line->setLineState(kDralLineStateNormal);
    }
    for (DralDotView* dot : m_touchedDots) {
        dot->setDotState(kDralDotStateNormal);
        dot->stopRipple();
    }
    m_addedLines.clear();
    m_touchedDots.clear();
    m_rules.reset();
    m_deadEndSaid = false;
}

void DralGamePage::back_toggled(engine::RefCounted* /*sender*/)
{
    engine::log(" == back toggled == ");
    DralMusic::sharedMusic()->playPressButtonMusic();
    engine::Theatre::shared()->popScene();
}

void DralGamePage::cancel_toggled(engine::RefCounted* /*sender*/)
{
    engine::log("cancel _ toggled ");
    DralMusic::sharedMusic()->playPressButtonMusic();
    if (m_touchedDots.empty()) {
        return;
    }
    DralDotView* last = m_touchedDots.back();
    last->stopRipple();
    last->setDotState(kDralDotStateNormal);
    m_touchedDots.pop_back();
    m_rules.undo();
    hideCurLine();
    if (!m_addedLines.empty()) {
        m_addedLines.back()->setLineState(kDralLineStateNormal);
        m_addedLines.pop_back();
    }
    // The dot the stroke now ends at carries the star again.
    if (!m_touchedDots.empty()) {
        m_touchedDots.back()->startRipple();
    }
    m_deadEndSaid = !StrokeHint::canFinish(m_rules.figure(), m_rules.touchedDots(), m_rules.addedLines());
}

void DralGamePage::restart_toggled(engine::RefCounted* /*sender*/)
{
    DralMusic::sharedMusic()->playPressButtonMusic();
    resetGameView();
}

void DralGamePage::mainPageButtonToggled()
{
    engine::log(" main page button toggeld");
    DralMusic::sharedMusic()->playPressButtonMusic();
    engine::Theatre::shared()->popScene();
}

void DralGamePage::replayButtonToggled()
{
    engine::log(" replay button toggeld");
    DralMusic::sharedMusic()->playPressButtonMusic();
    resetGameView();
    m_passPageShown = false;
}

void DralGamePage::nextLevelButtonToggled()
{
    engine::log(" next level button toggeld");
    DralMusic::sharedMusic()->playPressButtonMusic();
    if (m_played) {
        return;  // a level of no category has no next level
    }
    engine::Scene* next = scene(m_categoryId, m_levelIndex + 1);
    engine::Theatre::shared()->replaceScene(
        engine::FadeTransition::create(kNextLevelFadeSeconds, next, engine::Rgb(0, 0, 0)));
}
