#include "engine/Node.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <typeinfo>

#include "engine/ActionRunner.h"
#include "engine/Actions.h"
#include "engine/Director.h"
#include "engine/RenderBackend.h"
#include "engine/Scheduler.h"
#include "engine/Touch.h"
#include "engine/platform/Log.h"

namespace engine {

namespace {

unsigned long g_nextOrderOfArrival = 1;
const char* const kUpdateKey = "__update";

uint8_t cascade(uint8_t own, uint8_t parentDisplayed)
{
    return static_cast<uint8_t>(static_cast<unsigned>(own) * parentDisplayed / 255u);
}

// Reads the length of a source name ("6Sprite") at `at`, moving past its digits.
size_t readLength(const char*& at)
{
    size_t length = 0;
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
            if (length > size - static_cast<size_t>(at - mangled))
                return mangled;  // not a mangling this reader knows
            if (templateDepth == 0)
                last.assign(at, length);
            at += length;
        } else if (*at == '_' && std::isdigit(static_cast<unsigned char>(at[1]))) {
            ++at;  // a local class's discriminator ("_0"): a number, not a name
            readLength(at);
        } else if (*at == 'I' || (templateDepth > 0 && (*at == 'N' || *at == 'L'))) {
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

Node::Node() : m_scheduler(Director::shared()->getScheduler()), m_actionManager(Director::shared()->getActionRunner())
{}

Node::~Node()
{
    m_actionManager->removeAllActionsFromTarget(this);
    m_scheduler->unscheduleAllForTarget(this);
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
    addChild(child, child ? child->m_localZOrder : 0);
}

void Node::addChild(Node* child, int localZOrder)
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
    child->retain();
    child->m_parent = this;
    insertChild(child, localZOrder);
    if (m_running) {
        child->onEnter();
        child->onEnterDone();
    }
}

void Node::insertChild(Node* child, int z)
{
    markChanged();
    child->m_localZOrder = z;
    child->m_orderOfArrival = g_nextOrderOfArrival++;
    // The newest child goes after every sibling of lower or equal z.
    auto pos = std::upper_bound(m_children.begin(), m_children.end(), z,
                                [](int zz, const Node* n) { return zz < n->m_localZOrder; });
    if (m_childrenDirty) {
        m_children.push_back(child);
    } else {
        m_children.insert(pos, child);
    }
}

void Node::removeChild(Node* child, bool cleanup)
{
    if (!child)
        return;
    auto it = std::find(m_children.begin(), m_children.end(), child);
    if (it == m_children.end())
        return;
    detachChild(child, static_cast<std::size_t>(it - m_children.begin()), cleanup);
}

void Node::detachChild(Node* child, std::size_t index, bool cleanup)
{
    if (child->m_running) {
        child->onExitStart();
        child->onExit();
    }
    if (cleanup)
        child->cleanup();
    // onExit may have changed the list: look the child up again.
    if (index >= m_children.size() || m_children[index] != child) {
        auto it = std::find(m_children.begin(), m_children.end(), child);
        if (it == m_children.end())
            return;
        index = static_cast<std::size_t>(it - m_children.begin());
    }
    m_children.erase(m_children.begin() + static_cast<long>(index));
    markChanged();
    child->m_parent = nullptr;
    child->releaseLater();  // lives to the end of the step (see RefCounted.h)
}

void Node::removeFromParent()
{
    removeFromParentCleaning(true);
}

void Node::removeFromParentCleaning(bool cleanup)
{
    if (m_parent)
        m_parent->removeChild(this, cleanup);
}

void Node::reorderChild(Node* child, int localZOrder)
{
    if (!child || child->m_parent != this)
        return;
    if (child->m_localZOrder != localZOrder)
        markChanged();
    child->m_localZOrder = localZOrder;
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
        if (a->m_localZOrder != b->m_localZOrder)
            return a->m_localZOrder < b->m_localZOrder;
        return a->m_orderOfArrival < b->m_orderOfArrival;
    });
    m_childrenDirty = false;
}

