#pragma once
// A row of dots, one per page, the selected one red and the rest grey. Dots touch
// (spacing = dot width) and are scaled with the screen width; each dot is centred on
// its place, so the row reaches half a dot left of the indicator's origin.
//
// More dots than fit across the screen (two dots' room kept free) would run off the
// sides, so then only a window of them is shown: as many as fit, slid along so that
// the selected dot stays in it (centred where the ends allow). The content size is
// that of the window. Only the dots of the window exist: a category of thousands of
// pages makes as many dots as a screen shows, each as it comes into the window.
#include <map>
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
    // One dot per page, in page order (makes the dots outside the window, hidden, and
    // from then on keeps every dot).
    const std::vector<engine::Sprite*>& getDots();

private:
    engine::Sprite* dot(int page);
    void showWindowAround(int page);

    int m_pageCount = 0;
    int m_windowSize = 0;   // dots shown at once
    int m_windowFirst = 0;  // first dot shown
    int m_pressed = -1;     // the red dot's page, -1 before any
    float m_scale = 1;      // the screen width's, when the row was made
    engine::Size m_dotSize;
    std::map<int, engine::Sprite*> m_dots;   // by page: children, the window's (every page's once m_keepAll)
    bool m_keepAll = false;                  // every dot made and kept (getDots)
    std::vector<engine::Sprite*> m_allDots;  // what getDots hands out once m_keepAll
};
