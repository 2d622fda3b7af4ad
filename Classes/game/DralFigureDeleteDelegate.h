#pragma once
// What a dot or line view's delete button tells the page that shows it. Only the
// editor shows those buttons; a page that does not delete passes no delegate, and
// every notice does nothing unless the delegate says otherwise.
class DralDotView;
class DralLineView;

class DralFigureDeleteDelegate {
public:
    // The dot view has no line attached any more (the view refuses before asking).
    virtual void dotDeleteToggled(DralDotView* /*view*/) {}
    // The line view has already taken itself off both of its dots.
    virtual void lineDeleteToggled(DralLineView* /*view*/) {}

protected:
    // Delegates are never deleted through this interface.
    ~DralFigureDeleteDelegate() = default;
};
