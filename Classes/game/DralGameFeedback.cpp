#include "game/DralGameFeedback.h"

#include <utility>
#include <vector>

#include "engine/Actions.h"
#include "engine/MenuItem.h"
#include "engine/Sprite.h"
#include "engine/platform/Vibration.h"
#include "game/DralDotView.h"
#include "game/DralLineView.h"
#include "layout/DralLayout.h"
#include "services/DralLanguage.h"
#include "services/DralMusic.h"
#include "services/QZTipLabel.h"
#include "layout/DralTexts.h"

namespace {

// A tick of the device at each step of the stroke and a longer one at the pass, where it
// can (a phone's browser); they follow the sound switch. A refused step buzzes twice,
// short, with a gap between that a hand tells from one longer buzz.
constexpr int kStepBuzzMs = 12;
constexpr int kPassBuzzMs = 70;
constexpr int kRefuseBuzzMs = 30;
constexpr float kRefuseBuzzGap = 0.1f;  // from the start of the first buzz to the second

void buzz(int milliseconds)
{
    if (DralMusic::sharedMusic()->m_isMusicOn)
        engine::Vibration::pulse(milliseconds);
}

// A hint shows for about two seconds: four pulses of half a second.
constexpr float kPulseHalf = 0.25f;
constexpr unsigned kPulses = 4;
constexpr float kButtonPulseGrowth = 1.2f;  // the title bar's buttons stay on the screen
constexpr int kHintActionTag = 2020;
constexpr int kShakeActionTag = 2021;
// The stroke's end shakes sideways when the stroke can no longer be finished, and when
// a step from it is refused.
constexpr float kShakeStep = 0.05f;
constexpr float kShakeDistance = 8;
// A refused line blinks three times, about half a second in all, and its arrows swell
// twice meanwhile, so the way it does go is what the eye lands on.
constexpr int kRefuseFlashTag = 2022;
constexpr int kRefusePulseTag = 2023;
constexpr int kRefuseBuzzTag = 2024;
constexpr unsigned kRefuseFlashes = 3;
constexpr float kRefuseFlashHalf = 0.08f;
constexpr unsigned kArrowPulses = 2;
constexpr float kArrowPulseHalf = 0.1f;
constexpr float kArrowPulseGrowth = 1.6f;

// The tip's words for taking back `steps` steps, in the interface's language.
std::string undoText(int steps)
{
    return dralTextFormat(steps == 1 ? DralTextId::UndoOneStep : DralTextId::UndoSteps, dralIsChinese(), steps);
}

std::string deadEndText(int steps)
{
    return dralText(DralTextId::DeadEnd) + undoText(steps);
}

// A hint on a stroke that can no longer be finished, though it is not stuck yet.
std::string cannotFinishText(int steps)
{
    return dralText(DralTextId::CannotFinish) + undoText(steps);
}

}  // namespace

DralGameFeedback::DralGameFeedback(const std::map<int, DralDotView*>& dotViews,
                                   const std::map<int, DralLineView*>& lineViews,
                                   std::function<bool(const DralLineView*)> isTraced)
    : m_dotViews(dotViews), m_lineViews(lineViews), m_isTraced(std::move(isTraced))
{}

DralGameFeedback::~DralGameFeedback()
{
    if (m_hintTip) {
        m_hintTip->release();
    }
}

// Seen and felt whether the sound is on or off; the buzz follows the switch like every
// buzz of the game, the knock plays only with sound.
void DralGameFeedback::refuseStep(DralLineView* line, DralDotView* end)
{
    DralMusic::sharedMusic()->playRefusedMusic();
    flashRefused(line);
    pulseArrows(line);
    shake(end);
    buzzTwice(line ? static_cast<engine::Node*>(line) : end);
}

void DralGameFeedback::showStep(DralDotView* dot, DralLineView* line, DralDotView* previousEnd, int linesTraced)
{
    DralMusic::sharedMusic()->playDotTouchedMusic(linesTraced);
    buzz(kStepBuzzMs);
    dot->setDotState(kDralDotStateTouched);
    if (line) {
        line->setLineState(kDralLineStateTouched);
        if (previousEnd) {
            previousEnd->stopRipple();
        }
    }
    dot->startRipple();
}

void DralGameFeedback::showDeadEnd(DralDotView* end, int stepsBack)
{
    shake(end);
    pulseUndo();
    showHintTip(deadEndText(stepsBack));
}

bool DralGameFeedback::showHint(const StrokeHint& hint)
{
    switch (hint.kind) {
        case StrokeHint::Kind::None:
            return false;
        case StrokeHint::Kind::Start:
            pulse(m_dotViews.at(hint.dot));
            break;
        case StrokeHint::Kind::NextLine:
            pulseLine(hint.line);
            pulse(m_dotViews.at(hint.dot));
            break;
        case StrokeHint::Kind::Undo:
            pulseUndo();
            showHintTip(cannotFinishText(hint.undoSteps));
            break;
    }
    return true;
}

void DralGameFeedback::showPass()
{
    DralMusic::sharedMusic()->playPassMusic();
    buzz(kPassBuzzMs);
}

