#pragma once
// One row of a ListView. The table places it by its lower-left corner and tells it
// its index; a cell that scrolls out of view goes to the table's queue of reusable
// cells with its index reset to -1 and keeps whatever it shows until the data source
// fills it again.
#include "engine/Node.h"

namespace engine {

class ListCell : public Node {
public:
    static ListCell* create();

    int getRow() const { return m_row; }
    void setRow(int idx) { m_row = idx; }
    void reset() { m_row = -1; }

protected:
    ListCell() = default;

private:
    int m_row = -1;  // -1 while queued
};

}  // namespace engine
