/*
 * Keeps one strip in step with the notices text, frame by frame. With no text the strip is only
 * deactivated, so a later notice shows it again without a rebuild. With text, the strip is built
 * if either handle is empty, then its wording and active state are brought up to date.
 */
#include "engine/ui/NoticeBanner.h"

#include "engine/core/Engine.h"
#include "engine/core/Notices.h"
#include "engine/core/Object.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UIFactory.h"
#include "engine/ui/UIImage.h"

namespace eng {

namespace {
constexpr int kSortOrder = 30000; // above every scene's own canvases
}

void NoticeBanner::beginFrame() {
    const std::string& notices = Notices::text();
    Object* banner = banner_.get();
    if (notices.empty()) {
        if (banner && banner->activeSelf()) banner->setActive(false);
        return;
    }
    if (!banner || !text_) {
        // No graphic raycaster: the strip never takes a tap meant for the scene.
        Object& root = Engine::get().scene().createObject(kObjectName);
        root.addComponent<RectTransform>().stretch();
        root.addComponent<Canvas>().sortOrder = kSortOrder;
        Object& strip =
            UIFactory::element(root, "Strip", Vec2(0.5f, 1.f), Vec2(0.f, -104.f), Vec2(900.f, 44.f));
        UIImage& back = UIFactory::panel(strip, "Background", Vec4(0.55f, 0.08f, 0.05f, 0.85f));
        // The panel would otherwise be a raycast target, which graphics are by default.
        back.raycastTarget = false;
        Text& text =
            UIFactory::text(strip, "Text", notices, 24.f, Vec2(0.5f, 0.5f), Vec2(0.f), Vec2(880.f, 40.f));
        text.color = Vec4(1.f);
        banner_ = &root;
        text_ = &text;
        banner = &root;
    }
    // Both the text and the active state are written only when they differ, so an unchanged notice
    // costs two comparisons a frame.
    if (text_->text != notices) text_->text = notices;
    if (!banner->activeSelf()) banner->setActive(true);
}

} // namespace eng
