/*
 * Turns digit keys, the wheel and the inventory button into a selected cell (column and row) of a
 * grid of weapon numbers, and swaps the weapon objects to match. Opening the panel puts the
 * current weapon away, moving through the grid changes only the cell, and closing the panel brings
 * out the weapon that cell names. The swaps are routines that wait between messaging a weapon and
 * switching it on or off. The grid is built in onStart, and cell lookups depend on it. Spare
 * ammunition is indexed by column, while the weapon objects are indexed by weapon number.
 */
#include "game/arsenal/weaponselector.h"

#include "engine/audio/AudioSource.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/input/Input.h"
#include "engine/ui/Text.h"
#include "game/arsenal/KitMessages.h"
#include "game/arsenal/WeaponSelectionBarUI.h"
#include "game/arsenal/playercontroller.h"

#include <string>

namespace {
// Built on the first call and reused, so polling each frame does not construct the name again.
const eng::Name& inventoryButton() {
    static const eng::Name n("Inventory");
    return n;
}
const eng::Name& fire1() {
    static const eng::Name n("Fire1");
    return n;
}
const eng::Name& wheelAxis() {
    static const eng::Name n("Mouse ScrollWheel");
    return n;
}
} // namespace

// Callers take null as nothing to do, so an index out of range skips the step instead of failing.
eng::Object* weaponselector::weapon(int i) const {
    if (i < 0 || i >= int(Weapons.size())) return nullptr;
    return Weapons[size_t(i)].get();
}

void weaponselector::ensureAmmoSlots() {
    // Fills only an empty list, so stock set beforehand keeps its values and its length.
    if (WeaponsAmmo.empty()) WeaponsAmmo.assign(Weapons.size(), 0);
}

void weaponselector::onCreate() {
    playercontrol = getComponent<playercontroller>();
    // All weapons start switched off; selectWeapon later turns on the one in use.
    for (auto& w : Weapons)
        if (eng::Object* o = w.get()) o->setActive(false);
    currentColumn = 0;
    grenade = 10;
    canswitch = true;
    ensureAmmoSlots();
}

void weaponselector::onStart() {
    // Asks for weapon 0 directly, because the grid that WeaponIndex() reads is not built until
    // further down.
    startRoutine(selectWeapon(0), "selectWeapon");
    inventoryOn = false;
    currentColumn = 0;
    currentrow = 0;
    // Same order as the keys in pressedColumn: 1 to 9, then 0, so the 0 key stands for column
    // index 9.
    const std::vector<int>* columns[kColumns] = {
        &weaponIndexColumn1, &weaponIndexColumn2, &weaponIndexColumn3, &weaponIndexColumn4,
        &weaponIndexColumn5, &weaponIndexColumn6, &weaponIndexColumn7, &weaponIndexColumn8,
        &weaponIndexColumn9, &weaponIndexColumn0};
    weaponIndexMap.clear();
    for (const auto* c : columns)
        weaponIndexMap.push_back(*c);
    if (WeaponSelectionBarUI* bar = weaponSelectionBar.get()) {
        bar->Initialize();
        // A weapon without a sprite still adds an entry, a null one, so the bar's rows keep step
        // with the grid's.
        for (int c = 0; c < kColumns; ++c)
            for (int n : weaponIndexMap[size_t(c)])
                bar->AddWeaponToColumn(c, n >= 0 && n < int(weaponsprites.size()) ? weaponsprites[size_t(n)]
                                                                                  : nullptr);
        bar->SelectIcon(0, 0);
        bar->object().setActive(false);
    }
}

void weaponselector::onFrame() {
    // 1-2. Counters.
    const int spare = currentColumn >= 0 && currentColumn < int(WeaponsAmmo.size())
                          ? WeaponsAmmo[size_t(currentColumn)]
                          : 0;
    // Rebuilds the text only when a number changes. With 7 loaded and 21 spare it reads "7 / 21";
    // a spare of -1 blanks it.
    if (currentammo != oldAmmo || spare != oldTotalAmmo) {
        oldAmmo = currentammo;
        oldTotalAmmo = spare;
        if (eng::Text* t = ammotext.get())
            t->text =
                spare == -1 ? std::string() : std::to_string(currentammo) + " / " + std::to_string(spare);
    }
    if (eng::Text* t = grenadetext.get()) t->text = std::to_string(grenade);

    // 3. The panel button.
    const bool climbing = playercontrol && playercontrol->climbladder;
    // Runs before the selection input, so a digit or wheel move in the same frame is handled by
    // the panel's new state.
    if (eng::Input::getButtonDown(inventoryButton()) && canswitch && !climbing) {
        if (inventoryOn)
            closePanel();
        else
            openPanel();
    }
    // 4. Selection input.
    if (inventoryOn)
        openPanelInput();
    else
        closedPanelInput();
    // 5. Hide or bring back the weapon for the player controller (ladders).
    if (hideweapons != oldhideweapons) {
        if (hideweapons)
            startRoutine(hidecurrentWeapon(WeaponIndex()), "hidecurrentWeapon");
        else
            startRoutine(unhidecurrentWeapon(WeaponIndex()), "unhidecurrentWeapon");
    }
}

