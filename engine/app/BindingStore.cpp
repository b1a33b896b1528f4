/*
 * Keeps the player's key choices across runs by mirroring the live InputBindings into
 * PreferenceStore text rows. A rebind changes the bindings first and then saves what they hold,
 * and load replays those rows onto the buttons registered at that moment.
 */
#include "engine/app/BindingStore.h"

#include "engine/core/Log.h"
#include "engine/input/InputBindings.h"
#include "engine/store/PreferenceStore.h"

namespace eng {

std::string BindingStore::keyFor(Name button) const { return prefix_ + button.str(); }

std::vector<Name> BindingStore::rebind(Name button, Key key) const {
    if (!InputBindings::button(button) || key == Key::None) return {};
    std::vector<Name> clash = InputBindings::bindKey(button, key);
    // Saves the text read back from the bindings, so the row has the form load later parses.
    PreferenceStore::setString(keyFor(button), InputBindings::keysText(button));
    return clash;
}

int BindingStore::load() const {
    int rebound = 0;
    // Walks a copy, so changing bindings inside the loop can't disturb the list being read.
    for (const ButtonBinding& b : std::vector<ButtonBinding>(InputBindings::buttons())) {
        std::string text = PreferenceStore::getString(keyFor(b.name));
        if (text.empty()) continue;
        if (InputBindings::setKeysFromText(b.name, text))
            ++rebound;
        else
            Log::warningf("Stored binding {} = '{}' isn't readable; {} keeps its default keys",
                          keyFor(b.name), text, b.name.str());
    }
    return rebound;
}

void BindingStore::reset() const {
    InputBindings::restoreDefaults();
    // Rows that don't exist are skipped, so a reset creates no empty ones.
    for (const ButtonBinding& b : InputBindings::buttons())
        if (PreferenceStore::hasKey(keyFor(b.name))) PreferenceStore::setString(keyFor(b.name), "");
}

} // namespace eng
