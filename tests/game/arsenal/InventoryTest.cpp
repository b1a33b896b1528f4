/*
 * Drives the weapon selector with scripted keys, buttons and wheel, and checks the cell it
 * selects, the weapon object that is on and the ammunition it shows. Each test builds its rig with
 * make(), feeds input and steps the engine so that the selector sees it. Switching weapons takes
 * many frames, so checks for a newly shown weapon come after a wait with seconds(). Some tests
 * write the selector's fields directly to reach a state without playing up to it.
 */
#include "ArsenalFixture.h"

#include "engine/input/Key.h"

namespace {

using eng::Key;
using eng::ScriptedInput;

/// Records the weapon messages a weapon object hears.
class MessageProbe : public eng::Behaviour {
  public:
    std::vector<std::string> heard;
    // A marker that no pickup in these tests delivers, so finding it later proves the weapon was
    // not told.
    int stock = -99;
    void retract() { heard.push_back("doRetract"); }
    void normal() { heard.push_back("doNormal"); }
    void pick(int n) {
        heard.push_back("pickAmmo");
        stock = n;
    }
    const eng::MethodTable& methods() const override {
        static const eng::MethodTable t = [] {
            eng::MethodTable m;
            m.add(kit::kDoRetract, &MessageProbe::retract);
            m.add(kit::kDoNormal, &MessageProbe::normal);
            m.add(kit::kPickAmmo, &MessageProbe::pick);
            return m;
        }();
        return t;
    }
};

class InventoryTest : public ArsenalFixture {
  protected:
    // Columns: key 1 holds weapons 0 and 1, key 2 is empty, key 3 holds 2, key 5 holds 3 and 4.
    Player make() {
        return player(5, {{0, 1}, {}, {2}, {}, {3, 4}},
                      [](eng::Object& w, Player&) { w.addComponent<MessageProbe>(); });
    }
    // Gives the index when exactly one weapon is on. Otherwise the result is negative and carries
    // the count: -1 for none, -3 for two, so a failed comparison shows which it was.
    static int active(const Player& p) {
        int n = -1, count = 0;
        for (size_t i = 0; i < p.weapons.size(); ++i)
            if (p.weapons[i]->activeSelf()) n = int(i), ++count;
        return count == 1 ? n : -1 - count;
    }
    // Digit keys are ignored for the first 2 s of the clock; 2.1 s is 105 frames, just past that.
    void pastGate() { seconds(2.1f); }
    void press(Key k) {
        ScriptedInput::pressKey(k);
        step(2); // down, then up again before the next press
    }
};

TEST_F(InventoryTest, StartsWithWeaponZeroAfterTheSelectionRoutine) {
    Player p = make();
    step();
    EXPECT_EQ(active(p), -1) << "all weapons off at first";
    EXPECT_TRUE(eng::Log::contains("Selecting weapon: 0"));
    seconds(0.55f);
    EXPECT_EQ(active(p), 0);
    EXPECT_EQ(p.weapons[0]->getComponent<MessageProbe>()->heard.back(), "doNormal");
    EXPECT_EQ(p.inv->grenade, 10);
}

TEST_F(InventoryTest, DigitKeysWaitTwoSecondsButTheInventoryButtonWorksAtOnce) {
    Player p = make();
    step(3);
    // Three frames and the two inside press() make 0.1 s, well within the time when digits are
    // ignored.
    press(Key::Num3);
    EXPECT_FALSE(p.inv->inventoryOn) << "inside the first 2 s";
    ScriptedInput::pressButton("Inventory");
    step();
    EXPECT_TRUE(p.inv->inventoryOn);
    ScriptedInput::pressButton("Fire1");
    step();
    EXPECT_FALSE(p.inv->inventoryOn) << "Fire1 closes the panel";
}

TEST_F(InventoryTest, DigitKeysOpenTheColumnAndWalkDownIt) {
    Player p = make();
    pastGate();
    struct Step {
        Key key;
        bool open;
        int column, row;
    };
    // Key 5 opens column 4; key 5 again walks down and wraps; key 2's column is empty; key 1 moves over.
    const Step steps[] = {{Key::Num5, true, 4, 0}, {Key::Num5, true, 4, 1}, {Key::Num5, true, 4, 0},
                          {Key::Num2, true, 4, 0}, {Key::Num1, true, 0, 0}, {Key::Num1, true, 0, 1}};
    // The cases form one walk, each starting from the cell the last one left, so they cannot be
    // reordered. Key 2 expects the cell unchanged at (4, 0) with the panel still open.
    for (const Step& s : steps) {
        press(s.key);
        EXPECT_EQ(p.inv->inventoryOn, s.open);
        EXPECT_EQ(p.inv->currentColumn, s.column);
        EXPECT_EQ(p.inv->currentrow, s.row);
    }
    // The walk ended at column 0, row 1, and the first column is {0, 1}, so the cell holds weapon
    // 1.
    EXPECT_EQ(p.inv->WeaponIndex(), 1);
    ScriptedInput::pressButton("Fire1");
    step();
    seconds(0.6f);
    EXPECT_EQ(active(p), 1) << "the weapon changes once the panel closes";
}

TEST_F(InventoryTest, AnEmptyColumnsKeyDoesNothingWithThePanelClosed) {
    Player p = make();
    pastGate();
    press(Key::Num2);
    EXPECT_FALSE(p.inv->inventoryOn);
    press(Key::Num4);
    EXPECT_FALSE(p.inv->inventoryOn);
}

TEST_F(InventoryTest, TheWheelWrapsOverNonEmptyColumnsAtLeastATenthApart) {
    Player p = make();
    pastGate();
    ScriptedInput::pressButton("Inventory");
    step();
    struct Step {
        float wheel;
        int column, row;
    };
    // Backward from row 0 of the first column lands on the last row of the last column, and back again.
    const Step steps[] = {{1.f, 4, 1}, {1.f, 4, 0}, {1.f, 2, 0}, {-1.f, 4, 0}, {-1.f, 4, 1}, {-1.f, 0, 0}};
    // Also one continuous walk, from (0, 0). Columns 1 and 3 are empty, so the third notch goes
    // from column 4 straight to 2. The repeated scroll comes one frame (0.02 s) later and must
    // change nothing; the 0.12 s wait then clears the 0.1 s gap for the next case.
    for (const Step& s : steps) {
        ScriptedInput::scrollWheel(s.wheel);
        step();
        EXPECT_EQ(p.inv->currentColumn, s.column);
        EXPECT_EQ(p.inv->currentrow, s.row);
        ScriptedInput::scrollWheel(s.wheel); // too soon: ignored
        step();
        EXPECT_EQ(p.inv->currentColumn, s.column);
        EXPECT_EQ(p.inv->currentrow, s.row);
        seconds(0.12f);
    }
}

TEST_F(InventoryTest, TheAmmunitionTextReadsTheCurrentColumnsStock) {
    Player p = make();
    step();
    struct Case {
        int loaded, spare;
        std::string text;
    };
    // The selector is still on column 0, which is why slot 0 is the spare count shown. A spare of
    // -1 blanks the text, while 0 is still printed.
    for (const Case& c : {Case{7, 30, "7 / 30"}, Case{0, 0, "0 / 0"}, Case{12, -1, ""}}) {
        p.inv->currentammo = c.loaded;
        p.inv->WeaponsAmmo[0] = c.spare;
        step();
        EXPECT_EQ(p.ammo->text, c.text);
    }
    // The stock is kept by column: InitCurrentWeaponAmmo and UpdateCurrentWeaponAmmo touch the current one.
    p.inv->WeaponsAmmo.assign(5, 0);
    p.inv->currentColumn = 2;
    // Init adds to the slot (0 + 40 + 5 = 45), whereas Update replaces what is there with 9. The
    // other four slots must stay at 0.
    p.inv->InitCurrentWeaponAmmo(40);
    p.inv->InitCurrentWeaponAmmo(5);
    EXPECT_EQ(p.inv->WeaponsAmmo[2], 45);
    p.inv->UpdateCurrentWeaponAmmo(9);
    EXPECT_EQ(p.inv->WeaponsAmmo, (std::vector<int>{0, 0, 9, 0, 0}));
}

TEST_F(InventoryTest, PickAmmoTellsTheWeaponOnlyForTheCurrentColumn) {
    Player p = make();
    seconds(0.6f);
    // Slot 3 is not the current column, so the stock is stored but no weapon hears of it. The next
    // pickup is for column 0, whose selected weapon does.
    p.inv->PickAmmo(3, 20);
    EXPECT_EQ(p.inv->WeaponsAmmo[3], 20);
    EXPECT_EQ(p.weapons[3]->getComponent<MessageProbe>()->stock, -99);
    p.inv->PickAmmo(0, 15);
    EXPECT_EQ(p.weapons[0]->getComponent<MessageProbe>()->stock, 15);
    p.inv->PickAmmo(9, 1); // no such slot
    EXPECT_TRUE(eng::Log::contains("no ammunition slot 9"));
}

TEST_F(InventoryTest, AnInvalidCellLogsAndYieldsWeaponZero) {
    Player p = make();
    step();
    struct Case {
        int column, row;
        const char* line;
    };
    const Case cases[] = {{-1, 0, "Column index less than 0"},
                          {10, 0, "Column index too large"},
                          {0, -1, "Row index less than 0"},
                          {0, 2, "Row index too large"}};
    for (const Case& c : cases) {
        // Cleared for each case so that a line logged by an earlier one cannot satisfy the check.
        // The limits are the first bad values: column 10 follows the ten keys, and row 2 follows
        // the two weapons of column 0. No step runs in between, so only WeaponIndex() sees the bad
        // cell.
        eng::Log::clear();
        p.inv->currentColumn = c.column;
        p.inv->currentrow = c.row;
        EXPECT_EQ(p.inv->WeaponIndex(), 0);
        EXPECT_TRUE(eng::Log::contains(c.line)) << c.line;
        EXPECT_TRUE(eng::Log::contains("Invalid column or row"));
    }
}

TEST_F(InventoryTest, OpeningAndClosingOnTheSameCellBringsTheSameWeaponBack) {
    Player p = make();
    pastGate();
    ScriptedInput::pressButton("Inventory");
    step();
    seconds(0.2f);
    EXPECT_EQ(active(p), -1) << "put away while the panel is open";
    ScriptedInput::pressButton("Inventory");
    step();
    // Brackets the delay: the weapon is still off 0.42 s after the closing press and on about 0.15
    // s later, although the selected cell never changed.
    seconds(0.4f);
    EXPECT_EQ(active(p), -1);
    seconds(0.15f);
    EXPECT_EQ(active(p), 0);
}

TEST_F(InventoryTest, ClimbingHidesTheWeaponAndLocksSwitching) {
    Player p = make();
    pastGate();
    // On a ladder: the controller asks for the weapon to be put away, and the panel stays shut.
    p.inv->hideweapons = true;
    p.pc->climbladder = true;
    p.pc->setEnabled(false); // hold the flags as a climbing controller writes them
    p.inv->canswitch = false;
    step();
    seconds(0.2f);
    EXPECT_EQ(active(p), -1);
    // Both ways of opening the panel are tried in the same frame, the button and a digit whose
    // column is not empty, so only the lock can keep it shut.
    ScriptedInput::pressButton("Inventory");
    press(Key::Num3);
    EXPECT_FALSE(p.inv->inventoryOn);
    p.inv->hideweapons = false;
    p.inv->canswitch = true;
    p.pc->climbladder = false;
    step();
    seconds(0.2f);
    EXPECT_EQ(active(p), 0) << "back 0.15 s after leaving the ladder";
}

} // namespace
