#pragma once
// A row of dots, one per page, the selected one red and the rest grey. Dots touch
// (spacing = dot width) and are scaled with the screen width; each dot is centred on
// its place, so the row reaches half a dot left of the indicator's origin.
//
// More dots than fit across the screen (two dots' room kept free) would run off the
// sides, so then only a window of them is shown: as many as fit, slid along so that
// the selected dot stays in it (centred where the ends allow). The indicator's size is
// that of the window; the dots outside it are hidden.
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
    void showWindowAround(int page);

    int m_pageCount = 0;
    int m_windowSize = 0;   // dots shown at once
    int m_windowFirst = 0;  // first dot shown
    float m_dotWidth = 0;
    std::vector<engine::Sprite*> m_dots;  // owned by the node tree, one per page
};
