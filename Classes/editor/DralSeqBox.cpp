/*
 * Shows a level's sequence number in a text box and passes an edited number to LevelManager. build
 * remembers the level and makes the box with this object as its listener; when editing ends, the
 * text is parsed, compared with the current number and written only if the refuse callback allows
 * it. The level is borrowed and the box calls back here, so both the level and this object must
 * outlive the editing.
 */
#include "editor/DralSeqBox.h"

#include <climits>
#include <cstdio>
#include <cstdlib>
#include <utility>

#include "data/DralLevel.h"
#include "data/LevelManager.h"
#include "engine/NineSliceSprite.h"
#include "engine/Sprite.h"
#include "engine/Theatre.h"
#include "engine/platform/Log.h"
#include "layout/DralLayout.h"
#include "services/DralLanguage.h"
#include "layout/DralStyle.h"
#include "layout/DralTexts.h"

using engine::Size;
using engine::Vec2;

namespace {

const char* const kSeqImage = "a/edit_page/ep_btn_seq.png";
const char* const kBoxFont = kDralFontFile;
constexpr float kBoxFontSize = 36;
constexpr int kSeqMaxDigits = 10;

// atoi's reading of a number: blanks, a sign, digits; 0 without digits. Out of range
// clamps instead of wrapping.
int leadingInteger(const std::string& text)
{
    // Reading stops at the first character that is no digit, so "12ab" gives 12 and an empty text
    // gives 0. Ten digits can exceed an int: "9999999999" becomes INT_MAX.
    const long value = std::strtol(text.c_str(), nullptr, 10);
    if (value > INT_MAX) {
        return INT_MAX;
    }
    if (value < INT_MIN) {
        return INT_MIN;
    }
    return static_cast<int>(value);
}

}  // namespace

// The callback must not be empty, since calling an empty std::function throws.
DralSeqBox::DralSeqBox(std::function<bool(const char* what)> refuse) : m_refuse(std::move(refuse)) {}

void DralSeqBox::build(engine::Node* page, float y1, DralLevel* level)
{
    m_level = level;
    engine::Sprite* probe = engine::Sprite::create(kSeqImage);
    if (!probe) {
        engine::log("edit page: missing image %s, no sequence box", kSeqImage);
        return;
    }
    const Size q = probe->getSize();
    // The corners keep their shape: 28 at each side and 24 at top and bottom stay unstretched. An
    // image of 200 by 80 leaves a middle of 144 by 32.
    engine::NineSliceSprite* background = engine::NineSliceSprite::create(
        kSeqImage, engine::Rect(0, 0, q.width, q.height), engine::Rect(28, 24, q.width - 56, q.height - 48));
    if (background) {
        background->setColor(engine::Rgb(60, 60, 60));
    }
    m_seqEditBox = engine::TextBox::create(q, background);
    if (!m_seqEditBox) {
        return;
    }
    m_seqEditBox->setInputMode(engine::TextBoxInput::Numeric);
    m_seqEditBox->setFont(kBoxFont, kBoxFontSize);
    m_seqEditBox->setPlaceholderFont(kBoxFont, kBoxFontSize);
    // At its own size on 640 and wider; on a narrower screen the whole box shrinks, or
    // it would reach down over the drawing area.
    const float narrow = dralNarrowScale();
    m_seqEditBox->setScale(narrow);
    m_seqEditBox->setPlaceholder(dralText(DralTextId::SeqPlaceholder));
    m_seqEditBox->setFontColor(kDralRose);
    m_seqEditBox->setReturnKeyKind(engine::ReturnKeyKind::Done);
    m_seqEditBox->setPivot(Vec2(0.5f, 0.5f));
    m_seqEditBox->setListener(this);
    // Ten digits hold every sequence number and stay legible in the box.
    m_seqEditBox->setMaxLength(kSeqMaxDigits);
    if (m_level) {
        char text[16];
        std::snprintf(text, sizeof text, "%d", m_level->seq);
        m_seqEditBox->setText(text);
    }
    // The pivot is the centre, so the box keeps half its drawn size as a gap to the right edge and
    // to y1. On a screen 640 wide, a box of 100 at scale 1 is centred at 540 and spans 490 to 590.
    m_seqEditBox->setPosition(engine::Theatre::shared()->getSurfaceSize().width - q.width * narrow,
                              y1 - q.height * narrow);
    page->addChild(m_seqEditBox);
}

void DralSeqBox::onEditingEnded(engine::TextBox* box)
{
    engine::log("did editing");
    const std::string text = box ? box->getText() : "";
    engine::log("text box:%s", text.c_str());
    if (!m_level) {
        return;
    }
    const int value = leadingInteger(text);
    // 0 stands for a text without a number, so it is never written as a sequence number. An
    // unchanged number stops here too and spares the category a reorder.
    if (value == 0 || value == m_level->seq) {
        engine::log("--not update seq --");
        return;
    }
    // Asked only once a real change is due, because the callback also tells the user when it
    // refuses.
    if (m_refuse("a sequence change")) {
        return;
    }
    engine::log("--do update seq --");
    LevelManager::sharedManager()->updateLevelSeq(m_level->level_id, value);
}
