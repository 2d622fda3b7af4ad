#include "data/DralDot.h"

#include "data/DralJson.h"

// One walk over the members instead of a lookup per field: levels are read by the
// hundred thousand at start.
DralDot::DralDot(const Json::Value& value)
{
    if (!value.isObject())
        return;
    for (auto it = value.begin(); it != value.end(); ++it) {
        const char* end = nullptr;
        const char* name = it.memberName(&end);
        const Json::Value& member = *it;
        if (!DralJson::isInteger(member))
            continue;
        if (DralJson::keyIs(name, end, "id"))
            id = member.asInt();
        else if (DralJson::keyIs(name, end, "x"))
            position.x = float(member.asInt());
        else if (DralJson::keyIs(name, end, "y"))
            position.y = float(member.asInt());
    }
}
