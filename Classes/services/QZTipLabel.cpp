#include "services/QZTipLabel.h"

#include <algorithm>

#include "engine/Actions.h"
#include "engine/Theatre.h"
#include "engine/Layer.h"
#include "engine/Scene.h"
#include "engine/platform/Log.h"

namespace {

const char* const kTipFont = "Helvetica";
constexpr float kTipFontSize = 36;
const engine::Rgb kTipColor(255, 255, 0);
const engine::Rgba kBackingColor(30, 10, 26, 200);
constexpr float kBackingPadX = 24;
constexpr float kBackingPadY = 10;
// A tip wider than the window, backing included, first shrinks down to this size and
// then wraps; this much of the window stays clear on either side.
constexpr float kSmallestFontSize = 16;
constexpr float kWindowMargin = 8;

constexpr float kFadeSeconds = 0.6f;
constexpr float kStaySeconds = 1.5f;

}  // namespace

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
    tip->setText(text);
    engine::Theatre* theatre = engine::Theatre::shared();
    const engine::Size win = theatre->getSurfaceSize();
    tip->fitWidth(win.width - 2 * (kBackingPadX + kWindowMargin));
    tip->addBacking();
    if (layer) {
        layer->addChild(tip);
    } else {
        engine::Scene* scene = theatre->getCurrentScene();
        if (!scene) {
            engine::log("tip label: no running scene for \"%s\"", text.c_str());
            return nullptr;
        }
        tip->setPosition(win.width / 2, win.height / 2);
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

// The size is the same on every screen while the text fits: a narrow window (a phone
// of 320 or 390 pixels) would cut a long tip off at both edges. Such a tip shrinks to
// the room (text does not shrink exactly with its size, whole pixels and hinting: a
// few tries), and one still too wide at the smallest size wraps within it.
void QZTipLabel::fitWidth(float room)
{
    if (room <= 0)
        return;
    for (int tries = 0; tries < 4 && getSize().width > room; ++tries) {
        const float size = std::max(kSmallestFontSize, getFontSize() * room / getSize().width * 0.97f);
        if (size >= getFontSize())
            break;
        setFontSize(size);
    }
    if (getSize().width > room)
        setDimensions(engine::Size(room, 0));
}

// A rounded-off dark band behind the text, a little larger than it, fading with it.
void QZTipLabel::addBacking()
{
    const engine::Size text = getSize();
    auto* backing =
        engine::ColorLayer::create(kBackingColor, text.width + 2 * kBackingPadX, text.height + 2 * kBackingPadY);
    if (!backing)
        return;
    backing->setPosition(-kBackingPadX, -kBackingPadY);
    addChild(backing, -1);
    setOpacityCascades(true);
}

void QZTipLabel::fadeOutFinished()
{
    removeFromParent();
}
