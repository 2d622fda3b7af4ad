#include "data/DralLine.h"

#include "data/DralJson.h"

DralLine::DralLine(int first, int second) : d1(first), d2(second) {}

DralLine::DralLine(const Json::Value& value) {
    if (!value.isObject()) return;
    int number = 0;
    if (DralJson::intMember(value, "id", number)) id = number;
    if (DralJson::intMember(value, "d1", number)) d1 = number;
    if (DralJson::intMember(value, "d2", number)) d2 = number;
    bool flag = false;
    if (DralJson::flagMember(value, "dir", flag)) dir = flag;
    if (DralJson::flagMember(value, "dash", flag)) dash = flag;
}
