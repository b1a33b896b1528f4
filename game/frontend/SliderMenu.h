#pragma once
#include "engine/core/Component.h"
#include "engine/core/Handle.h"

#include <memory>
#include <vector>

namespace eng {
class Object;
class RectTransform;
class Scrollbar;
class Texture;
} // namespace eng

/// The level carousel: the thumbnails lie side by side in a sideways scrolling strip that snaps to one
/// slide at a time and enlarges the centred one. The strip's viewport is three slides wide, so the
/// centred slide sits in the middle with a neighbour on each side.
class SliderMenu : public eng::Behaviour {
  public:
    eng::Ref<eng::Scrollbar> HorizontalScrollBar;
    bool Enable_Show_ScrollBar = false;
    eng::Ref<eng::Object> BackgroundPanel;
    std::shared_ptr<eng::Texture> Background;
    eng::Ref<eng::RectTransform> ScrollContent;
    std::vector<eng::Ref<eng::Object>> LevelThumbnails;
    float Element_Width = 200.f, Element_Height = 150.f, Element_Margin = 10.f;
    float Element_Scale = 1.25f;
    float Transition_In = 0.15f, Transition_Out = 0.15f;
    bool DesktopPlatform = false;
    float k = 0.f;
    bool ButtonClicked = false;
    float ScrollSteps = 1.f;

    static constexpr float kSnap = 0.1f; // share of the way to the rest position blended per frame

    void NextButton();
    void PreviousButton();
    /// The strip's drag event.
    void ContentDrag();

    /// The slide whose band holds the scroll position `v`.
    int bandOf(float v) const;
    float restOf(int slide) const { return ScrollSteps * float(slide); }
    /// The slide in the middle of the view now.
    int centred() const;

    void onStart() override;
    void onFrame() override;

  private:
    int drawnOnTop_ = -1;
};
