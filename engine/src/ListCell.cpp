/*
 * Creates the row node that ListView shows, queues and reuses.
 */
#include "engine/ListCell.h"

namespace engine {

ListCell* ListCell::create()
{
    auto* cell = new ListCell();
    return adoptOrDelete(cell, cell->init());
}

}  // namespace engine
