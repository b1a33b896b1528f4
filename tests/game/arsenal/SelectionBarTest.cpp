/*
 * Checks the weapon selection bar: adding icons to columns, moving the highlight and clearing
 * columns. The constructor registers a TestIcon template, bar() names it as the prefab, adds the
 * column parents and then calls Initialize, and the tests drive the bar through its methods.
 * Results are read from the bar's icon lists and from the icons' background colours.
 */
#include "ArsenalFixture.h"

#include "engine/ui/RectTransform.h"
#include "engine/ui/UIImage.h"
#include "game/arsenal/WeaponIconController.h"
#include "game/arsenal/WeaponSelectionBarUI.h"

namespace {

const eng::Vec4 kBgDefault{0.1f, 0.1f, 0.1f, 1}, kBgSelected{1, 0.8f, 0.2f, 1};

class SelectionBarTest : public ArsenalFixture {
  protected:
    SelectionBarTest() {
        // The controller's two image references are wired here, because look() reads the highlight
        // back through GetIconBackground.
        eng::Templates::add("TestIcon", [](eng::Object& root) {
            root.addComponent<eng::RectTransform>().place(eng::Vec2(0.5f), eng::Vec2(0), eng::Vec2(80, 40));
            auto& bg = root.addComponent<eng::UIImage>();
            eng::Object& pic = root.scene().createObject("Picture", &root);
            auto& icon = root.addComponent<WeaponIconController>();
            icon.iconBackGround = &bg;
            icon.iconWeapon = &pic.addComponent<eng::UIImage>();
        });
    }
    // Three column parents: the bar takes three columns.
    WeaponSelectionBarUI& bar() {
        eng::Object& o = scene.createObject("Bar");
        o.addComponent<eng::RectTransform>();
        auto& b = o.addComponent<WeaponSelectionBarUI>();
        b.weaponIconPrefab = "TestIcon";
        b.weaponBackgroundColorDefault = kBgDefault;
        b.weaponBackgroundColorSelected = kBgSelected;
        for (int c = 0; c < 3; ++c) {
            eng::Object& col = scene.createObject("Column", &o);
            col.addComponent<eng::RectTransform>();
            b.columnTransforms.emplace_back(&col);
        }
        // Prefab, colours and column parents are in place before Initialize runs, as the bar takes
        // its columns from those parents.
        b.Initialize();
        return b;
    }
    static eng::Vec4 look(WeaponSelectionBarUI::IconList& l, int r) {
        return l[size_t(r)]->GetIconBackground()->color;
    }
};

TEST_F(SelectionBarTest, IconsGoToValidColumnsOnlyTopToBottom) {
    WeaponSelectionBarUI& b = bar();
    // Indices count from 0 but the lists are numbered from 1, so index 0 fills weaponIconColumn1
    // and index 2 fills weaponIconColumn3, while 9 would belong to weaponIconColumn0. The indices
    // -1, 3 and 9 must be ignored.
    for (int c : {0, 0, 2, -1, 3, 9})
        b.AddWeaponToColumn(c, nullptr);
    EXPECT_EQ(b.weaponIconColumn1.size(), 2u);
    EXPECT_EQ(b.weaponIconColumn2.size(), 0u);
    EXPECT_EQ(b.weaponIconColumn3.size(), 1u);
    EXPECT_EQ(b.weaponIconColumn0.size(), 0u) << "column 9 is past the three parents";
    const float y0 =
        b.weaponIconColumn1[0]->object().getComponent<eng::RectTransform>()->anchoredPosition().y;
    const float y1 =
        b.weaponIconColumn1[1]->object().getComponent<eng::RectTransform>()->anchoredPosition().y;
    EXPECT_LT(y1, y0) << "the second row sits below the first";
    EXPECT_EQ(look(b.weaponIconColumn1, 0), kBgDefault);
}

TEST_F(SelectionBarTest, SelectingMovesTheHighlightAndIgnoresCellsThatDontExist) {
    WeaponSelectionBarUI& b = bar();
    for (int c : {0, 0, 2})
        b.AddWeaponToColumn(c, nullptr);
    struct Step {
        int column, row;
        std::pair<int, int> selected;
    };
    // The filled cells are (0,0), (0,1) and (2,0). The empty column 1, the missing row 2 and the
    // column -1 leave the selection at (0,1); the last step moves it to (2,0).
    const Step steps[] = {{0, 0, {0, 0}}, {0, 1, {0, 1}},  {1, 0, {0, 1}},
                          {0, 2, {0, 1}}, {-1, 0, {0, 1}}, {2, 0, {2, 0}}};
    for (const Step& s : steps) {
        b.SelectIcon(s.column, s.row);
        EXPECT_EQ(b.currentSelectedIndex, s.selected) << s.column << "," << s.row;
        const auto [c, r] = b.currentSelectedIndex;
        EXPECT_EQ(look(*b.weaponIconColumns[size_t(c)], r), kBgSelected);
    }
    EXPECT_EQ(look(b.weaponIconColumn1, 0), kBgDefault);
    EXPECT_EQ(look(b.weaponIconColumn1, 1), kBgDefault) << "the old highlight goes back to default";
}

TEST_F(SelectionBarTest, ResettingAColumnRemovesItsIcons) {
    WeaponSelectionBarUI& b = bar();
    for (int c : {0, 0, 2})
        b.AddWeaponToColumn(c, nullptr);
    eng::Ref<WeaponIconController> first = b.weaponIconColumn1[0];
    b.ResetColumn(0);
    b.ResetColumn(7); // no such column: nothing
    // A frame passes before the reference to the removed icon is checked.
    step();
    EXPECT_TRUE(b.weaponIconColumn1.empty());
    EXPECT_FALSE(first);
    EXPECT_EQ(b.weaponIconColumn3.size(), 1u);
    b.ResetAll();
    step();
    EXPECT_TRUE(b.weaponIconColumn3.empty());
}

} // namespace
