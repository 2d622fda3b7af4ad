#pragma once
// A row of dots, one per page, the selected one red and the rest grey. Dots touch
// (spacing = dot width) and are scaled with the screen width; each dot is centred on
// its place, so the row reaches half a dot left of the indicator's origin.
#include <vector>

#include "engine/Layer.h"
#include "engine/Sprite.h"

class QZPageIndicator : public engine::Layer {
public:
    static QZPageIndicator* create(int pageCount);
    virtual bool initWithPageNumber(int pageCount);

    // Out-of-range pages (negative ones too) are ignored.
    void setPageSelected(int page);

    int getPageCount() const { return m_pageCount; }
    const std::vector<engine::Sprite*>& getDots() const { return m_dots; }

private:
    int m_pageCount = 0;
    std::vector<engine::Sprite*> m_dots;  // owned by the node tree, one per page
};
