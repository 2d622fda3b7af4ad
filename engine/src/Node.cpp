/*
 * Implements the scene tree: a node holds references to its children, places them relative to
 * itself and draws them in order. addChild and detachChild keep m_parent and m_children in step
 * and carry a node on or off the stage; timers and actions go to shared runners and are paused
 * while the node is off stage. getLocalToParent caches one matrix, and getLocalToWorld and visit
 * multiply such matrices along the parents. Sorting is put off until needed, so code that depends
 * on child order must go through getChildren or sortChildrenIfNeeded.
 */
#include "engine/Node.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <typeinfo>

#include "engine/ActionRunner.h"
#include "engine/Actions.h"
#include "engine/Theatre.h"
#include "engine/RenderBackend.h"
#include "engine/TimerRunner.h"
#include "engine/Touch.h"
#include "engine/platform/Log.h"

namespace engine {

namespace {

// Shared by all parents and raised at each insertion, so siblings of equal draw order can be told
// apart by age.
unsigned long g_nextAddOrder = 1;
// startUpdates shares the node's timer keys with startTimer, so other timers must not use this
// one.
const char* const kUpdateKey = "__update";

// Multiplies two opacities on a 0 to 255 scale, rounding down: 128 under 128 gives 16384 / 255 =
// 64, while 255 leaves the other value unchanged.
uint8_t cascade(uint8_t own, uint8_t parentDisplayed)
{
    return static_cast<uint8_t>(static_cast<unsigned>(own) * parentDisplayed / 255u);
}

// Reads the length of a source name ("6Sprite") at `at`, moving past its digits.
size_t readLength(const char*& at)
{
    size_t length = 0;
    // isdigit needs a value in the range of unsigned char, hence the cast.
    while (std::isdigit(static_cast<unsigned char>(*at)))
        length = length * 10 + static_cast<size_t>(*at++ - '0');
    return length;
}

// The last name of a class's mangled type name ("N6engine6SpriteE", "12_GLOBAL__N_14ViewE",
// "Z4mainE5Local", "N6engine5BoxedIiEE"): the class itself, without namespaces, enclosing
// classes or functions and template arguments, whose names are skipped. Reading the
// mangling this far is all a dump needs; a full demangler costs the browser build 40 kB.
std::string lastSourceName(const char* mangled)
{
    std::string last;
    int templateDepth = 0;
    const char* at = mangled;
    const size_t size = std::strlen(mangled);
    while (*at) {
        if (std::isdigit(static_cast<unsigned char>(*at))) {
            const size_t length = readLength(at);
            // A length running past the end would make the assign and the skip below leave the
            // string.
            if (length > size - static_cast<size_t>(at - mangled))
                return mangled;  // not a mangling this reader knows
            if (templateDepth == 0)
                last.assign(at, length);
            at += length;
        } else if (*at == '_' && std::isdigit(static_cast<unsigned char>(at[1]))) {
            ++at;  // a local class's discriminator ("_0"): a number, not a name
            readLength(at);
        } else if (*at == 'I' || (templateDepth > 0 && (*at == 'N' || *at == 'L'))) {
            // Inside template arguments, nested names and literals also end in E, so N and L are
            // counted too. In "N6engine5BoxedIN3abc3FooEEE" the depth goes 1, 2, 1, 0 and the
            // result stays Boxed.
            ++templateDepth;
            ++at;
        } else if (*at == 'E' && templateDepth > 0) {
            --templateDepth;
            ++at;
        } else {
            ++at;
        }
    }
    return last.empty() ? mangled : last;
}

}  // namespace

Node::Node() : m_timerRunner(Theatre::shared()->getTimerRunner()), m_actionRunner(Theatre::shared()->getActionRunner())
{}

// Actions and timers are removed first, so the runners do not act on a destroyed node. Children
// lose m_parent before release because one kept alive by another reference must not point back
// here.
Node::~Node()
{
    m_actionRunner->removeActionsOf(this);
    m_timerRunner->stopTimersOf(this);
    std::vector<Node*> children;
    children.swap(m_children);
    for (Node* child : children) {
        child->m_parent = nullptr;
        child->release();
    }
}

Node* Node::create()
{
    Node* node = new Node();
    return adoptOrDelete(node, node->init());
}

bool Node::init()
{
    return true;
}

// --- children -----------------------------------------------------------------------

void Node::addChild(Node* child)
{
    addChild(child, child ? child->m_drawOrder : 0);
}

void Node::addChild(Node* child, int drawOrder)
{
    if (!child) {
        log("Node::addChild: null child ignored (parent %s)", className().c_str());
        return;
    }
    if (child->m_parent) {
        log("Node::addChild: %s already has a parent; not added", child->className().c_str());
        return;
    }
    for (const Node* n = this; n; n = n->m_parent) {
        if (n == child) {  // a loop in the tree would make every walk endless
            log("Node::addChild: %s cannot be a child of itself or of its own subtree", child->className().c_str());
            return;
        }
    }
    // The child is retained, linked and listed before it enters the stage, so its handlers can
    // already use its parent. onEnterStage runs first, and onEnterStageDone follows once that call
    // has returned.
    child->retain();
    child->m_parent = this;
    insertChild(child, drawOrder);
    if (m_onStage) {
        child->onEnterStage();
        child->onEnterStageDone();
    }
}

void Node::insertChild(Node* child, int z)
{
    markChanged();
    child->m_drawOrder = z;
    child->m_addOrder = g_nextAddOrder++;
    // The newest child goes after every sibling of lower or equal z.
    auto pos = std::upper_bound(m_children.begin(), m_children.end(), z,
                                [](int zz, const Node* n) { return zz < n->m_drawOrder; });
    // A list waiting for a sort cannot be searched by z, so the child is appended and the later
    // sort places it.
    if (m_childrenDirty) {
        m_children.push_back(child);
    } else {
        m_children.insert(pos, child);
    }
}

void Node::removeChild(Node* child, bool stopActivity)
{
    if (!child)
        return;
    auto it = std::find(m_children.begin(), m_children.end(), child);
    if (it == m_children.end())
        return;
    detachChild(child, static_cast<std::size_t>(it - m_children.begin()), stopActivity);
}

void Node::detachChild(Node* child, std::size_t index, bool stopActivity)
{
    // The child leaves the stage while still linked, so its exit handlers can reach the parent.
    if (child->m_onStage) {
        child->onExitStageStart();
        child->onExitStage();
    }
    // If this is skipped, timers and actions stay paused and run on when the child enters a stage
    // again.
    if (stopActivity)
        child->stopActivity();
    // onExitStage may have changed the list: look the child up again.
    if (index >= m_children.size() || m_children[index] != child) {
        auto it = std::find(m_children.begin(), m_children.end(), child);
        // An exit handler has already removed the child; going on would give up the parent's
        // reference twice.
        if (it == m_children.end())
            return;
        index = static_cast<std::size_t>(it - m_children.begin());
    }
    m_children.erase(m_children.begin() + static_cast<long>(index));
    markChanged();
    child->m_parent = nullptr;
    child->releaseLater();  // lives to the end of the step (see RefCounted.h)
}

void Node::removeFromParent(bool stopActivity)
{
    if (m_parent)
        m_parent->removeChild(this, stopActivity);
}

void Node::setChildDrawOrder(Node* child, int drawOrder)
{
    if (!child || child->m_parent != this)
        return;
    if (child->m_drawOrder != drawOrder)
        markChanged();
    // m_addOrder stays as it was, so a child moved from 0 to 5 and back to 0 regains its old place
    // among its siblings.
    child->m_drawOrder = drawOrder;
    m_childrenDirty = true;
}

const std::vector<Node*>& Node::getChildren() const
{
    sortChildrenIfNeeded();
    return m_children;
}

void Node::sortChildrenIfNeeded() const
{
    if (!m_childrenDirty)
        return;
    std::stable_sort(m_children.begin(), m_children.end(), [](const Node* a, const Node* b) {
        if (a->m_drawOrder != b->m_drawOrder)
            return a->m_drawOrder < b->m_drawOrder;
        return a->m_addOrder < b->m_addOrder;
    });
    m_childrenDirty = false;
}

// A parent has to be told so that it sorts again. Without one the value is just stored, and the
// one-argument addChild uses it later.
void Node::setDrawOrder(int z)
{
    if (m_parent) {
        m_parent->setChildDrawOrder(this, z);
    } else {
        m_drawOrder = z;
    }
}

// --- geometry -----------------------------------------------------------------------

void Node::setPosition(const Vec2& position)
{
    setGeometryField(m_position, position);
}

void Node::setPivot(const Vec2& pivot)
{
    setGeometryField(m_pivot, pivot);
}

Vec2 Node::getPivotInPixels() const
{
    // This also makes scale and rotation work about the corner, since getLocalToParent uses the
    // returned point as their centre.
    if (m_positionAtCorner)
        return Vec2(0, 0);
    return Vec2(m_pivot.x * m_size.width, m_pivot.y * m_size.height);
}

void Node::setPositionAtCorner(bool atCorner)
{
    setGeometryField(m_positionAtCorner, atCorner);
}

void Node::setSize(const Size& size)
{
    setGeometryField(m_size, size);
}

void Node::setScale(float scale)
{
    setScale(scale, scale);
}

void Node::setScale(float scaleX, float scaleY)
{
    setGeometryField(m_scaleX, scaleX);
    setGeometryField(m_scaleY, scaleY);
}

void Node::setScaleX(float scaleX)
{
    setGeometryField(m_scaleX, scaleX);
}

void Node::setRotation(float degrees)
{
    setGeometryField(m_rotation, degrees);
}

void Node::setVisible(bool visible)
{
    setDrawnField(m_visible, visible);
}

void Node::setOpacity(uint8_t opacity)
{
    setDrawnField(m_opacity, opacity);
}

// Applies the rule of visit from the bottom up: the walk ends at the root or below a parent that
// does not cascade its opacity.
uint8_t Node::getDrawnOpacity() const
{
    uint8_t parentDisplayed = 255;
    if (m_parent && m_parent->m_cascadeOpacity)
        parentDisplayed = m_parent->getDrawnOpacity();
    return cascade(m_opacity, parentDisplayed);
}

void Node::setColor(const Rgb& color)
{
    setDrawnField(m_color, color);
}

// Nodes off stage are not part of the picture, so their changes ask for no redraw.
void Node::markChanged() const
{
    if (m_onStage)
        Theatre::shared()->markDirty();
}

Rect Node::getBoundingBox() const
{
    return getLocalToParent().apply(Rect(0, 0, m_size.width, m_size.height));
}

Rect Node::getWorldBoundingBox() const
{
    return getLocalToWorld().apply(Rect(0, 0, m_size.width, m_size.height));
}

AffineTransform Node::getLocalToParent() const
{
    if (!m_transformDirty)
        return m_transform;
    // translate(position) · rotate(clockwise) · scale · translate(−pivot)
    float c = 1, s = 0;
    if (m_rotation != 0) {
        const double radians = static_cast<double>(m_rotation) * M_PI / 180.0;
        c = static_cast<float>(std::cos(radians));
        s = static_cast<float>(std::sin(radians));
    }
    AffineTransform t;
    t.a = c * m_scaleX;
    // The sign makes positive degrees clockwise with y pointing up: at 90 degrees the point (1, 0)
    // goes to (0, -1).
    t.b = -s * m_scaleX;
    t.c = s * m_scaleY;
    t.d = c * m_scaleY;
    const Vec2 ap = getPivotInPixels();
    // The offset makes the pivot land on m_position. For size 100×40, pivot (0.5, 0.5), position
    // (200, 100), scale 2 and no rotation, the pivot is at (50, 20), so tx = 200 - 100 = 100 and
    // ty = 100 - 40 = 60.
    t.tx = m_position.x - (t.a * ap.x + t.c * ap.y);
    t.ty = m_position.y - (t.b * ap.x + t.d * ap.y);
    m_transform = t;
    m_transformDirty = false;
    return t;
}

// The product is formed anew on each call, so moving an ancestor need not invalidate anything in
// its descendants.
AffineTransform Node::getLocalToWorld() const
{
    AffineTransform t = getLocalToParent();
    for (const Node* p = m_parent; p; p = p->m_parent)
        t = p->getLocalToParent().concat(t);
    return t;
}

AffineTransform Node::getWorldToLocal() const
{
    return getLocalToWorld().inverted();
}

Vec2 Node::toLocal(const Vec2& worldPoint) const
{
    return getWorldToLocal().apply(worldPoint);
}

Vec2 Node::toWorld(const Vec2& nodePoint) const
{
    return getLocalToWorld().apply(nodePoint);
}

Vec2 Node::toLocalFromPivot(const Vec2& worldPoint) const
{
    return toLocal(worldPoint) - getPivotInPixels();
}

Vec2 Node::touchToLocal(const Touch* touch) const
{
    return touch ? toLocal(touch->getLocation()) : Vec2();
}

// --- actions ------------------------------------------------------------------------

Action* Node::startAction(Action* action)
{
    if (!action) {
        log("Node::startAction: null action ignored (%s)", className().c_str());
        return nullptr;
    }
    // An action started off stage begins paused, and onEnterStage resumes it. The timer methods do
    // the same.
    m_actionRunner->addAction(action, this, !m_onStage);
    return action;
}

void Node::stopActions()
{
    m_actionRunner->removeActionsOf(this);
}

Action* Node::findAction(int tag) const
{
    return m_actionRunner->findAction(tag, this);
}

int Node::getActionCount() const
{
    return m_actionRunner->getActionCountOf(this);
}

// --- scheduling ---------------------------------------------------------------------

void Node::startTimer(const std::function<void(float)>& callback, const std::string& key, float interval)
{
    m_timerRunner->startTimer(callback, this, key, interval, !m_onStage);
}

void Node::startOneShotTimer(const std::function<void(float)>& callback, float delay, const std::string& key)
{
    m_timerRunner->startTimer(callback, this, key, 0, !m_onStage, 0, delay);
}

void Node::stopTimer(const std::string& key)
{
    m_timerRunner->stopTimer(key, this);
}

bool Node::hasTimer(const std::string& key) const
{
    return m_timerRunner->hasTimer(key, this);
}

void Node::stopTimers()
{
    m_timerRunner->stopTimersOf(this);
}

void Node::startUpdates()
{
    // The lambda holds a plain this pointer; the destructor's stopTimersOf call ends the timer
    // before that pointer goes bad.
    m_timerRunner->startTimer([this](float dt) { update(dt); }, this, kUpdateKey, 0, !m_onStage);
}

void Node::update(float dt)
{
    (void)dt;
}

// --- stage --------------------------------------------------------------------------

void Node::onEnterStage()
{
    // Set first, so that a child added by a handler below enters the stage at once in addChild.
    // The !m_onStage check then keeps it from entering twice.
    m_onStage = true;
    resume();
    // Handlers may add or remove children, so the loop runs over a copy. The m_parent check passes
    // over those removed meanwhile, which releaseLater keeps alive to the end of the step.
    std::vector<Node*> children = getChildren();
    for (Node* child : children)
        if (child->m_parent == this && !child->m_onStage)
            child->onEnterStage();
}

void Node::onEnterStageDone()
{
    std::vector<Node*> children = getChildren();
    for (Node* child : children)
        if (child->m_parent == this)
            child->onEnterStageDone();
}

void Node::onExitStageStart()
{
    std::vector<Node*> children = getChildren();
    for (Node* child : children)
        if (child->m_parent == this)
            child->onExitStageStart();
}

void Node::onExitStage()
{
    // Children leave first, so their handlers still find this node on stage and its timers not yet
    // paused.
    std::vector<Node*> children = getChildren();
    for (Node* child : children)
        if (child->m_parent == this && child->m_onStage)
            child->onExitStage();
    pause();
    m_onStage = false;
}

// Ends the timers and actions of the whole subtree for good, unlike pause, which keeps them for a
// later resume.
void Node::stopActivity()
{
    stopActions();
    stopTimers();
    std::vector<Node*> children = getChildren();
    for (Node* child : children)
        child->stopActivity();
}

void Node::pause()
{
    m_timerRunner->pauseOwner(this);
    m_actionRunner->pauseOwner(this);
}

void Node::resume()
{
    m_timerRunner->resumeOwner(this);
    m_actionRunner->resumeOwner(this);
}

// --- drawing ------------------------------------------------------------------------

void Node::visit(Renderer* renderer, const AffineTransform& parentToWorld, uint8_t parentOpacity)
{
    if (!m_visible)
        return;
    const AffineTransform world = parentToWorld.concat(getLocalToParent());
    const uint8_t displayed = cascade(m_opacity, parentOpacity);
    // Passing 255 lets children ignore this node's opacity when it does not cascade.
    const uint8_t passed = m_cascadeOpacity ? displayed : 255;
    sortChildrenIfNeeded();
    Rect clip;
    const bool cull = m_skipsChildrenOutsideClip && renderer->currentClip(clip);
    std::size_t i = 0;
    // Negative draw orders lie behind the node's own drawing: with children at -1, 0 and 2, the
    // order is -1, the node, 0, 2. The sort above lets one index serve both loops.
    for (; i < m_children.size() && m_children[i]->m_drawOrder < 0; ++i)
        if (!cull || !isHiddenByClip(m_children[i], world, clip))
            m_children[i]->visit(renderer, world, passed);
    draw(renderer, world, displayed);
    for (; i < m_children.size(); ++i)
        if (!cull || !isHiddenByClip(m_children[i], world, clip))
            m_children[i]->visit(renderer, world, passed);
}

// Only the child's own box is tested, not those of its descendants, so m_skipsChildrenOutsideClip
// suits parents whose children draw within their size. With a clip from 0 to 100, a child spanning
// 100 to 200 is skipped.
bool Node::isHiddenByClip(const Node* child, const AffineTransform& world, const Rect& clip) const
{
    const Size& size = child->m_size;
    const Rect box = world.concat(child->getLocalToParent()).apply(Rect(0, 0, size.width, size.height));
    // Touching edges are no overlap: a page that only borders the clip shows nothing.
    return box.getMaxX() <= clip.getMinX() || box.getMinX() >= clip.getMaxX() || box.getMaxY() <= clip.getMinY() ||
           box.getMinY() >= clip.getMaxY();
}

void Node::draw(Renderer* renderer, const AffineTransform& nodeToWorld, uint8_t drawnOpacity)
{
    (void)renderer;
    (void)nodeToWorld;
    (void)drawnOpacity;
}

// --- dump ---------------------------------------------------------------------------

std::string Node::className() const
{
    // typeid on the object itself yields its most derived class, so subclasses get their own name
    // in logs without overriding anything.
    return lastSourceName(typeid(*this).name());
}

std::string Node::dumpTexture() const
{
    return "";
}

std::string Node::dumpText() const
{
    return "";
}

}  // namespace engine