void Node::setLocalZOrder(int z)
{
    if (m_parent) {
        m_parent->reorderChild(this, z);
    } else {
        m_localZOrder = z;
    }
}

// --- geometry -----------------------------------------------------------------------

void Node::setPosition(const Vec2& position)
{
    setGeometryField(m_position, position);
}

void Node::setAnchorPoint(const Vec2& anchor)
{
    setGeometryField(m_anchorPoint, anchor);
}

Vec2 Node::getAnchorInPixels() const
{
    if (m_ignoreAnchorPointForPosition)
        return Vec2(0, 0);
    return Vec2(m_anchorPoint.x * m_contentSize.width, m_anchorPoint.y * m_contentSize.height);
}

void Node::setPositionAtCorner(bool ignore)
{
    setGeometryField(m_ignoreAnchorPointForPosition, ignore);
}

void Node::setContentSize(const Size& size)
{
    setGeometryField(m_contentSize, size);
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

uint8_t Node::getDisplayedOpacity() const
{
    uint8_t parentDisplayed = 255;
    if (m_parent && m_parent->m_cascadeOpacity)
        parentDisplayed = m_parent->getDisplayedOpacity();
    return cascade(m_opacity, parentDisplayed);
}

void Node::setColor(const Rgb& color)
{
    setDrawnField(m_color, color);
}

void Node::markChanged() const
{
    if (m_running)
        Director::shared()->markDirty();
}

Rect Node::getBoundingBox() const
{
    return getLocalToParent().apply(Rect(0, 0, m_contentSize.width, m_contentSize.height));
}

Rect Node::getWorldBoundingBox() const
{
    return getLocalToWorld().apply(Rect(0, 0, m_contentSize.width, m_contentSize.height));
}

AffineTransform Node::getLocalToParent() const
{
    if (!m_transformDirty)
        return m_transform;
    // translate(position) · rotate(clockwise) · scale · translate(−anchor)
    float c = 1, s = 0;
    if (m_rotation != 0) {
        const double radians = static_cast<double>(m_rotation) * M_PI / 180.0;
        c = static_cast<float>(std::cos(radians));
        s = static_cast<float>(std::sin(radians));
    }
    AffineTransform t;
    t.a = c * m_scaleX;
    t.b = -s * m_scaleX;
    t.c = s * m_scaleY;
    t.d = c * m_scaleY;
    const Vec2 ap = getAnchorInPixels();
    t.tx = m_position.x - (t.a * ap.x + t.c * ap.y);
    t.ty = m_position.y - (t.b * ap.x + t.d * ap.y);
    m_transform = t;
    m_transformDirty = false;
    return t;
}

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

Vec2 Node::toWorldSpace(const Vec2& nodePoint) const
{
    return getLocalToWorld().apply(nodePoint);
}

Vec2 Node::toLocalFromCentre(const Vec2& worldPoint) const
{
    return toLocal(worldPoint) - getAnchorInPixels();
}

Vec2 Node::touchToLocal(const Touch* touch) const
{
    return touch ? toLocal(touch->getLocation()) : Vec2();
}

// --- actions ------------------------------------------------------------------------

Action* Node::runAction(Action* action)
{
    if (!action) {
        log("Node::runAction: null action ignored (%s)", className().c_str());
        return nullptr;
    }
    m_actionManager->addAction(action, this, !m_running);
    return action;
}

void Node::stopAllActions()
{
    m_actionManager->removeAllActionsFromTarget(this);
}

Action* Node::getActionByTag(int tag) const
{
    return m_actionManager->getActionByTag(tag, this);
}

int Node::getNumberOfRunningActions() const
{
    return m_actionManager->getNumberOfRunningActionsInTarget(this);
}

// --- scheduling ---------------------------------------------------------------------

void Node::schedule(const std::function<void(float)>& callback, const std::string& key, float interval)
{
    m_scheduler->schedule(callback, this, key, interval, !m_running);
}

void Node::scheduleOnce(const std::function<void(float)>& callback, float delay, const std::string& key)
{
    m_scheduler->schedule(callback, this, key, 0, !m_running, 0, delay);
}

void Node::unschedule(const std::string& key)
{
    m_scheduler->unschedule(key, this);
}

bool Node::isScheduled(const std::string& key) const
{
    return m_scheduler->isScheduled(key, this);
}

void Node::unscheduleAllCallbacks()
{
    m_scheduler->unscheduleAllForTarget(this);
}

void Node::startUpdates()
{
    m_scheduler->schedule([this](float dt) { update(dt); }, this, kUpdateKey, 0, !m_running);
}

void Node::update(float dt)
{
    (void)dt;
}

// --- stage --------------------------------------------------------------------------

void Node::onEnter()
{
    m_running = true;
    resume();
    std::vector<Node*> children = getChildren();
    for (Node* child : children)
        if (child->m_parent == this && !child->m_running)
            child->onEnter();
}

void Node::onEnterDone()
{
    std::vector<Node*> children = getChildren();
    for (Node* child : children)
        if (child->m_parent == this)
            child->onEnterDone();
}

void Node::onExitStart()
{
    std::vector<Node*> children = getChildren();
    for (Node* child : children)
        if (child->m_parent == this)
            child->onExitStart();
}

void Node::onExit()
{
    std::vector<Node*> children = getChildren();
    for (Node* child : children)
        if (child->m_parent == this && child->m_running)
            child->onExit();
    pause();
    m_running = false;
}

void Node::cleanup()
{
    stopAllActions();
    unscheduleAllCallbacks();
    std::vector<Node*> children = getChildren();
    for (Node* child : children)
        child->cleanup();
}

void Node::pause()
{
    m_scheduler->pauseTarget(this);
    m_actionManager->pauseTarget(this);
}

void Node::resume()
{
    m_scheduler->resumeTarget(this);
    m_actionManager->resumeTarget(this);
}

// --- drawing ------------------------------------------------------------------------

void Node::visit(Renderer* renderer, const AffineTransform& parentToWorld, uint8_t parentOpacity)
{
    if (!m_visible)
        return;
    const AffineTransform world = parentToWorld.concat(getLocalToParent());
    const uint8_t displayed = cascade(m_opacity, parentOpacity);
    const uint8_t passed = m_cascadeOpacity ? displayed : 255;
    sortChildrenIfNeeded();
    Rect clip;
    const bool cull = m_skipsChildrenOutsideClip && renderer->currentClip(clip);
    std::size_t i = 0;
    for (; i < m_children.size() && m_children[i]->m_localZOrder < 0; ++i)
        if (!cull || !isHiddenByClip(m_children[i], world, clip))
            m_children[i]->visit(renderer, world, passed);
    draw(renderer, world, displayed);
    for (; i < m_children.size(); ++i)
        if (!cull || !isHiddenByClip(m_children[i], world, clip))
            m_children[i]->visit(renderer, world, passed);
}

bool Node::isHiddenByClip(const Node* child, const AffineTransform& world, const Rect& clip) const
{
    const Size& size = child->m_contentSize;
    const Rect box = world.concat(child->getLocalToParent()).apply(Rect(0, 0, size.width, size.height));
    // Touching edges are no overlap: a page that only borders the clip shows nothing.
    return box.getMaxX() <= clip.getMinX() || box.getMinX() >= clip.getMaxX() || box.getMaxY() <= clip.getMinY() ||
           box.getMinY() >= clip.getMaxY();
}

void Node::draw(Renderer* renderer, const AffineTransform& nodeToWorld, uint8_t displayedOpacity)
{
    (void)renderer;
    (void)nodeToWorld;
    (void)displayedOpacity;
}

// --- dump ---------------------------------------------------------------------------

std::string Node::className() const
{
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
