/*
 * Prints the counters gathered during the run as one line, with damage rounded to whole units and
 * the flags spelt out.
 */
#include "game/bot/RangeReport.h"

#include <fmt/format.h>

std::string RangeReport::summary() {
    return fmt::format(
        "result: scene=Range weapons={} shots={} hits={} damage={:.0f} crates_broken={} grenades={} "
        "explosions={} climbed={} outcome={}",
        weapons, shots, hits, damage, cratesBroken, grenades, explosions, climbed ? "yes" : "no",
        finished ? "done" : "unfinished");
}
