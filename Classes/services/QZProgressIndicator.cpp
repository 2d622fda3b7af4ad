/*
 * Shows a turning picture with a caption below it, both children of the layer. init builds them
 * and starts the turning itself, so a new indicator is already running. Either child may be
 * missing, and the methods therefore test each pointer before using it.
 */
#include "services/QZProgressIndicator.h"

#include "engine/Actions.h"
#include "engine/TextLabel.h"
#include "engine/Sprite.h"
#include "engine/platform/Log.h"

namespace {

const char* const kSpinnerImage = "progress_indicator/progress_indicator.png";
// Chinese for "loading"; shown until setText replaces it.
const char* const kCaptionText = "加载中";
const char* const kCaptionFont = "Arial";
constexpr float kCaptionFontSize = 24;
const engine::Rgb kCaptionColor(131, 131, 131);
constexpr float kTurnSeconds = 1.36f;

}  // namespace

QZProgressIndicator* QZProgressIndicator::create()
{
    QZProgressIndicator* indicator = new QZProgressIndicator();
    return engine::adoptOrDelete(indicator, indicator->init());
}

bool QZProgressIndicator::init()
{
    if (!engine::Layer::init()) {
        return false;
    }
    // Stays at its default when the picture is missing, and the caption's place is still worked
    // out from it.
    engine::Rect spinnerRect;
    m_spinner = engine::Sprite::create(kSpinnerImage);
    if (m_spinner) {
        m_spinner->setPosition(0, 0);
        addChild(m_spinner);
        spinnerRect = m_spinner->getTextureRect();
    } else {
        engine::log("progress indicator: missing image %s", kSpinnerImage);
    }

    m_caption = engine::TextLabel::create(kCaptionText, kCaptionFont, kCaptionFontSize);
    if (m_caption) {
        m_caption->setColor(kCaptionColor);
        m_caption->setHorizontalAlignment(engine::HorizontalAlign::Center);
        m_caption->setVerticalAlignment(engine::VerticalAlign::Center);
        float captionHeight = m_caption->getTextureRect().size.height;
        // With a rect origin y of 0, a picture 80 high and a caption 30 high, the caption's centre
        // lands at -95.
        m_caption->setPosition(0, spinnerRect.origin.y - spinnerRect.size.height - captionHeight / 2);
        addChild(m_caption);
    }
    startAnimating();
    return true;
}

void QZProgressIndicator::startAnimating()
{
    if (m_caption) {
        m_caption->setVisible(true);
    }
    if (m_spinner) {
        m_spinner->setVisible(true);
        // A full turn ends where it began, so the endless repeat shows no jump.
        m_spinner->startAction(engine::LoopForever::create(engine::RotateBy::create(kTurnSeconds, 360)));
    }
}

void QZProgressIndicator::stopAnimating()
{
    if (m_spinner) {
        // The loop never ends by itself. The sprite is only hidden, so startAnimating can show and
        // turn it again.
        m_spinner->stopActions();
        m_spinner->setVisible(false);
    }
    if (m_caption) {
        m_caption->setVisible(false);
    }
}

void QZProgressIndicator::setText(const std::string& text)
{
    if (m_caption) {
        // The caption's position was worked out in init from the first text's height and is not
        // updated here.
        m_caption->setText(text);
    }
}
