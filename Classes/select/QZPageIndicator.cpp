/*
 * Shows the selected page in a sliding window of dot sprites. initWithPageNumber fixes the dot and
 * window sizes and selects page 0. Each selection greys the old dot, moves the window with
 * showWindowAround and reddens the new one. Sprites are made only in dot(), which records them by
 * page in m_dots; getDots switches the window from removing outside dots to hiding them.
 */
#include "select/QZPageIndicator.h"

#include <algorithm>

#include "engine/Theatre.h"
#include "engine/Texture.h"
#include "engine/TextureStore.h"
#include "layout/DralLayout.h"

using namespace engine;

namespace {

const char* const kGrayDot = "a/level_page/page_gray_dot.png";
const char* const kRedDot = "a/level_page/page_red_dot.png";

}  // namespace

QZPageIndicator* QZPageIndicator::create(int pageCount)
{
    auto* indicator = new QZPageIndicator();
    return engine::adoptOrDelete(indicator, indicator->initWithPageNumber(pageCount));
}

bool QZPageIndicator::initWithPageNumber(int pageCount)
{
    if (!Layer::init())
        return false;
    m_pageCount = std::max(0, pageCount);
    const float k = dralWidthScale();
    m_scale = k;
    Texture* gray = Theatre::shared()->getTextureStore()->loadTexture(kGrayDot);
    // A missing image still keeps the count, with dots of no size.
    if (m_pageCount > 0 && gray)
        m_dotSize = gray->getSize() * k;
    m_windowSize = m_pageCount;
    const float width = Theatre::shared()->getSurfaceSize().width;
    // With a screen 640 wide and dots of 20, 32 fit and 30 are shown; at least one always is. Dots
    // without a width skip the division and all count as fitting.
    const int fitting = m_dotSize.width > 0 ? std::max(1, static_cast<int>(width / m_dotSize.width) - 2) : m_pageCount;
    if (m_pageCount > fitting)
        m_windowSize = fitting;
    setSize(Size(m_dotSize.width * m_windowSize, m_dotSize.height));
    // Needs the window size settled above. With no pages it returns at once and makes no dot.
    setPageSelected(0);
    return true;
}

// The dot of a page, made (grey, in its place in the window) when first asked for.
Sprite* QZPageIndicator::dot(int page)
{
    auto found = m_dots.find(page);
    if (found != m_dots.end())
        return found->second;
    Texture* gray = Theatre::shared()->getTextureStore()->loadTexture(kGrayDot);
    Sprite* sprite = gray ? Sprite::create(gray) : Sprite::create();
    sprite->setScale(m_scale);
    sprite->setPosition((page - m_windowFirst) * m_dotSize.width, 0);
    const bool inWindow = page >= m_windowFirst && page < m_windowFirst + m_windowSize;
    sprite->setVisible(inWindow);
    // Drawn in page order, as if every dot had been added at once.
    addChild(sprite, page);
    // The map holds plain pointers to child sprites, so an entry must be erased whenever its
    // sprite is removed from the row.
    m_dots.emplace(page, sprite);
    return sprite;
}

void QZPageIndicator::setPageSelected(int page)
{
    if (page < 0 || page >= m_pageCount)
        return;
    TextureStore* cache = Theatre::shared()->getTextureStore();
    Texture* gray = cache->loadTexture(kGrayDot);
    Texture* red = cache->loadTexture(kRedDot);
    // Greyed before the window moves, because showWindowAround may remove this dot. At the start
    // m_pressed is -1 and nothing is found.
    auto previous = m_dots.find(m_pressed);
    if (previous != m_dots.end() && gray)
        previous->second->setTexture(gray);
    m_pressed = page;
    // Has to precede dot(page), which places a new sprite by m_windowFirst.
    showWindowAround(page);
    if (red)
        dot(page)->setTexture(red);
}

void QZPageIndicator::showWindowAround(int page)
{
    // With 100 pages and a window of 30, page 50 starts the window at 35, page 5 at 0 and page 95
    // at 70. The window is never larger than the page count, so the upper bound stays at 0 or
    // above.
    const int first = std::clamp(page - m_windowSize / 2, 0, m_pageCount - m_windowSize);
    m_windowFirst = first;
    for (auto it = m_dots.begin(); it != m_dots.end();) {
        const int shown = it->first;
        if (shown >= first && shown < first + m_windowSize) {
            it->second->setVisible(true);
            it->second->setPosition((shown - first) * m_dotSize.width, 0);
            ++it;
        } else if (m_keepAll) {
            it->second->setVisible(false);
            ++it;
        } else {
            it->second->removeFromParent();
            it = m_dots.erase(it);
        }
    }
    // Dots that already exist are simply found again; only the gaps are filled.
    for (int shown = first; shown < first + m_windowSize; ++shown)
        dot(shown);
}

const std::vector<Sprite*>& QZPageIndicator::getDots()
{
    if (!m_keepAll) {
        // Set first, so that from now on moving the window hides dots and the pointers handed out
        // stay in the row.
        m_keepAll = true;
        m_allDots.clear();
        for (int page = 0; page < m_pageCount; ++page)
            m_allDots.push_back(dot(page));
    }
    return m_allDots;
}
