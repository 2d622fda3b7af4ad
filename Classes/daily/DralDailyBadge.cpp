#include "daily/DralDailyBadge.h"

#include <string>

#include "daily/DailyLevel.h"
#include "daily/DailyRecord.h"
#include "daily/DralCalendarPage.h"
#include "engine/Theatre.h"
#include "engine/MenuItem.h"
#include "engine/Sprite.h"
#include "engine/TextLabel.h"
#include "engine/Texture.h"
#include "engine/Transition.h"
#include "engine/platform/Log.h"
#include "layout/DralLayout.h"
#include "layout/PageButtons.h"
#include "services/DralLanguage.h"
#include "services/DralMusic.h"

using namespace engine;

namespace {

const char* const kFont = "Arial";
const Rgb kStreakColor(255, 247, 252);
constexpr float kStreakFontSize = 26;
// The pill's middle, from the button's left edge, in image pixels of the 400-wide image.
constexpr float kPillX = 312;
constexpr float kPillWidth = 124;
constexpr float kImageWidth = 400;
constexpr float kImageHeight = 104;
constexpr float kFaceMiddle = 47;  // the face's middle from the image's top; its base lies below
constexpr float kFadeSeconds = 0.6f;

std::string buttonImage(bool pressed)
{
    return std::string("a/menu_page/mp_btn_daily") + (dralIsChinese() ? "" : "_en") + (pressed ? "_p" : "") + ".png";
}

void pushFaded(Scene* scene)
{
    if (scene)
        Theatre::shared()->pushScene(FadeTransition::create(kFadeSeconds, scene, Rgb(0, 0, 0)));
}

}  // namespace

DralDailyBadge* DralDailyBadge::create(float x, float y)
{
    auto* badge = new DralDailyBadge(x, y);
    return adoptOrDelete(badge, badge->init());
}

float DralDailyBadge::scaledHeight()
{
    return kImageHeight * dralWidthScale();
}

bool DralDailyBadge::init()
{
    if (!Layer::init())
        return false;
    const float k = dralWidthScale();
    const Size visible = Theatre::shared()->getSurfaceSize();
    m_button = pageImageButton(
        "main menu", buttonImage(false).c_str(), buttonImage(true).c_str(), [this](RefCounted* s) { daily_toggled(s); },
        k);
    placeInMenu(this, m_button, m_x, m_y);
    if (m_button) {
        m_streak = TextLabel::create(" ", kFont, kStreakFontSize * k);
        if (m_streak) {
            m_streak->setColor(kStreakColor);
            // On the pill, level with the face's middle (the image's lower part is the base).
            m_streak->setPosition(m_x + (kPillX - kImageWidth / 2) * k, m_y + (kImageHeight / 2 - kFaceMiddle) * k);
            addChild(m_streak, 1);
        }
    }
    m_calendar = pageImageButton(
        "main menu", "a/menu_page/mp_btn_calendar.png", "a/menu_page/mp_btn_calendar_p.png",
        [this](RefCounted* s) { calendar_toggled(s); }, k);
    const Size c = pageScaledSize(m_calendar, k);
    placeInMenu(this, m_calendar, visible.width - c.width / 2, c.height / 2);
    refresh();
    return true;
}

void DralDailyBadge::onEnterStage()
{
    Layer::onEnterStage();
    refresh();  // back from the day's puzzle or the calendar: the streak as it is now
}

void DralDailyBadge::refresh()
{
    if (!m_streak)
        return;
    const DailyDate today = DailyDate::today();
    m_streak->setText(DailyLevel::streakText(DailyRecord::sharedRecord()->streak(today)));
    // A long count shrinks to stay on its pill.
    const float room = kPillWidth * 0.88f * dralWidthScale();
    m_streak->setScale(1);
    if (m_streak->getSize().width > room)
        m_streak->setScale(room / m_streak->getSize().width);
}

void DralDailyBadge::daily_toggled(RefCounted*)
{
    DralMusic::sharedMusic()->playPressButtonMusic();
    pushFaded(DailyLevel::scene(DailyDate::today()));
}

void DralDailyBadge::calendar_toggled(RefCounted*)
{
    DralMusic::sharedMusic()->playPressButtonMusic();
    pushFaded(DralCalendarPage::scene());
}