int weaponselector::pressedColumn() const {
    static const eng::Key keys[kColumns] = {eng::Key::Num1, eng::Key::Num2, eng::Key::Num3, eng::Key::Num4,
                                            eng::Key::Num5, eng::Key::Num6, eng::Key::Num7, eng::Key::Num8,
                                            eng::Key::Num9, eng::Key::Num0};
    // If two digit keys go down in the same frame, the lower column wins.
    for (int c = 0; c < kColumns; ++c)
        if (eng::Input::getKeyDown(keys[c])) return c;
    return -1;
}

bool weaponselector::columnUsable(int c) const {
    // Also false while the grid is still unbuilt, so the callers can index the map after this
    // check.
    return c >= 0 && c < int(weaponIndexMap.size()) && !weaponIndexMap[size_t(c)].empty();
}

void weaponselector::openPanelInput() {
    // Tested ahead of the checks below, so fire closes the panel even while canswitch is false or
    // weapons are hidden.
    if (eng::Input::getButtonDown(fire1())) {
        closePanel();
        return;
    }
    if (!canswitch || !(eng::Time::time() > nextselect) || hideweapons) return;
    // A digit takes precedence over the wheel, and one for an empty column still uses up the
    // frame.
    if (int c = pressedColumn(); c >= 0) {
        if (columnUsable(c)) columnPress(c);
        return;
    }
    const float wheel = eng::Input::getAxis(wheelAxis());
    if (wheel == 0.f) return;
    if (wheel > 0.f)
        stepBackward();
    else
        stepForward();
    highlight();
    // Spaces out wheel steps, so one spin does not race through the grid. Digit presses set no
    // such delay, but do wait for this one.
    nextselect = eng::Time::time() + kWheelSpacing;
    playSwithSound();
}

void weaponselector::closedPanelInput() {
    if (!canswitch || !(eng::Time::time() > nextselect) || hideweapons) return;
    if (int c = pressedColumn(); c >= 0) {
        if (!columnUsable(c)) return;
        // Must come before the column changes: openPanel() reads the selected cell to know which
        // weapon to put away.
        openPanel();
        // Pressing the digit of the current column keeps its row; the press only opens the panel,
        // and further presses cycle the rows.
        if (currentColumn != c) {
            currentColumn = c;
            currentrow = 0;
        }
        highlight();
        return;
    }
    // The first wheel movement only opens the panel; stepping starts with the next one.
    if (eng::Input::getAxis(wheelAxis()) != 0.f) openPanel();
}

void weaponselector::columnPress(int c) {
    if (c == currentColumn) {
        // Repeated presses cycle the column: with three weapons the rows go 0, 1, 2, 0.
        ++currentrow;
        if (currentrow >= int(weaponIndexMap[size_t(c)].size())) currentrow = 0;
    } else {
        currentColumn = c;
        currentrow = 0;
    }
    highlight();
    playSwithSound();
}

// An empty grid has no column to step to; the scene always holds a weapon, so stepping stops after one lap.
void weaponselector::stepForward() {
    // Moves down the column, then to the top of the next one in use. If column 0 holds two weapons
    // and column 3 is the next filled, (0, 1) leads to (3, 0).
    ++currentrow;
    if (columnUsable(currentColumn) && currentrow < int(weaponIndexMap[size_t(currentColumn)].size())) return;
    currentrow = 0;
    // Ten steps come back to the starting column, so a lone filled column wraps onto itself.
    for (int n = 0; n < kColumns; ++n) {
        currentColumn = (currentColumn + 1) % kColumns;
        if (columnUsable(currentColumn)) return;
    }
}

void weaponselector::stepBackward() {
    --currentrow;
    if (currentrow >= 0) return;
    for (int n = 0; n < kColumns; ++n) {
        // Adding kColumns first keeps the remainder from going negative: column 0 steps back to (0
        // + 10 - 1) % 10 = 9.
        currentColumn = (currentColumn + kColumns - 1) % kColumns;
        if (columnUsable(currentColumn)) break;
    }
    // Enters the earlier column at its last row, the reverse of stepForward().
    currentrow = columnUsable(currentColumn) ? int(weaponIndexMap[size_t(currentColumn)].size()) - 1 : 0;
}

void weaponselector::highlight() {
    // The bar is optional; without one the selection still moves.
    if (WeaponSelectionBarUI* bar = weaponSelectionBar.get()) bar->SelectIcon(currentColumn, currentrow);
}

