#pragma once
// A node of the scene graph: a place (position, pivot, scale, rotation) in its
// parent's space, a size, opacity and colour, and an ordered list of children.
//
// Coordinates: y up, origin at the lower left, one unit per surface pixel. A node's
// transform is translate(position) · rotate(rotation, clockwise for positive degrees) ·
// scale(x, y) · translate(−pivot × size): the pivot is the point of the node that sits
// at its position and that it turns and scales about. Nodes placed by their corner
// (scenes, layers, menus: setPositionAtCorner) use no pivot offset, so their position
// is their lower-left corner. Transforms compose down the tree.
//
// Opacity cascades: a node is drawn with drawn opacity = own × parent's drawn / 255 (a
// parent with cascading switched off passes 255). Colour belongs to the node.
//
// Drawing order: children sorted by draw order, then by the order they were added;
// children with a draw order below 0 are drawn before their parent, the others after
// it. An invisible node hides its whole subtree.
//
// Stage: a node is on stage while it is in the current scene (between onEnterStage and
// onExitStage). Its activity, its actions and timers, runs only then; it is kept while
// the node is off stage and ended by stopActivity() (removeChild with stopActivity, or
// destruction).
//
// Making one: create(...) constructs, initialises and hands the node to the release
// pool through adoptOrDelete (engine/RefCounted.h); a subclass overrides init(), or
// adds an init(...) of its own arguments, and keeps its constructor to itself.
//
// Safety: adding, removing and reordering children while the tree is walked (from a
// touch callback, an action, a timer) is allowed: walks go over snapshots and removed
// children are handed to the release pool, so they live to the end of the step.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "engine/RefCounted.h"
#include "engine/Types.h"

namespace engine {

class Action;
class ActionRunner;
class Renderer;
class TimerRunner;
class Touch;

class Node : public RefCounted {
public:
    static Node* create();
    ~Node() override;

    // --- children -------------------------------------------------------------------
    virtual void addChild(Node* child);
    virtual void addChild(Node* child, int drawOrder);
    virtual void removeChild(Node* child, bool stopActivity = true);
    void removeFromParent(bool stopActivity = true);
    // In drawing order: draw order, then order of adding.
    const std::vector<Node*>& getChildren() const;
    std::size_t getChildCount() const { return m_children.size(); }
    Node* getParent() const { return m_parent; }

    // --- geometry -------------------------------------------------------------------
    virtual void setPosition(const Vec2& position);
    void setPosition(float x, float y) { setPosition(Vec2(x, y)); }
    const Vec2& getPosition() const { return m_position; }
    float getPositionX() const { return m_position.x; }
    float getPositionY() const { return m_position.y; }

    // In units of the size: (0, 0) lower left, (0.5, 0.5) centre.
    virtual void setPivot(const Vec2& pivot);
    // The pivot in pixels of the node's own space, or (0, 0) while the node is placed by
    // its corner.
    Vec2 getPivotInPixels() const;
    // On: the position is the lower-left corner whatever the pivot.
    void setPositionAtCorner(bool atCorner);

    virtual void setSize(const Size& size);
    const Size& getSize() const { return m_size; }

    virtual void setScale(float scale);
    void setScale(float scaleX, float scaleY);
    virtual void setScaleX(float scaleX);
    // The x scale (callers that scale uniformly).
    float getScale() const { return m_scaleX; }
    float getScaleX() const { return m_scaleX; }
    float getScaleY() const { return m_scaleY; }

    // Degrees; positive turns clockwise.
    virtual void setRotation(float degrees);
    float getRotation() const { return m_rotation; }

    virtual void setVisible(bool visible);
    bool isVisible() const { return m_visible; }

    virtual void setOpacity(uint8_t opacity);
    uint8_t getOpacity() const { return m_opacity; }
    // Own opacity times the cascading ancestors' opacities (see the header paragraph).
    uint8_t getDrawnOpacity() const;
    void setOpacityCascades(bool enabled) { setDrawnField(m_cascadeOpacity, enabled); }
    bool opacityCascades() const { return m_cascadeOpacity; }

    virtual void setColor(const Rgb& color);
    const Rgb& getColor() const { return m_color; }

    void setDrawOrder(int z);
    int getDrawOrder() const { return m_drawOrder; }
    void setTag(int tag) { m_tag = tag; }
    int getTag() const { return m_tag; }
    void setName(const std::string& name) { m_name = name; }
    const std::string& getName() const { return m_name; }

    // The node's rectangle (0, 0, w, h) transformed to the parent's space
    // (axis-aligned bounds).
    Rect getBoundingBox() const;
    // The same rectangle in world space (window pixels, y up): what the node covers on
    // screen.
    Rect getWorldBoundingBox() const;

