/*
 * Builds the opening menu and routes its taps. init stacks the screen from the top down: addTitle
 * lowers a running y, addCategoryMenu carries on from there, and the daily badge goes into the
 * height that is left. The rain is added last. Category taps share openCategory, while the sound
 * switch reads and writes the DralMusic singleton, so the page keeps no sound state of its own.
 * decodePicturesAhead is static and needs no page to exist.
 */
#include "select/DralMenuPage.h"

#include <cmath>
#include <cstdlib>
#include <string>

#include "daily/DralDailyBadge.h"
#include "editor/DralListPage.h"
#include "engine/Theatre.h"
#include "engine/Menu.h"
#include "engine/MenuItem.h"
#include "engine/Particles.h"
#include "engine/Sprite.h"
#include "engine/TextureStore.h"
#include "engine/Transition.h"
#include "engine/platform/Log.h"
#include "layout/DralLayout.h"
#include "select/DralLevelPage.h"
#include "services/DralLanguage.h"
#include "services/DralMusic.h"

using namespace engine;

namespace {

const char* const kRainFile = "a/particle/rain_12.plist";
const char* const kRainDrop = "a/particle/rain_drop.png";  // the picture kRainFile names
const char* const kTitleStem = "a/menu_page/mp_title";
const char* const kCategoryStems[3] = {"a/menu_page/mp_btn_classic", "a/menu_page/mp_btn_normal",
                                       "a/menu_page/mp_btn_hard"};
const char* const kVoiceOn = "a/menu_page/mp_btn_voice_on.png";
const char* const kVoiceOff = "a/menu_page/mp_btn_voice_off.png";
constexpr int kRainCapacity = 500;
constexpr float kFadeSeconds = 0.6f;

// Plain name in Chinese, the "_en" variant otherwise: "a/b.png" → "a/b_en.png".
std::string localized(const std::string& stem, const char* suffix = "")
{
    bool chinese = dralIsChinese();
    // The suffix follows the language mark, so the pressed look of "a/b" is "a/b_p.png" in Chinese
    // and "a/b_en_p.png" otherwise.
    return stem + (chinese ? "" : "_en") + suffix + ".png";
}

ImageItem* categoryItem(const std::string& stem, const MenuCallback& callback)
{
    return ImageItem::create(localized(stem), localized(stem, "_p"), callback);
}

void pushFaded(Scene* scene)
{
    // A null scene leaves the current one showing. Pushing, rather than replacing, keeps the menu
    // on the stack beneath the new scene.
    if (!scene)
        return;
    Theatre::shared()->pushScene(FadeTransition::create(kFadeSeconds, scene, Rgb(0, 0, 0)));
}

}  // namespace

Scene* DralMenuPage::scene()
{
    Scene* scene = Scene::create();
    // If the page cannot be made, the caller still gets a scene, only an empty one.
    if (DralMenuPage* page = create())
        scene->addChild(page);
    return scene;
}

void DralMenuPage::decodePicturesAhead()
{
    // Both looks of the sound switch: which one shows is the sound setting's, read when
    // the menu is made.
    std::vector<std::string> pictures = {localized(kTitleStem), kVoiceOn, kVoiceOff, kRainDrop};
    // Only the normal looks are listed; the "_p" pictures are not part of the first frame. A
    // picture added to that frame belongs in this list too.
    for (const char* stem : kCategoryStems)
        pictures.push_back(localized(stem));
    Theatre::shared()->getTextureStore()->decodeAhead(pictures);
}

DralMenuPage* DralMenuPage::create()
{
    auto* page = new DralMenuPage();
    return engine::adoptOrDelete(page, page->init());
}

DralMenuPage::~DralMenuPage()
{
    // This body runs before the Layer destructor, so the rain can still be emptied and detached by
    // hand. The pointer is null when addRain made no layer.
    if (m_particleLayer) {
        m_particleLayer->removeAllParticles();
        m_particleLayer->removeFromParent();
        m_particleLayer = nullptr;
    }
}

bool DralMenuPage::init()
{
    if (!Layer::init())
        return false;
    // Must be set before the add calls below: the title, the buttons and the rain are all placed
    // from it.
    m_visibleSize = Theatre::shared()->getSurfaceSize();
    setTakesKeys(true);

    // y counts upwards from the bottom edge. The first 8% under the top stays free: at height 1000
    // the title starts at 920.
    float y = m_visibleSize.height - 0.08f * m_visibleSize.height;
    addTitle(y);
    // addTitle changed y through its reference; addCategoryMenu takes a copy and returns the rest.
    // With 307 left, the badge gets y = 171.92.
    const float below = addCategoryMenu(y);
    if (DralDailyBadge* daily = DralDailyBadge::create(m_visibleSize.width / 2, below * 0.56f))
        addChild(daily);
    addSoundSwitch();
    addRain();
    return true;
}

