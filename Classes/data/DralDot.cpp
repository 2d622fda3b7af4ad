/*
 * Fills a dot from one walk over its JSON object; x and y are read as whole numbers, and a
 * repeated or unknown name does no harm.
 */
#include "data/DralDot.h"

#include "data/DralJson.h"

DralDot::DralDot(const Json::Value& value)
{
    DralJson::forEachMember(value, [this](const char* name, const char* end, const Json::Value& member) {
        if (!DralJson::isInteger(member))
            return;
        if (DralJson::keyIs(name, end, "id"))
            id = member.asInt();
        else if (DralJson::keyIs(name, end, "x"))
            position.x = float(member.asInt());
        else if (DralJson::keyIs(name, end, "y"))
            position.y = float(member.asInt());
    });
}
