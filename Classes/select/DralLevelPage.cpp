/*
 * Shows a category's levels as a paged grid and keeps that grid in step with the player's
 * progress. Setup lays out the back button and title, sizes the row of pages, then turns to the
 * page of the newest open level, which makes the first buttons. From then on every visit, page
 * turn and pass compares the pages that exist with the scroll offset and the current page, making
 * and dropping layers as needed. A button's look is therefore rebuilt from the page's own record
 * of open levels and the level manager's data, not kept in the button. A tap comes back with the
 * level's index as the button's tag and is checked against the live progress.
 */
#include "select/DralLevelPage.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <cstdio>

#include "engine/Theatre.h"
#include "engine/TextLabel.h"
#include "engine/Menu.h"
#include "engine/MenuItem.h"
#include "engine/Texture.h"
#include "engine/TextureStore.h"
#include "engine/Transition.h"
#include "engine/platform/Log.h"
#include "game/DralGamePage.h"
#include "layout/DralLayout.h"
#include "select/DralLevelButton.h"
#include "select/GVPageView.h"
#include "select/QZPageIndicator.h"
#include "services/DralLanguage.h"
#include "services/DralMusic.h"
#include "services/QZTipLabel.h"
#include "layout/DralStyle.h"
#include "layout/DralTexts.h"

using namespace engine;

namespace {

// Must stay columns times rows (4 * 5 = 20): the page's height comes from the rows, while the
// slots are counted by this number.
constexpr int kButtonsPerPage = 20;
constexpr int kColumns = 4;
constexpr int kRows = 5;
const Rgb kTitleColor = kDralRose;
const char* const kLockedImage = "a/level_page/level_btn_locked.png";
const char* const kLockedPressedImage = "a/level_page/level_btn_locked_p.png";
const char* const kUnlockedImage = "a/level_page/level_btn_unlocked.png";
const char* const kUnlockedPressedImage = "a/level_page/level_btn_unlocked_p.png";
constexpr float kCounterFontSize = 32;
const Rgb kCounterColor(245, 83, 196);

// The numbers of a page share one size: a number too wide for its tile shrinks, and
// the others with it ("41", narrow, would stand larger than "42" beside it).
void matchNumbers(const std::vector<DralLevelButton*>& buttons)
{
    // Zero means no size found yet, and buttons that report 0 are passed over. If none has a size,
    // the zero handed on below is ignored by the buttons. Each page is matched by itself, so two
    // pages may differ in size.
    float smallest = 0;
    for (const DralLevelButton* button : buttons) {
        const float size = button->getNumberFontSize();
        if (size > 0 && (smallest == 0 || size < smallest))
            smallest = size;
    }
    for (DralLevelButton* button : buttons)
        button->setNumberFontSize(smallest);
}

}  // namespace

Scene* DralLevelPage::scene(int catid)
{
    Scene* scene = Scene::create();
    // If the page cannot be made, the scene is still returned, without it.
    if (DralLevelPage* page = create(catid))
        scene->addChild(page);
    return scene;
}

DralLevelPage* DralLevelPage::create(int catid)
{
    auto* page = new DralLevelPage(catid);
    return engine::adoptOrDelete(page, page->init());
}

DralLevelPage::DralLevelPage(int catid) : m_catid(catid)
{
    // Paired with the removal in the destructor, so the manager holds no pointer to a page that is
    // gone.
    LevelManager::sharedManager()->registerObserver(this);
}

DralLevelPage::~DralLevelPage()
{
    LevelManager::sharedManager()->removeObserver(this);
}

int DralLevelPage::currentProgress() const
{
    for (DralCategory* category : LevelManager::sharedManager()->m_categories) {
        if (category && category->catid == m_catid)
            return category->progress;
    }
    // A category the manager does not know counts as progress 0: no level open.
    return 0;
}