// On entry y is the title's top edge, on return the top of what follows. At height 1000, a title
// 100 high after scaling and y = 920 give a centre at 870 and a new y of 790. Without the picture
// only the 3% margin is taken, so y becomes 890.
void DralMenuPage::addTitle(float& y)
{
    const float k = dralWidthScale();
    Sprite* title = Sprite::create(localized(kTitleStem));
    if (!title) {
        y -= 0.03f * m_visibleSize.height;
        return;
    }
    title->setScale(k);
    float height = title->getSize().height * k;
    title->setPosition(m_visibleSize.width / 2, y - height / 2);
    addChild(title);
    y = y - height - 0.03f * m_visibleSize.height;
}

float DralMenuPage::addCategoryMenu(float y)
{
    const float k = dralWidthScale();
    ImageItem* items[3] = {
        categoryItem(kCategoryStems[0], [this](RefCounted* s) { classic_toggled(s); }),
        categoryItem(kCategoryStems[1], [this](RefCounted* s) { normal_toggled(s); }),
        categoryItem(kCategoryStems[2], [this](RefCounted* s) { hard_toggled(s); }),
    };
    float heights[3] = {0, 0, 0};
    for (int i = 0; i < 3; ++i) {
        // A missing button keeps height 0; its gap is still taken below, so the others stay evenly
        // spaced.
        if (!items[i])
            continue;
        items[i]->setScale(k);
        heights[i] = items[i]->getSize().height * k;
    }
    // The free height is cut into eighths: one goes above each button and the rest stays below for
    // the badge. With y = 790 and three buttons 100 high, the gap is trunc(490 / 8) = 61, the
    // centres are 679, 518 and 357, and 307 is returned.
    const float gap = std::trunc((y - heights[0] - heights[1] - heights[2]) / 8);
    Menu* menu = Menu::create();
    for (int i = 0; i < 3; ++i) {
        y -= gap;
        if (items[i]) {
            items[i]->setPosition(m_visibleSize.width / 2, y - heights[i] / 2);
            menu->addChild(items[i]);
        }
        y -= heights[i];
    }
    // The items were placed in page coordinates, so the menu itself has to sit at the origin.
    menu->setPosition(0, 0);
    addChild(menu);
    return y;
}

void DralMenuPage::addSoundSwitch()
{
    const float k = dralWidthScale();
    // The two faces carry no callback, because the tap is handled by the toggle that holds them.
    auto* on = ImageItem::create(kVoiceOn, "a/menu_page/mp_btn_voice_on_p.png", nullptr);
    auto* off = ImageItem::create(kVoiceOff, "a/menu_page/mp_btn_voice_off_p.png", nullptr);
    if (!on || !off) {
        log("sound switch images are missing; the main menu shows no sound switch");
        return;
    }
    on->setScale(k);
    off->setScale(k);
    auto* toggle = ToggleItem::create([this](RefCounted* s) { voice_toggled(s); }, {on, off});
    // Index 0 is the "on" face. voice_toggled flips the setting without looking at the index, so
    // the two must start in step.
    toggle->setSelectedIndex(DralMusic::sharedMusic()->m_isMusicOn ? 0 : 1);
    Size size = on->getSize() * k;
    Menu* menu = Menu::create();
    menu->addChild(toggle);
    menu->setPosition(size.width / 2, size.height / 2);
    addChild(menu);
}

void DralMenuPage::addRain()
{
    // The first system only lends its texture to the batch; the second one rains.
    ParticleEmitter* sample = ParticleEmitter::create(kRainFile);
    m_particleLayer = ParticleLayer::create(sample ? sample->getTexture() : nullptr, kRainCapacity);
    if (!m_particleLayer)
        return;
    ParticleEmitter* rain = ParticleEmitter::create(kRainFile);
    if (rain) {
        rain->setPosition(m_visibleSize.width / 2, -10);
        m_particleLayer->addChild(rain);
    }
    // The rain is laid out for a height of 1136; a surface 2272 high doubles it.
    m_particleLayer->setScale(m_visibleSize.height / 1136);
    addChild(m_particleLayer);
}

void DralMenuPage::openCategory(int catid)
{
    DralMusic::sharedMusic()->playPressButtonMusic();
    pushFaded(DralLevelPage::scene(catid));
}

void DralMenuPage::classic_toggled(RefCounted*)
{
    openCategory(1);
}

void DralMenuPage::normal_toggled(RefCounted*)
{
    openCategory(2);
}

void DralMenuPage::hard_toggled(RefCounted*)
{
    // The hard category's id is 4, not 3, matching dralCategoryName.
    openCategory(4);
}

void DralMenuPage::design_toggled(RefCounted*)
{
    DralMusic::sharedMusic()->playPressButtonMusic();
    // If no scene comes back, pushFaded does nothing and only the click is heard.
    pushFaded(DralListPage::scene());
}

void DralMenuPage::voice_toggled(RefCounted*)
{
    DralMusic* music = DralMusic::sharedMusic();
    // The setting changes before the click is played, so switching on is heard and switching off
    // is silent.
    music->setMusicOn(!music->m_isMusicOn);
    music->playPressButtonMusic();
}

void DralMenuPage::menuCloseCallBack(RefCounted*)
{
    // Must come first, since std::exit does not return.
    Theatre::shared()->end();
    std::exit(0);
}

void DralMenuPage::onBackKey()
{
    // Leaves at once, as the platform's back key does on the first screen.
    std::exit(0);
}

void DralMenuPage::onMenuKey() {}