    AffineTransform getLocalToParent() const;
    AffineTransform getLocalToWorld() const;
    AffineTransform getWorldToLocal() const;
    // World = window pixels, y up. toLocalFromPivot measures from the pivot rather than
    // from the lower-left corner.
    Vec2 toLocal(const Vec2& worldPoint) const;
    Vec2 toWorld(const Vec2& nodePoint) const;
    Vec2 toLocalFromPivot(const Vec2& worldPoint) const;
    Vec2 touchToLocal(const Touch* touch) const;

    // --- actions --------------------------------------------------------------------
    // Starts the action on this node (retained by the action runner); returns it.
    Action* startAction(Action* action);
    void stopActions();
    Action* findAction(int tag) const;
    int getActionCount() const;

    // --- timers ---------------------------------------------------------------------
    // Calls callback(seconds since its last call) every `interval` seconds of game time
    // (0: every step) while the node is on stage. A second timer with the same key
    // replaces the first.
    void startTimer(const std::function<void(float)>& callback, const std::string& key, float interval = 0);
    // Once, after `delay` seconds.
    void startOneShotTimer(const std::function<void(float)>& callback, float delay, const std::string& key);
    void stopTimer(const std::string& key);
    bool hasTimer(const std::string& key) const;
    void stopTimers();
    // update(dt) on every step while on stage.
    void startUpdates();
    virtual void update(float dt);

    // --- stage ----------------------------------------------------------------------
    // Called on the node and then on its children (onExitStage*: children first).
    virtual void onEnterStage();
    virtual void onEnterStageDone();
    virtual void onExitStageStart();
    virtual void onExitStage();
    // Stops the actions and timers of this node and its subtree.
    virtual void stopActivity();
    bool isOnStage() const { return m_onStage; }
    // Pause or resume this node's actions and timers (onEnterStage/onExitStage do it too).
    void pause();
    void resume();

    // --- drawing --------------------------------------------------------------------
    // Visits the subtree: skips invisible nodes, composes the transform and opacity,
    // draws children with a draw order below 0, this node, then the rest.
    virtual void visit(Renderer* renderer, const AffineTransform& parentToWorld, uint8_t parentOpacity);
    // On: children whose box lies wholly outside the renderer's clip are not visited at
    // all. For containers whose children draw only inside their own box, such as the
    // pages of a paged view, so that pages off screen cost nothing a frame.
    void setSkipsChildrenOutsideClip(bool skip) { m_skipsChildrenOutsideClip = skip; }
    // Emits this node's own triangles (nothing for a plain node).
    virtual void draw(Renderer* renderer, const AffineTransform& nodeToWorld, uint8_t drawnOpacity);

    // --- dump -----------------------------------------------------------------------
    // The C++ class name without namespace, e.g. "Sprite" or "ColorLayer".
    std::string className() const;
    // Resource path of the image shown ("" if none).
    virtual std::string dumpTexture() const;
    // Label or title text ("" if none).
    virtual std::string dumpText() const;

protected:
    Node();
    virtual bool init();
    void sortChildrenIfNeeded() const;
    // Transform dirtiness: subclasses that move themselves call it after changing any
    // geometry field directly.
    void markTransformDirty()
    {
        markChanged();
        m_transformDirty = true;
    }
    // What this node shows has changed: while it is on stage, the theatre's next frame
    // must be drawn (Theatre::isDirty). Every setter of what a node draws calls it.
    void markChanged() const;
    // The body of a setter of something the node draws: the field takes the value, and
    // the node counts as changed only when the value differs.
    template <typename T>
    void setDrawnField(T& field, const T& value)
    {
        if (!(value == field))
            markChanged();
        field = value;
    }
    // The same for a field the transform is made from.
    template <typename T>
    void setGeometryField(T& field, const T& value)
    {
        setDrawnField(field, value);
        m_transformDirty = true;
    }

    Vec2 m_position;
    Vec2 m_pivot;
    Size m_size;
    float m_scaleX = 1, m_scaleY = 1;
    float m_rotation = 0;
    bool m_positionAtCorner = false;
    bool m_visible = true;
    uint8_t m_opacity = 255;
    bool m_cascadeOpacity = true;
    Rgb m_color;
    int m_drawOrder = 0;
    int m_tag = -1;
    std::string m_name;
    bool m_onStage = false;
    Node* m_parent = nullptr;  // not retained

private:
    void insertChild(Node* child, int z);
    void setChildDrawOrder(Node* child, int drawOrder);
    bool isHiddenByClip(const Node* child, const AffineTransform& world, const Rect& clip) const;
    void detachChild(Node* child, std::size_t index, bool stopActivity);

    mutable std::vector<Node*> m_children;  // retained
    mutable bool m_childrenDirty = false;   // order needs sorting
    bool m_skipsChildrenOutsideClip = false;
    unsigned long m_addOrder = 0;
    mutable AffineTransform m_transform;
    mutable bool m_transformDirty = true;
    TimerRunner* m_timerRunner;    // the theatre's, fixed at construction
    ActionRunner* m_actionRunner;  // likewise
};

}  // namespace engine