// Between blinks and at the end the bar shows its state's image again. A line still
// blinking from the last refusal goes on.
void DralGameFeedback::flashRefused(DralLineView* line)
{
    if (!line || line->findAction(kRefuseFlashTag)) {
        return;
    }
    std::vector<engine::TimedAction*> blinks;
    for (unsigned i = 0; i < kRefuseFlashes; ++i) {
        blinks.push_back(engine::Invoke::create([line] { line->setRefusedLook(true); }));
        blinks.push_back(engine::Delay::create(kRefuseFlashHalf));
        blinks.push_back(engine::Invoke::create([line] { line->setRefusedLook(false); }));
        blinks.push_back(engine::Delay::create(kRefuseFlashHalf));
    }
    engine::Action* flash = engine::Sequence::create(blinks);
    flash->setTag(kRefuseFlashTag);
    line->startAction(flash);
}

void DralGameFeedback::pulseArrows(DralLineView* line)
{
    if (!line) {
        return;
    }
    for (engine::Sprite* arrow : line->getArrows()) {
        if (arrow->findAction(kRefusePulseTag)) {
            continue;  // swelling already; its own scale is where it started
        }
        const float scale = arrow->getScale();
        std::vector<engine::TimedAction*> beats;
        for (unsigned i = 0; i < kArrowPulses; ++i) {
            beats.push_back(engine::ScaleTo::create(kArrowPulseHalf, scale * kArrowPulseGrowth));
            beats.push_back(engine::ScaleTo::create(kArrowPulseHalf, scale));
        }
        engine::Action* pulses = engine::Sequence::create(beats);
        pulses->setTag(kRefusePulseTag);
        arrow->startAction(pulses);
    }
}

// The second buzz waits on a node of the figure, so it is dropped with the page. A
// refusal while the last one's second buzz is still to come is felt in that one.
void DralGameFeedback::buzzTwice(engine::Node* timer)
{
    if (timer && timer->findAction(kRefuseBuzzTag)) {
        return;
    }
    buzz(kRefuseBuzzMs);
    if (!timer) {
        return;
    }
    engine::Action* second = engine::Sequence::create({
        engine::Delay::create(kRefuseBuzzGap),
        engine::Invoke::create([] { buzz(kRefuseBuzzMs); }),
    });
    second->setTag(kRefuseBuzzTag);
    timer->startAction(second);
}

void DralGameFeedback::shake(DralDotView* end)
{
    if (!end) {
        return;
    }
    if (end->findAction(kShakeActionTag)) {
        return;  // shaking already; it ends where it began
    }
    const engine::Vec2 home = end->getPosition();
    const float d = kShakeDistance * dralWidthScale();
    engine::Action* shake = engine::Sequence::create({
        engine::MoveTo::create(kShakeStep, home + engine::Vec2(d, 0)),
        engine::MoveTo::create(kShakeStep, home - engine::Vec2(d, 0)),
        engine::MoveTo::create(kShakeStep, home + engine::Vec2(d, 0)),
        engine::MoveTo::create(kShakeStep, home - engine::Vec2(d, 0)),
        engine::MoveTo::create(kShakeStep, home),
    });
    shake->setTag(kShakeActionTag);
    end->startAction(shake);
}

// One hint tip at a time: a new one takes the place of the last.
void DralGameFeedback::showHintTip(const std::string& text)
{
    if (m_hintTip) {
        m_hintTip->removeFromParent();
        m_hintTip->release();
        m_hintTip = nullptr;
    }
    m_hintTip = QZTipLabel::showText(text, nullptr);
    if (m_hintTip) {
        m_hintTip->retain();
    }
}

// A node grows and shrinks back a few times, then stands at its own scale again. A
// node already pulsing goes on as it is.
void DralGameFeedback::pulse(engine::Node* node, float growth)
{
    if (!node || node->findAction(kHintActionTag)) {
        return;
    }
    const float scale = node->getScale();
    std::vector<engine::TimedAction*> beats;
    for (unsigned i = 0; i < kPulses; ++i) {
        beats.push_back(engine::ScaleTo::create(kPulseHalf, scale * growth));
        beats.push_back(engine::ScaleTo::create(kPulseHalf, scale));
    }
    engine::Action* pulses = engine::Sequence::create(beats);
    pulses->setTag(kHintActionTag);
    node->startAction(pulses);
}

void DralGameFeedback::pulseUndo()
{
    pulse(m_undoButton, kButtonPulseGrowth);
}

// The line blinks rose while its far dot pulses; a line the finger traces meanwhile
// stays lit.
void DralGameFeedback::pulseLine(int lineId)
{
    auto it = m_lineViews.find(lineId);
    if (it == m_lineViews.end()) {
        return;
    }
    DralLineView* line = it->second;
    if (line->findAction(kHintActionTag)) {
        return;
    }
    std::vector<engine::TimedAction*> blinks;
    for (unsigned i = 0; i < kPulses; ++i) {
        blinks.push_back(engine::Invoke::create([line] { line->setLineState(kDralLineStateTouched); }));
        blinks.push_back(engine::Delay::create(kPulseHalf));
        blinks.push_back(engine::Invoke::create([this, line] {
            if (!m_isTraced(line))
                line->setLineState(kDralLineStateNormal);
        }));
        blinks.push_back(engine::Delay::create(kPulseHalf));
    }
    engine::Action* blink = engine::Sequence::create(blinks);
    blink->setTag(kHintActionTag);
    line->startAction(blink);
}
