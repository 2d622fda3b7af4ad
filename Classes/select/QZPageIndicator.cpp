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
    m_pageCount = pageCount;
    const float k = dralWidthScale();
    Size dot(0, 0);
    Texture* gray = Theatre::shared()->getTextureStore()->loadTexture(kGrayDot);
    for (int i = 0; i < pageCount; ++i) {
        // A missing image still keeps the count.
        Sprite* sprite = gray ? Sprite::create(gray) : Sprite::create();
        dot = sprite->getSize() * k;
        sprite->setScale(k);
        sprite->setPosition(i * dot.width, 0);
        addChild(sprite);
        m_dots.push_back(sprite);
    }
    m_dotWidth = dot.width;
    m_windowSize = pageCount;
    const float width = Theatre::shared()->getSurfaceSize().width;
    const int fitting = dot.width > 0 ? std::max(1, static_cast<int>(width / dot.width) - 2) : pageCount;
    if (pageCount > fitting)
        m_windowSize = fitting;
    setSize(Size(dot.width * m_windowSize, dot.height));
    for (int i = m_windowSize; i < pageCount; ++i)
        m_dots[static_cast<size_t>(i)]->setVisible(false);
    setPageSelected(0);
    return true;
}

void QZPageIndicator::setPageSelected(int page)
{
    if (static_cast<unsigned>(page) >= m_dots.size())
        return;
    TextureStore* cache = Theatre::shared()->getTextureStore();
    Texture* gray = cache->loadTexture(kGrayDot);
    Texture* red = cache->loadTexture(kRedDot);
    for (Sprite* dot : m_dots) {
        if (gray)
            dot->setTexture(gray);
    }
    if (red)
        m_dots[page]->setTexture(red);
    if (m_windowSize < m_pageCount)
        showWindowAround(page);
}

void QZPageIndicator::showWindowAround(int page)
{
    const int first = std::clamp(page - m_windowSize / 2, 0, m_pageCount - m_windowSize);
    for (int i = m_windowFirst; i < m_windowFirst + m_windowSize; ++i)
        m_dots[static_cast<size_t>(i)]->setVisible(false);
    m_windowFirst = first;
    for (int i = first; i < first + m_windowSize; ++i) {
        m_dots[static_cast<size_t>(i)]->setVisible(true);
        m_dots[static_cast<size_t>(i)]->setPosition((i - first) * m_dotWidth, 0);
    }
}
