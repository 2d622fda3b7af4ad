#pragma once
// The edit page's sequence box: the level's number within its category, shown and
// edited in a numeric box under the title bar. Ending an edit with a new number writes
// it at once (the level manager reorders the category).
#include <functional>
#include <string>

#include "engine/TextBox.h"

namespace engine {
class Node;
}  // namespace engine
struct DralLevel;

class DralSeqBox : public engine::TextBoxListener {
public:
    // `refuse` is asked before a number is written, and says (and logs) when the page
    // writes nothing.
    explicit DralSeqBox(std::function<bool(const char* what)> refuse);

    // Places the box on `page`, hanging under the title bar's bottom edge `y1`, showing
    // the level's number; no box (and a log line) when its image is missing. The level
    // may be null: the box is then empty and writes nothing.
    void build(engine::Node* page, float y1, DralLevel* level);

    void onEditingEnded(engine::TextBox* box) override;

    engine::TextBox* getSeqEditBox() const { return m_seqEditBox; }

private:
    std::function<bool(const char*)> m_refuse;
    DralLevel* m_level = nullptr;  // not owned
    engine::TextBox* m_seqEditBox = nullptr;
};