void weaponselector::openPanel() {
    startRoutine(hidecurrentWeapon(WeaponIndex()), "hidecurrentWeapon");
    if (WeaponSelectionBarUI* bar = weaponSelectionBar.get()) bar->object().setActive(true);
    inventoryOn = true;
    playSwithSound();
}

void weaponselector::closePanel() {
    // The weapon number is worked out now and passed by value, so moving the selection during the
    // routine's wait does not alter it.
    startRoutine(selectWeapon(WeaponIndex()), "selectWeapon");
    if (WeaponSelectionBarUI* bar = weaponSelectionBar.get()) bar->object().setActive(false);
    inventoryOn = false;
    playSwithSound();
}

int weaponselector::WeaponIndex() const {
    // The checks are chained so that the row is compared with a column's size only once the column
    // itself is known to exist.
    const int columns = int(weaponIndexMap.size());
    bool valid = true;
    if (currentColumn < 0) {
        eng::Log::info("Column index less than 0");
        valid = false;
    } else if (currentColumn >= columns) {
        eng::Log::info("Column index too large");
        valid = false;
    } else if (currentrow < 0) {
        eng::Log::info("Row index less than 0");
        valid = false;
    } else if (currentrow >= int(weaponIndexMap[size_t(currentColumn)].size())) {
        eng::Log::info("Row index too large");
        valid = false;
    }
    if (!valid) {
        eng::Log::info("Invalid column or row");
        // Weapon 0 is also a valid result, so callers can tell a bad cell only by the log.
        return 0;
    }
    return weaponIndexMap[size_t(currentColumn)][size_t(currentrow)];
}

void weaponselector::showAIM(bool show) {
    if (eng::Object* aim = AIM.get()) aim->setActive(show);
}

void weaponselector::InitCurrentWeaponAmmo(int amountAmmo) {
    // Makes the slots if needed, so a call that arrives before onCreate can still be recorded.
    ensureAmmoSlots();
    if (currentColumn >= 0 && currentColumn < int(WeaponsAmmo.size()))
        WeaponsAmmo[size_t(currentColumn)] += amountAmmo;
}

void weaponselector::UpdateCurrentWeaponAmmo(int amountAmmo) {
    // Replaces the count, where InitCurrentWeaponAmmo adds to it; a column without a slot is
    // ignored.
    if (currentColumn >= 0 && currentColumn < int(WeaponsAmmo.size()))
        WeaponsAmmo[size_t(currentColumn)] = amountAmmo;
}

void weaponselector::PickAmmo(int weaponNumber, int amountAmmo) {
    if (weaponNumber < 0 || weaponNumber >= int(WeaponsAmmo.size())) {
        eng::Log::warningf("weaponselector: no ammunition slot {} to pick up into", weaponNumber);
        return;
    }
    WeaponsAmmo[size_t(weaponNumber)] += amountAmmo;
    if (weaponNumber != currentColumn) return;
    // The message carries the new total, not the amount picked up: 30 in stock plus 10 sends 40.
    if (eng::Object* w = weapon(weaponNumber))
        w->broadcastMessage(kit::kPickAmmo, WeaponsAmmo[size_t(weaponNumber)],
                            eng::SendOptions::RequireReceiver);
}

void weaponselector::playSwithSound() {
    if (eng::AudioSource* src = myaudioSource.get(); src && switchsound) src->playOneShot(switchsound, 1.f);
}

eng::Routine weaponselector::selectWeapon(int i) {
    eng::Log::info("Selecting weapon: " + std::to_string(i));
    if (eng::Object* prev = weapon(previousWeapon)) prev->broadcastMessage(kit::kDoRetract);
    co_await eng::waitGameSeconds(kSelectDelay);
    // Looked up again rather than holding a raw pointer across the wait. Switching off comes
    // before switching on, so when both numbers are the same, as at the start with the default
    // previousWeapon, the weapon ends up active.
    if (eng::Object* prev = weapon(previousWeapon)) prev->setActive(false);
    if (eng::Object* next = weapon(i)) {
        next->setActive(true);
        next->broadcastMessage(kit::kDoNormal);
    }
}

eng::Routine weaponselector::hidecurrentWeapon(int i) {
    if (eng::Object* w = weapon(i)) w->broadcastMessage(kit::kDoRetract);
    // Leaves the weapon active for a moment after the retract message before it is switched off.
    co_await eng::waitGameSeconds(kHideDelay);
    if (eng::Object* w = weapon(i)) w->setActive(false);
    // Marks the request as handled: onFrame starts a hide or unhide whenever the two flags differ.
    oldhideweapons = hideweapons;
}

eng::Routine weaponselector::unhidecurrentWeapon(int i) {
    // Waits as long as hiding does before the weapon reappears.
    co_await eng::waitGameSeconds(kHideDelay);
    if (eng::Object* w = weapon(i)) {
        w->setActive(true);
        w->broadcastMessage(kit::kDoNormal);
    }
    oldhideweapons = hideweapons;
}
