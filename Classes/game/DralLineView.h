#pragma once
// One line of a level on screen: a nine-slice bar stretched between its two dot
// views and turned to their direction. Grey until the player traces it, rose after.
// It registers itself with both dots when constructed so that a moving dot (in the
// editor) re-lays it. A one-way line carries chevrons along its bar pointing from its
// first dot to its second, in its overlay (DralLineOverlay), which a DralLineLayer
// draws above every line; the layer also places them clear of the lines that cross
// this one. A line traced twice is drawn doubled, with a "2" badge (in the overlay
// too), until its first pass; then it is an ordinary grey bar until its second lights
// it. The hidden delete button is the editor's, in the overlay too.
#include <map>
#include <string>
#include <vector>

#include "engine/NineSliceSprite.h"

namespace engine {
class Menu;
class Sprite;
}  // namespace engine
struct ArrowheadRow;
struct DralLine;
class DralFigureDeleteDelegate;
class DralDotView;
class DralLineOverlay;

enum DralLineState {
    kDralLineStateNormal = 0,   // grey (doubled, with its badge, for a twice line not traced yet)
    kDralLineStateTouched = 1,  // rose: traced as often as it must be
};

class DralLineView : public engine::NineSliceSprite {
public:
    // Null when either dot view is missing or the bar image cannot be loaded; in
    // that case neither dot keeps a reference to the discarded view. The delegate hears
    // the delete button; null where nothing is deleted.
    static DralLineView* create(DralDotView* first, DralDotView* second, DralFigureDeleteDelegate* deleteDelegate,
                                DralLine* line);
    // The view of a line between two of a page's dot views (by dot id). A line naming
    // a dot the page does not show has nothing to hang on: null, and a log line that
    // starts with the page's name.
    static DralLineView* createOnPage(const std::map<int, DralDotView*>& dotViews, DralLine* line,
                                      DralFigureDeleteDelegate* deleteDelegate, const char* pageName);
    virtual ~DralLineView();

    // Re-lays the bar between its dots, and its chevrons by the line's one-way flag.
    void updateView();
    void setLineState(DralLineState state);
    DralLineState getLineState() const { return m_lineState; }
    // The blink of a step refused for the line's way: a bar of its own colour while
    // on, the image of the line's state again when off. The state is untouched.
    void setRefusedLook(bool refused);
    // How many times the stroke has traced the line: rose once that is every pass it
    // needs, grey before; a twice line loses its doubled look at its first pass.
    void setPassesMade(int passes);
    int getPassesMade() const { return m_passesMade; }
    // Whether the line shows its doubled bar and its badge (a twice line before its
    // first pass, and whenever it is not lit in the editor).
    bool showsTwiceLook() const;
    // The badge of a twice line; null for other lines.
    engine::Sprite* getTwiceMark() const { return m_twiceMark; }

    void showDelMenu();
    void hideDelMenu();
    bool isDelMenuShown() const;
    void del_line_toggled(engine::RefCounted* sender);

    // Whether the line joins a and b, in either direction.
    bool dotExistAtLine(const DralDotView* a, const DralDotView* b) const;
    std::vector<int> getDotIDList() const;
    const std::vector<DralDotView*>& getDotViews() const { return m_dotViews; }

    DralLine* getLine() const { return m_line; }
    bool isOneWay() const;
    // The chevrons shown (none for a two-way line), in order from the first dot; placed
    // first if the line layer has yet to place them.
    const std::vector<engine::Sprite*>& getArrows() const;
    DralLineOverlay* getOverlay() const { return m_overlay; }

    // Lays the chevrons at these heads (in the frame of the view's parent, as its dots
    // stand); an empty row takes them away. The line layer calls it; a view outside one
    // places its own, as if it were the only line.
    void showArrowheads(const ArrowheadRow& row);
    // The radius the chevrons keep from dots and crossings in the page's frame: the
    // visible dot's, scaled like the dots.
    static float arrowheadDotRadius();
    // Room along the bar a chevron needs, in image pixels (scaled like the dots); heads
    // placed closer than that are drawn smaller, down to kSmallestArrowhead.
    static constexpr float kArrowheadRoom = 20;
    static constexpr float kSmallestArrowhead = 0.6f;

    // The line layer's second pass: the overlay, in the frame this view has under
    // `parentToWorld`.
    void visitOverlay(engine::Renderer* renderer, const engine::AffineTransform& parentToWorld, uint8_t parentOpacity);

protected:
    using engine::NineSliceSprite::init;
    bool init(const std::string& file, const engine::Rect& rect, const engine::Rect& centreRect);

private:
    DralLineView(DralDotView* first, DralDotView* second);
    // Shows a whole bar image; false, with a log line, when it cannot be loaded.
    bool showBarImage(const char* path);
    // The chevrons again: by the line layer, or alone outside one.
    void placeArrows();
    void layTwiceMark();
    // Puts the bar's image and the badge in line with the state, the passes made and a
    // refusal's blink.
    void showLook();

    DralLine* m_line = nullptr;                            // not owned; the level owns it
    engine::Size m_lineSize;                               // width: segment length (whole pixels); height: thickness
    std::vector<DralDotView*> m_dotViews;                  // first, second; not owned
    DralLineOverlay* m_overlay = nullptr;                  // child: chevrons and delete menu
    engine::Menu* m_delMenu = nullptr;                     // in the overlay; null if its image is missing
    std::vector<engine::Sprite*> m_arrows;                 // in the overlay, the one-way chevrons
    DralFigureDeleteDelegate* m_deleteDelegate = nullptr;  // not owned; may be null
    DralLineState m_lineState = kDralLineStateNormal;
    int m_passesMade = 0;
    engine::Sprite* m_twiceMark = nullptr;  // child, a twice line's badge
    const char* m_image = nullptr;          // the bar's image shown now
    bool m_refused = false;                 // a refused step's blink is on
    std::vector<float> m_headsAlong;        // each chevron's distance from the first dot
};
