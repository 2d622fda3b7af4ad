#pragma once
// Steps the running actions of every node, in the order they were started. Actions may
// be started or stopped, and nodes removed, from inside an action's step: the walk goes
// over a snapshot, a stopped action is skipped from then on, and actions started
// during the walk get their first step on the next step. Actions of a paused target
// (a node off stage) keep their place and do not advance.
//
// Actions are also kept per target and per action, so starting an action or removing a
// node's actions costs time in that node's own actions only, never in the number of
// actions elsewhere: a tree of many thousand nodes is built and freed in linear time.
#include <list>
#include <memory>
#include <unordered_map>
#include <unordered_set>
#include <vector>

namespace engine {

class Action;
class Node;

class ActionRunner {
public:
    ActionRunner() = default;
    ~ActionRunner();

    // Retains the action and starts it on the target.
    void addAction(Action* action, Node* target, bool paused);
    void removeAction(Action* action);
    void removeTaggedAction(int tag, Node* target);
    void removeActionsOf(Node* target);
    void removeAllActions();
    Action* findAction(int tag, const Node* target) const;
    int getActionCountOf(const Node* target) const;
    std::size_t size() const;

    // Holds (and lets go again) the actions of the target node.
    void pauseOwner(Node* target);
    void resumeOwner(Node* target);

    void step(float dt);

private:
    struct Entry;
    using EntryPtr = std::shared_ptr<Entry>;
    struct Entry {
        Action* action;  // retained
        Node* target;
        bool removed = false;
        std::list<EntryPtr>::iterator place;  // in m_order while not removed
    };
    void removeEntry(const EntryPtr& entry);

    std::list<EntryPtr> m_order;                                        // every running action, in the order started
    std::unordered_map<const Node*, std::vector<EntryPtr>> m_byTarget;  // in the order started
    std::unordered_map<const Action*, EntryPtr> m_byAction;
    std::vector<EntryPtr> m_snapshot;  // the walk's copy of m_order, kept for its capacity
    std::unordered_set<const Node*> m_paused;
    bool m_updating = false;
};

}  // namespace engine
