/*
 * Maps the kit's damage message to a handler that adds one hit and the amount to the range
 * report's shared totals.
 */
#include "game/bot/RangeTally.h"

#include "game/arsenal/KitMessages.h"
#include "game/bot/RangeReport.h"

const eng::MethodTable& RangeTally::methods() const {
    static const eng::MethodTable t = [] {
        eng::MethodTable m;
        m.add(kit::kDamage, &RangeTally::Damage);
        return m;
    }();
    return t;
}

void RangeTally::Damage(float amount) {
    ++RangeReport::hits;
    RangeReport::damage += amount;
}
