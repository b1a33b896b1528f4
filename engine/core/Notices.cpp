/*
 * Keeps one process-wide list of source and text pairs, plus their texts joined by newlines.
 * Posting and clearing both rebuild the joined string at once, so reading it costs nothing.
 */
#include "engine/core/Notices.h"

#include <utility>
#include <vector>

namespace eng {
namespace {

struct NoticeList {
    std::vector<std::pair<std::string, std::string>> items; // source, text
    std::string joined;

    void rejoin() {
        joined.clear();
        for (auto& [source, text] : items) {
            if (!joined.empty()) joined += '\n';
            joined += text;
        }
    }
};

NoticeList& list() {
    static NoticeList l;
    return l;
}

} // namespace

void Notices::post(std::string_view source, std::string_view text) {
    auto& l = list();
    for (auto& item : l.items)
        if (item.first == source) {
            // Replacing the text in place keeps the source's position, so a repeated post does not
            // reorder the lines.
            item.second = std::string(text);
            l.rejoin();
            return;
        }
    l.items.emplace_back(std::string(source), std::string(text));
    l.rejoin();
}

void Notices::clear(std::string_view source) {
    auto& l = list();
    std::erase_if(l.items, [&](const auto& item) { return item.first == source; });
    l.rejoin();
}

std::string Notices::of(std::string_view source) {
    for (auto& item : list().items)
        if (item.first == source) return item.second;
    return {};
}

// The reference is to the shared string, which the next post or clear rewrites.
const std::string& Notices::text() { return list().joined; }

} // namespace eng
