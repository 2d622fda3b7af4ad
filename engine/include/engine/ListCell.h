#pragma once
// One row of a ListView. The list places it by its lower-left corner and tells it its
// row; a cell that scrolls out of view goes to the list's spare cells with its row reset
// to -1 and keeps whatever it shows until the data source fills it again.
#include "engine/Node.h"

namespace engine {

class ListCell : public Node {
public:
    static ListCell* create();

    int getRow() const { return m_row; }
    void setRow(int row) { m_row = row; }
    void reset() { m_row = -1; }

protected:
    ListCell() = default;

private:
    int m_row = -1;  // -1 while spare
};

}  // namespace engine