bool DralLevelPage::init()
{
    if (!Layer::init())
        return false;
    m_visibleSize = Theatre::shared()->getSurfaceSize();
    const float W = m_visibleSize.width, H = m_visibleSize.height;

    float backHeight = 0;
    addBackMenu(backHeight);
    addTitle(backHeight);

    Texture* locked = Theatre::shared()->getTextureStore()->loadTexture(kLockedImage);
    // The locked picture sets the grid's cell for open and locked tiles alike; 136 a side stands
    // in when it cannot be loaded.
    m_buttonSize = (locked ? locked->getSize() : Size(136, 136)) * AREA_SCALE();
    Size pageSize(W, kRows * m_buttonSize.height);

    // With no levels the page still succeeds, with its back button and title, and the counter
    // stays at "0 / 0". The page view and the dots stay null, which is why later methods test for
    // them.
    std::vector<DralLevel*>* levels = LevelManager::sharedManager()->getLevelListForCategory(m_catid);
    if (!levels || levels->empty())
        return true;

    GVPageView* pageView = buildPages(*levels, pageSize);
    if (!pageView)
        return true;
    pageView->setPosition(0, (H - backHeight) * 7 / 12);
    pageView->setTarget(this, [this](GVPageView* view) { onPageViewChanged(view); });
    addChild(pageView);
    m_pageView = pageView;

    m_indicator = QZPageIndicator::create(pageView->getPageCount());
    Size indicator = m_indicator->getSize();
    m_indicator->setPosition((W - indicator.width) / 2, indicator.height);
    m_indicator->setPageSelected(0);
    addChild(m_indicator);

    // The page that holds the newest open level (a progress beyond the last level
    // opens the last page).
    const int pages = pageView->getPageCount();
    // Progress counts from 1 and indices from 0: progress 20 gives index 19 on page 0, progress 21
    // gives index 20 on page 1. Progress 0 gives -1 / 20, which truncates to 0.
    const int startPage = std::clamp((currentProgress() - 1) / kButtonsPerPage, 0, std::max(0, pages - 1));
    showPage(startPage);
    updateCounter();
    return true;
}

void DralLevelPage::showPage(int page)
{
    if (!m_pageView)
        return;
    // The dots take the page the view reports back, not the one asked for, so the two agree even
    // if the view settles on another.
    m_pageView->setSelectedPage(page);
    if (m_indicator)
        m_indicator->setPageSelected(m_pageView->getCurrentPage());
    buildPagesInView();
}

int DralLevelPage::newestOpen() const
{
    // Progress 5 means indices 0 to 4 are open, so the newest is 4. Progress 0, or one past the
    // last level, gives -1.
    const int newest = currentProgress() - 1;
    return newest >= 0 && newest < m_levelCount ? newest : -1;
}

bool DralLevelPage::isOpen(int index) const
{
    return index < m_openAtStart || std::find(m_openedSince.begin(), m_openedSince.end(), index) != m_openedSince.end();
}

// The button of a level while its page exists, else null.
DralLevelButton* DralLevelPage::builtButton(int index) const
{
    if (index < 0 || index >= m_levelCount)
        return nullptr;
    // Index 47 is page 2, slot 7. The slot needs no further check, since a page is filled in order
    // up to the last level.
    const int page = index / kButtonsPerPage;
    for (const BuiltPage& built : m_built) {
        if (built.page == page)
            return built.buttons[static_cast<size_t>(index % kButtonsPerPage)];
    }
    return nullptr;
}

int DralLevelPage::passedCount() const
{
    std::vector<DralLevel*>* levels = LevelManager::sharedManager()->getLevelListForCategory(m_catid);
    int passed = 0;
    // The conditional yields a temporary copy of the list, or an empty one for null; the loop
    // keeps it alive until it ends. Null entries count as not passed.
    for (DralLevel* level : levels ? *levels : std::vector<DralLevel*>{})
        passed += level && level->passed ? 1 : 0;
    return passed;
}

