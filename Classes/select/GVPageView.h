#pragma once
// A horizontally paged view: a window one page wide over a row of equal pages. The
// finger drags the row; when it lifts, the row slides to the previous, the next or
// the same page, judged only by the net distance between where the touch began and
// where it ended (more than 8% of a page turns it). A page change made by a swipe is
// reported to the target when the slide starts.
//
// The view is a multi-touch handler at priority 0, so it sees every touch
// that no single-touch handler (a button, a menu) claimed and kept. Its strip
// spans y from -height/2 to +height/2 around the view's position.
//
// A touch that begins while a slide is still moving stops the slide where it is and
// the drag carries on from there, so the content never jumps under the finger.
#include <functional>

#include "engine/Layer.h"
#include "engine/ScrollView.h"

class GVPageView;
using GVPageViewCallback = std::function<void(GVPageView*)>;

class GVPageView : public engine::Layer {
public:
    static GVPageView* create(const engine::Size& pageSize);
    virtual bool initWithPageSize(const engine::Size& pageSize);

    void addPage(engine::Node* page);
    // A row of many pages whose nodes are made only as they come near the window: room
    // for count pages without nodes, each placed later with placePage (and taken away
    // again with removeFromParent) by the owner.
    void setPageCount(int count);
    // Puts the node of page index (0 .. page count - 1) in its place in the row; drawn
    // in page order whatever order the nodes come in.
    void placePage(int index, engine::Node* page);
    void setSelectedPage(int page);
    // The target is not retained; the callback runs only while both are set.
    void setTarget(engine::Node* target, GVPageViewCallback callback);

    void slideToPrePage();
    void slideToNextPage();
    void slideToCurPage();

    int getCurrentPage() const { return m_currentPage; }
    int getPageCount() const { return m_pageCount; }
    engine::ScrollView* getScrollView() const { return m_scrollView; }

    void onEnterStage() override;
    void onExitStage() override;
    void onTouchesDown(const std::vector<engine::Touch*>& touches) override;
    void onTouchesMove(const std::vector<engine::Touch*>& touches) override;
    void onTouchesUp(const std::vector<engine::Touch*>& touches) override;
    void onTouchesCancel(const std::vector<engine::Touch*>& touches) override;

private:
    void slideTo(int page);
    void notifyTarget();

    engine::Size m_pageSize;  // every page and the visible window
    int m_pageCount = 0;
    int m_currentPage = 0;             // the page the view rests on (or slides to)
    engine::Node* m_target = nullptr;  // not owned
    GVPageViewCallback m_callback;
    engine::Vec2 m_touchStart;                   // where the current touch began
    engine::Vec2 m_lastTouch;                    // the touch at the previous event
    float m_dragOffset = 0;                      // -page * width at rest; follows the finger
    engine::ScrollView* m_scrollView = nullptr;  // child; its container holds the pages
    bool m_active = false;                       // on stage; touches are ignored otherwise
};
