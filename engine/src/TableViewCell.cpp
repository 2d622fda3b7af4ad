/*
 * Builds a cell and hands the result of init to adoptOrDelete.
 */
#include "engine/TableViewCell.h"

namespace engine {

TableViewCell* TableViewCell::create()
{
    auto* cell = new TableViewCell();
    return adoptOrDelete(cell, cell->init());
}

}  // namespace engine
