/*
 * Makes a line record from two dot ids, or from a JSON value by matching its members by name.
 */
#include "data/DralLine.h"

#include "data/DralJson.h"

DralLine::DralLine(int first, int second) : d1(first), d2(second) {}

DralLine::DralLine(const Json::Value& value)
{
    // The flags come before the isInteger test, so asFlag gets them whatever their type; a
    // non-integer id, d1 or d2 is skipped.
    DralJson::forEachMember(value, [this](const char* name, const char* end, const Json::Value& member) {
        if (DralJson::keyIs(name, end, "dir"))
            DralJson::asFlag(member, dir);
        else if (DralJson::keyIs(name, end, "dash"))
            DralJson::asFlag(member, dash);
        else if (!DralJson::isInteger(member))
            return;
        else if (DralJson::keyIs(name, end, "id"))
            id = member.asInt();
        else if (DralJson::keyIs(name, end, "d1"))
            d1 = member.asInt();
        else if (DralJson::keyIs(name, end, "d2"))
            d2 = member.asInt();
    });
}
