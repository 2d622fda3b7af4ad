#include "data/DralDot.h"

#include "data/DralJson.h"

DralDot::DralDot(const Json::Value& value) {
    if (!value.isObject()) return;
    int number = 0;
    if (DralJson::intMember(value, "id", number)) id = number;
    if (DralJson::intMember(value, "x", number)) position.x = float(number);
    if (DralJson::intMember(value, "y", number)) position.y = float(number);
}