void DralLevelPage::updateCounter()
{
    if (!m_counter)
        return;
    char text[48];
    std::snprintf(text, sizeof text, "%d / %d", passedCount(), m_levelCount);
    m_counter->setText(text);
}

// What a built button shows of the player's progress.
void DralLevelPage::markButton(int index)
{
    // Does nothing for an index of -1 or a level whose page is not built, so callers need not
    // check. A page made later marks its own buttons in buildPage.
    DralLevelButton* button = builtButton(index);
    DralLevel* level = button ? LevelManager::sharedManager()->getLevelWithIndex(m_catid, index) : nullptr;
    if (!level)
        return;
    button->setMarks(level->passed != 0, level->nohint != 0);
    button->setNewest(index == m_newest);
}

void DralLevelPage::addBackMenu(float& backHeight)
{
    const float k = dralWidthScale();
    const float H = m_visibleSize.height;
    auto* item = ImageItem::create("a/level_page/level_btn_back.png", "a/level_page/level_btn_back_p.png",
                                   [this](RefCounted* sender) { back_toggled(sender); });
    // Without the item the size stays zero, and the title and page view are then placed as if
    // there were no top strip.
    Size back = item ? item->getSize() * k : Size();
    backHeight = back.height;
    Menu* menu = Menu::create();
    if (item) {
        item->setScale(k);
        item->setPosition(0, 0);
        menu->addChild(item);
    }
    // Half a button in from the left and top edges: an 80 by 60 button on a surface 960 high puts
    // the menu at (40, 930).
    menu->setPosition(back.width / 2, H - back.height / 2);
    addChild(menu);
}

// The title: the category's name in place of the plain word "levels", and under it how
// many of its levels are passed.
void DralLevelPage::addTitle(float backHeight)
{
    const float k = dralWidthScale();
    // The plain word remains when the category is not found.
    std::string name = dralText(DralTextId::LevelsTitle);
    for (DralCategory* category : LevelManager::sharedManager()->m_categories) {
        if (category && category->catid == m_catid)
            name = dralCategoryName(m_catid, category->catname);
    }
    auto* title = TextLabel::create(name, kDralFont, k * 60);
    title->setColor(kTitleColor);
    title->setPosition(m_visibleSize.width / 2, m_visibleSize.height - backHeight / 2);
    addChild(title);
    m_title = title;

    // The levels are not read yet at this point; the placeholder gives the label a height to be
    // placed by, and updateCounter fills in the numbers.
    m_counter = TextLabel::create("0 / 0", kDralFont, k * kCounterFontSize);
    if (!m_counter)
        return;
    m_counter->setColor(kCounterColor);
    m_counter->setPosition(m_visibleSize.width / 2,
                           m_visibleSize.height - backHeight - m_counter->getSize().height * 0.6f);
    addChild(m_counter);
}

GVPageView* DralLevelPage::buildPages(const std::vector<DralLevel*>& levels, const Size& pageSize)
{
    const int count = static_cast<int>(levels.size());
    // Rounds up, so a part-filled page counts: 41 levels give 60 / 20 = 3 pages, 40 give 59 / 20 =
    // 2.
    const int pages = (count + kButtonsPerPage - 1) / kButtonsPerPage;
    log("level num:%d %d", count, pages);

    GVPageView* pageView = GVPageView::create(pageSize);
    if (!pageView)
        return nullptr;
    const int progress = currentProgress();
    // These fields must be set before the first buildPage, which reads them for the locks, the
    // positions and the frame. No buttons are made here; that waits until init has stored the view
    // and calls showPage.
    m_levelCount = count;
    m_openAtStart = progress;
    m_pageSize = pageSize;
    // Splits the spare width evenly, in whole pixels: a surface 640 wide with tiles of 136 leaves
    // (640 - 544) / 2 = 48.
    m_margin = std::trunc((m_visibleSize.width - kColumns * m_buttonSize.width) / 2);
    m_newest = progress - 1 < count ? progress - 1 : -1;
    // The row has room for every page; their layers come as they come near.
    pageView->setPageCount(pages);
    return pageView;
}

