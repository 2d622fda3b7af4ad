#pragma once
// What the pass overlay tells the page under it. Every choice does nothing unless
// the delegate says otherwise.
class DralPassPageDelegate {
public:
    virtual void mainPageButtonToggled() {}
    virtual void replayButtonToggled() {}
    virtual void nextLevelButtonToggled() {}

protected:
    // Delegates are never deleted through this interface.
    ~DralPassPageDelegate() = default;
};
