#include "data/DralLine.h"

#include "data/DralJson.h"

DralLine::DralLine(int first, int second) : d1(first), d2(second) {}

// One walk over the members instead of a lookup per field, as for dots.
DralLine::DralLine(const Json::Value& value)
{
    if (!value.isObject())
        return;
    for (auto it = value.begin(); it != value.end(); ++it) {
        const char* end = nullptr;
        const char* name = it.memberName(&end);
        const Json::Value& member = *it;
        if (DralJson::keyIs(name, end, "dir") || DralJson::keyIs(name, end, "dash")) {
            bool flag = false;
            if (member.isBool())
                flag = member.asBool();
            else if (DralJson::isInteger(member))
                flag = member.asInt() != 0;
            else
                continue;
            (name[1] == 'i' ? dir : dash) = flag;
            continue;
        }
        if (!DralJson::isInteger(member))
            continue;
        if (DralJson::keyIs(name, end, "id"))
            id = member.asInt();
        else if (DralJson::keyIs(name, end, "d1"))
            d1 = member.asInt();
        else if (DralJson::keyIs(name, end, "d2"))
            d2 = member.asInt();
    }
}