void DralLevelPage::buildPage(int page)
{
    // Callers ask for neighbours without checking: pages off either end, and below those already
    // built, are ignored.
    if (!m_pageView || page < 0 || page >= m_pageView->getPageCount())
        return;
    for (const BuiltPage& built : m_built) {
        if (built.page == page)
            return;
    }
    auto* node = ColorLayer::create(Rgba(0, 0, 0, 0), m_pageSize.width, m_pageSize.height);
    // The page itself is invisible; its buttons must not inherit that.
    node->setOpacityCascades(false);
    m_pageView->placePage(page, node);
    BuiltPage built;
    built.page = page;
    built.node = node;
    const float buttonWidth = m_buttonSize.width, buttonHeight = m_buttonSize.height;
    for (int j = 0; j < kButtonsPerPage; ++j) {
        int index = kButtonsPerPage * page + j;
        if (index >= m_levelCount)
            break;
        int row = j / kColumns, column = j % kColumns;
        // Tile centres: with a margin of 48 and tiles of 136, column 0 is at 116 and column 3 at
        // 524. Heights are taken from the top of the page, as y grows upward: row 0 is at 680 - 68
        // = 612, row 4 at 68.
        float x = std::trunc(m_margin + (column + 0.5f) * buttonWidth);
        float y = kRows * buttonHeight - std::trunc((row + 0.5f) * buttonHeight);
        char text[16];
        std::snprintf(text, sizeof text, "%d", index + 1);
        bool open = isOpen(index);
        DralLevelButton* button = DralLevelButton::create(open ? kUnlockedImage : kLockedImage,
                                                          open ? kUnlockedPressedImage : kLockedPressedImage, text);
        button->setPosition(x, y);
        // The tag carries the level's index to onOptionButtonSelected.
        button->setTag(index);
        button->setTarget(this, [this](DralLevelButton* b) { onOptionButtonSelected(b); });
        node->addChild(button);
        built.buttons.push_back(button);
    }
    matchNumbers(built.buttons);
    // The page must be on the list before its buttons are marked, because markButton finds them
    // through it.
    m_built.push_back(std::move(built));
    for (int j = 0; j < kButtonsPerPage && kButtonsPerPage * page + j < m_levelCount; ++j)
        markButton(kButtonsPerPage * page + j);
}

void DralLevelPage::buildPagesInView()
{
    if (!m_pageView)
        return;
    // A drag can carry the row past whole pages (cancelled touches keep their offset),
    // so the window is read from the offset, not from the current page.
    const float width = m_visibleSize.width;
    // The offset goes negative as the row slides left. With a width of 640, an offset of -640
    // shows page 1 alone; at -960 the window runs from 960 to 1600, so first is 1 and last is
    // ceil(2.5) - 1 = 2.
    const float left = -m_pageView->getScrollView()->getScrollOffset().x;
    const int first = static_cast<int>(std::floor(left / width));
    const int last = static_cast<int>(std::ceil((left + width) / width)) - 1;
    for (int page = first - 1; page <= last + 1; ++page)
        buildPage(page);
    // The current page can differ from what the offset shows, so its neighbours are built as well.
    // With page 1 in the window and page 3 current, pages 0 to 4 get built and -1 to 5 is the
    // range kept.
    const int current = m_pageView->getCurrentPage();
    for (int page = current - 1; page <= current + 1; ++page)
        buildPage(page);
    if (m_keepAll)
        return;
    // A page two away is kept, so that a finger going back and forth over a page's
    // edge does not make and drop the same page again and again.
    const int keepFrom = std::min(first, current) - 2, keepTo = std::max(last, current) + 2;
    // Runs from the end, so that erasing an entry does not shift those still to be looked at.
    for (size_t i = m_built.size(); i-- > 0;) {
        if (m_built[i].page >= keepFrom && m_built[i].page <= keepTo)
            continue;
        // The tree owns the layer and its buttons, so the entry pointing to them goes in the same
        // step; a later builtButton must not find it.
        m_built[i].node->removeFromParent();
        m_built.erase(m_built.begin() + static_cast<std::ptrdiff_t>(i));
    }
}

