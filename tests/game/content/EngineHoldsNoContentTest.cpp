// The engine knows no game: no engine source names a species, predator, rifle or weapon of the game's tables.
#include "game/content/AnimalKinds.h"
#include "game/content/PredatorKinds.h"
#include "game/content/RifleKinds.h"

#include <cctype>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <string>
#include <string_view>
#include <vector>

#ifndef LONGSHOT_ENGINE_DIR
#error "LONGSHOT_ENGINE_DIR must name the engine's source folder"
#endif

namespace {

using Words = std::vector<std::string>;

// A name to look for: a run of words, and whether its plural counts too.
struct Term {
    Words words;
    bool plural = false;
};

// The lower-case words of a text: identifiers split at underscores, at lower-to-upper steps (camel case)
// and between letters and digits, so "SoundGunFire" and "shot_rifle1" give up their words too.
Words wordsOf(std::string_view text) {
    Words out;
    std::string w;
    auto flush = [&] {
        if (!w.empty()) out.push_back(std::move(w));
        w.clear();
    };
    for (size_t i = 0; i < text.size(); ++i) {
        const unsigned char c = static_cast<unsigned char>(text[i]);
        if (!std::isalnum(c)) {
            flush();
            continue;
        }
        if (!w.empty()) {
            const unsigned char p = static_cast<unsigned char>(text[i - 1]);
            if ((std::islower(p) && std::isupper(c)) || (std::isdigit(p) != 0) != (std::isdigit(c) != 0))
                flush();
        }
        w.push_back(char(std::tolower(c)));
    }
    flush();
    return out;
}

// Whether `term` appears in `words` as a run of whole words.
bool names(const Words& words, const Term& term) {
    const Words& t = term.words;
    if (t.empty() || words.size() < t.size()) return false;
    for (size_t i = 0; i + t.size() <= words.size(); ++i) {
        bool match = true;
        for (size_t k = 0; k < t.size() && match; ++k) {
            const std::string& w = words[i + k];
            match = w == t[k] || (term.plural && k + 1 == t.size() && w == t[k] + "s");
        }
        if (match) return true;
    }
    return false;
}

// Every name in the game's tables, and the game's own kinds of things (plurals included).
std::vector<Term> contentTerms() {
    std::vector<Term> terms;
    auto add = [&](std::string_view name, bool plural = false) {
        Words w = wordsOf(name);
        std::erase(w, "prefab"); // a template's suffix, not a name
        for (const Term& t : terms)
            if (t.words == w) return; // once is enough: a label often repeats its template name
        if (!w.empty()) terms.push_back({std::move(w), plural});
    };
    for (const auto& s : game::species::kAll) {
        add(s.templateName);
        add(s.label);
        add(s.call);
    }
    for (const auto& p : game::predators::kAll) {
        add(p.templateName);
        add(p.label);
    }
    for (const auto& r : game::rifles::kAll)
        add(r.name);
    for (const char* kind : {"rifle", "gun", "weapon", "sniper", "pistol", "shotgun", "revolver",
                             "flamethrower", "coilgun", "bolt", "growl"})
        add(kind, true);
    return terms;
}

std::string spelled(const Term& term) {
    std::string s;
    for (const auto& w : term.words)
        s += (s.empty() ? "" : " ") + w;
    return s;
}

TEST(EngineHoldsNoContent, WordsAreFoundInIdentifiersAndCommentsButNotInsideOtherWords) {
    struct Case {
        const char* text;
        const char* term;
        bool plural, found;
    };
    const Case cases[] = {
        {"gun.SoundGunFire = bank.get(name);", "gun", true, true},
        {"add(\"shot_rifle1\", 0.95f, shot);", "rifle", true, true},
        {"// every rifle's report", "Rifle", true, true},
        {"for (auto& rifles : all)", "rifle", true, true},
        {"kind == \"Swan_goose_prefab\"", "Swan goose", false, true},
        {"// a swan, then a goose", "Swan goose", false, false},
        {"// a million ways to do it", "Lion", false, false},
        {"// the caller does not care", "Doe", false, false},
        {"// a doe and her fawn", "Doe", false, true},
        {"float bearing = 0.f;", "Bear", false, false},
        {"", "gun", true, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(names(wordsOf(c.text), {wordsOf(c.term), c.plural}), c.found) << c.text << " / " << c.term;
}

TEST(EngineHoldsNoContent, NoEngineSourceNamesASpeciesRifleOrWeapon) {
    namespace fs = std::filesystem;
    const fs::path root = LONGSHOT_ENGINE_DIR;
    ASSERT_TRUE(fs::is_directory(root)) << root;
    const std::vector<Term> terms = contentTerms();
    ASSERT_GT(terms.size(), 30u); // the tables were read

    int files = 0;
    std::vector<std::string> hits;
    for (const auto& entry : fs::recursive_directory_iterator(root)) {
        const std::string ext = entry.path().extension().string();
        if (!entry.is_regular_file() || (ext != ".h" && ext != ".cpp")) continue;
        ++files;
        std::ifstream in(entry.path());
        std::string line;
        for (int n = 1; std::getline(in, line); ++n) {
            const Words words = wordsOf(line);
            for (const Term& term : terms)
                if (names(words, term))
                    hits.push_back(fs::relative(entry.path(), root).string() + ":" + std::to_string(n) +
                                   ": '" + spelled(term) + "' in: " + line);
        }
    }
    EXPECT_GT(files, 50); // the whole engine was read, not an empty folder
    std::string report;
    for (const auto& h : hits)
        report += h + "\n";
    EXPECT_TRUE(hits.empty()) << "Game content named in the engine:\n" << report;
}

} // namespace
