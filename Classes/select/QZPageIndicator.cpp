#include "select/QZPageIndicator.h"

#include "engine/Director.h"
#include "engine/Texture2D.h"
#include "engine/TextureCache.h"
#include "game/DralLayout.h"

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
    for (int i = 0; i < pageCount; ++i) {
        Sprite* sprite = Sprite::create(kGrayDot);
        if (!sprite)
            sprite = Sprite::create();  // a missing image still keeps the count
        dot = sprite->getContentSize() * k;
        sprite->setScale(k);
        sprite->setPosition(i * dot.width, 0);
        addChild(sprite);
        m_dots.push_back(sprite);
    }
    setContentSize(Size(dot.width * pageCount, dot.height));
    setPageSelected(0);
    return true;
}

void QZPageIndicator::setPageSelected(int page)
{
    if (static_cast<unsigned>(page) >= m_dots.size())
        return;
    TextureCache* cache = Director::getInstance()->getTextureCache();
    Texture2D* gray = cache->addImage(kGrayDot);
    Texture2D* red = cache->addImage(kRedDot);
    for (Sprite* dot : m_dots) {
        if (gray)
            dot->setTexture(gray);
    }
    if (red)
        m_dots[page]->setTexture(red);
}