void DralLevelPage::visit(Renderer* renderer, const AffineTransform& parentToWorld, uint8_t parentOpacity)
{
    // Comes before the base visit, so that a page dragged into view exists when it is drawn, and
    // layers are added or dropped before that visit goes through the children.
    buildPagesInView();
    Layer::visit(renderer, parentToWorld, parentOpacity);
}

const std::vector<DralLevelButton*>& DralLevelPage::getButtons()
{
    if (!m_keepAll) {
        // Set before building, so that buildPagesInView drops none of the pages whose buttons are
        // handed out. The list is filled on the first call and reused after that.
        m_keepAll = true;
        const int pages = m_pageView ? m_pageView->getPageCount() : 0;
        for (int page = 0; page < pages; ++page)
            buildPage(page);
        m_allButtons.clear();
        for (int index = 0; index < m_levelCount; ++index)
            m_allButtons.push_back(builtButton(index));
    }
    return m_allButtons;
}

void DralLevelPage::onOptionButtonSelected(DralLevelButton* button)
{
    DralMusic::sharedMusic()->playPressButtonMusic();
    int index = button->getTag();
    log(" option button selected %d ", index);
    DralLevel* level = LevelManager::sharedManager()->getLevelWithIndex(m_catid, index);
    // Judged by the progress at the moment of the tap, not by the picture on the button.
    if (level && index < currentProgress()) {
        Scene* game = DralGamePage::scene(m_catid, index);
        if (game) {
            Theatre::shared()->pushScene(FadeTransition::create(0.6f, game, Rgb(0, 0, 0)));
        } else {
            log("game page for level %d,%d could not be made", m_catid, index);
        }
        // Returns even when the game page could not be made: the tip about earlier levels is for
        // locked ones.
        return;
    }
    QZTipLabel::showText(dralText(DralTextId::PassEarlierFirst), nullptr);
}

void DralLevelPage::back_toggled(RefCounted*)
{
    log(" == back toggled == ");
    DralMusic::sharedMusic()->playPressButtonMusic();
    Theatre::shared()->popScene();
}

void DralLevelPage::onPageViewChanged(GVPageView* view)
{
    log(" -- on page view changed -- ");
    buildPagesInView();
    if (m_indicator)
        m_indicator->setPageSelected(view->getCurrentPage());
}

// The page lies under the game page: it unlocks the next button, moves the marks and
// the newest frame, counts the pass, and turns to the page of the level just passed,
// so that the menu button of the pass panel comes back to it after a run of "next".
void DralLevelPage::levelPassed(DralLevel*, int catid, int index)
{
    unsigned next = static_cast<unsigned>(index + 1);
    if (next < static_cast<unsigned>(m_levelCount)) {
        const int opened = static_cast<int>(next);
        if (!isOpen(opened))
            m_openedSince.push_back(opened);
        if (DralLevelButton* button = builtButton(opened))
            button->setState(kTextButtonStateUnlocked);
        log(" level passed:%d,%d", catid, index);
    }
    if (catid != m_catid || index < 0 || index >= m_levelCount)
        return;
    // The old index is kept so that its tile can lose the frame. When progress goes from 5 to 6,
    // the newest moves from 4 to 5, and both are marked again after m_newest has changed, since
    // markButton compares with it. Once no newer level is left the index is -1 and the last call
    // does nothing.
    const int oldNewest = m_newest;
    m_newest = newestOpen();
    markButton(oldNewest);
    markButton(index);
    markButton(m_newest);
    updateCounter();
    // Comes last: if the page has to be built now, it is marked with the new m_newest.
    showPage(index / kButtonsPerPage);
}
