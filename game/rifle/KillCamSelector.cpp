/*
 * Steps the kill-cam choice and shows it in capitals. No copy is kept here: the press and the
 * label both read the store, so Next() has to store before it refreshes.
 */
#include "game/rifle/KillCamSelector.h"

#include "engine/ui/Text.h"
#include "game/rifle/KillCamChoice.h"

#include <cctype>
#include <string>

void KillCamSelector::Next() {
    const KillCamChoice::Mode m = KillCamChoice::next(KillCamChoice::stored());
    KillCamChoice::store(m);
    KillCamChoice::apply(scene(), m);
    refresh();
}

void KillCamSelector::refresh() {
    std::string t = KillCamChoice::text(KillCamChoice::stored());
    for (char& ch : t)
        ch = char(std::toupper(static_cast<unsigned char>(ch)));
    if (eng::Text* l = label.get()) l->text = "KILL CAM: " + t;
}

void KillCamSelector::onStart() { refresh(); }
