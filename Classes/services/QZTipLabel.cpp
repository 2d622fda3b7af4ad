#include "services/QZTipLabel.h"

#include <algorithm>

#include "engine/Actions.h"
#include "engine/Theatre.h"
#include "engine/Layer.h"
#include "engine/Scene.h"
#include "engine/platform/Log.h"
#include "layout/DralStyle.h"
#include "rules/DralGeometry.h"

namespace {

const char* const kTipFont = "Helvetica";
// Sizes at the design width of 640; a screen of another width scales them all by its
// width scale.
constexpr float kTipFontSize = 36;
const engine::Rgb kTipColor = kDralTipYellow;
const engine::Rgba kBackingColor(30, 10, 26, 200);
constexpr float kBackingPadX = 24;
constexpr float kBackingPadY = 10;
// A tip wider than the window, backing included, first shrinks down to this size and
// then wraps; this much of the window stays clear on either side.
constexpr float kSmallestFontSize = 16;
constexpr float kWindowMargin = 8;
// Text smaller than this reads on no screen: a very narrow one does not shrink its
// tips' smallest size below it.
constexpr float kLeastReadableSize = 12;

constexpr float kFadeSeconds = 0.6f;
constexpr float kStaySeconds = 1.5f;

}  // namespace

const char* const QZTipLabel::kSpotName = "tip spot";

QZTipLabel* QZTipLabel::create()
{
    auto* label = new QZTipLabel();
    bool made = label->init("", kTipFont, kTipFontSize);
    if (made)
        label->setColor(kTipColor);
    return engine::adoptOrDelete(label, made);
}

QZTipLabel* QZTipLabel::showText(const std::string& text, engine::Node* layer)
{
    QZTipLabel* tip = create();
    if (!tip) {
        engine::log("tip label: could not create a label for \"%s\"", text.c_str());
        return nullptr;
    }
    engine::Theatre* theatre = engine::Theatre::shared();
    const engine::Size win = theatre->getSurfaceSize();
    const float k = win.width / kDralDesignWidth;
    tip->setFontSize(kTipFontSize * k);
    tip->setText(text);
    tip->fitWidth(win.width - 2 * (kBackingPadX + kWindowMargin) * k,
                  std::max(kSmallestFontSize * k, std::min(kLeastReadableSize, kTipFontSize * k)));
    tip->addBacking(k);
    if (layer) {
        layer->addChild(tip);
    } else {
        engine::Scene* scene = theatre->getCurrentScene();
        if (!scene) {
            engine::log("tip label: no running scene for \"%s\"", text.c_str());
            return nullptr;
        }
        const engine::Node* spot = findSpot(scene);
        tip->setPosition(spot ? spot->toWorld(engine::Vec2()) : engine::Vec2(win.width / 2, win.height / 2));
        scene->addChild(tip);
    }
    // The fade-in starts from nothing even though a new label is opaque.
    tip->setOpacity(0);
    tip->startAction(engine::Sequence::create({
        engine::FadeIn::create(kFadeSeconds),
        engine::Delay::create(kStaySeconds),
        engine::FadeOut::create(kFadeSeconds),
        engine::Invoke::create([tip]() { tip->fadeOutFinished(); }),
    }));
    return tip;
}

// A long tip could run past both edges of a window: such a tip shrinks to the room (text
// does not shrink exactly with its size, whole pixels and hinting: a few tries), and
// one still too wide at the smallest size wraps within it.
void QZTipLabel::fitWidth(float room, float smallest)
{
    if (room <= 0)
        return;
    for (int tries = 0; tries < 4 && getSize().width > room; ++tries) {
        const float size = std::max(smallest, getFontSize() * room / getSize().width * 0.97f);
        if (size >= getFontSize())
            break;
        setFontSize(size);
    }
    if (getSize().width > room)
        setDimensions(engine::Size(room, 0));
}

// A rounded-off dark band behind the text, a little larger than it, fading with it.
void QZTipLabel::addBacking(float scale)
{
    const engine::Size text = getSize();
    const float padX = kBackingPadX * scale, padY = kBackingPadY * scale;
    auto* backing = engine::ColorLayer::create(kBackingColor, text.width + 2 * padX, text.height + 2 * padY);
    if (!backing)
        return;
    backing->setPosition(-padX, -padY);
    addChild(backing, -1);
    setOpacityCascades(true);
}

void QZTipLabel::fadeOutFinished()
{
    // Keep this last: the label may be destroyed once its parent lets go.
    removeFromParent();
}

engine::Node* QZTipLabel::markSpot(engine::Node* page, const engine::Vec2& at)
{
    if (!page)
        return nullptr;
    for (engine::Node* child : page->getChildren()) {
        if (child->getName() == kSpotName) {
            child->setPosition(at);
            return child;
        }
    }
    engine::Node* spot = engine::Node::create();
    if (!spot)
        return nullptr;
    spot->setName(kSpotName);
    spot->setPosition(at);
    page->addChild(spot);
    return spot;
}

// The last mark drawn among the shown nodes under `node`: the page on top wins.
engine::Node* QZTipLabel::findSpot(engine::Node* node)
{
    engine::Node* found = nullptr;
    for (engine::Node* child : node->getChildren()) {
        if (!child->isVisible())
            continue;
        if (child->getName() == kSpotName)
            found = child;
        else if (engine::Node* inner = findSpot(child))
            found = inner;
    }
    return found;
}
