#include "engine/platform/DataSync.h"

#include <utility>

namespace engine {
namespace {

DataSync::Handler& handler()
{
    static DataSync::Handler instance;
    return instance;
}

}  // namespace

void DataSync::setHandler(Handler h)
{
    handler() = std::move(h);
}

void DataSync::written()
{
    if (handler())
        handler()();
}

}  // namespace engine
