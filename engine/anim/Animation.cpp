/*
 * Lets an object play clips by name, handing playback to a ClipPlayer and logging names the player
 * doesn't know. Enabling puts the component on its scene's AnimationSystem list and disabling
 * takes it off. The system steps it through animate(), which moves time, poses the transforms and
 * sends the clip events that playback passed. The default clip starts from onStart() the first
 * time and from onEnable() after that.
 */
#include "engine/anim/Animation.h"

#include "engine/anim/AnimationSystem.h"
#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/core/Scene.h"

namespace eng {

void Animation::addClip(std::string name, std::shared_ptr<AnimationClip> clip) {
    player_.addClip(std::move(name), std::move(clip));
}

void Animation::addClip(std::shared_ptr<AnimationClip> clip) {
    if (!clip) {
        Log::errorf("Animation on '{}': a null clip was not added", object().name());
        return;
    }
    // The name is copied out first: within a single call, clip could be moved from before
    // clip->name() was read.
    std::string name = clip->name();
    player_.addClip(std::move(name), std::move(clip));
}

void Animation::removeClip(std::string_view name) { player_.removeClip(name); }

std::shared_ptr<AnimationClip> Animation::clip(std::string_view name) const {
    AnimationState* s = player_.state(name);
    return s ? s->clipPtr() : nullptr;
}

bool Animation::play(std::string_view name, PlayMode mode) {
    if (name.empty()) name = defaultClip_;
    if (name.empty()) {
        Log::errorf("Animation on '{}': no clip name and no default clip to play", object().name());
        return false;
    }
    if (!player_.play(name, mode)) {
        Log::errorf("Animation on '{}': the clip '{}' couldn't be played because it doesn't exist",
                    object().name(), name);
        return false;
    }
    return true;
}

bool Animation::crossFade(std::string_view name, float fadeLength, PlayMode mode) {
    // Unlike in play(), an empty name is not swapped for the default clip; it goes to the player
    // as it is.
    if (!player_.crossFade(name, fadeLength, mode)) {
        Log::errorf("Animation on '{}': the clip '{}' couldn't be cross-faded because it doesn't exist",
                    object().name(), name);
        return false;
    }
    return true;
}

bool Animation::blend(std::string_view name, float targetWeight, float fadeLength) {
    if (!player_.blend(name, targetWeight, fadeLength)) {
        Log::errorf("Animation on '{}': the clip '{}' couldn't be blended because it doesn't exist",
                    object().name(), name);
        return false;
    }
    return true;
}

void Animation::stop() { player_.stop(); }
void Animation::stop(std::string_view name) { player_.stop(name); }
void Animation::rewind() { player_.rewind(); }
void Animation::rewind(std::string_view name) { player_.rewind(name); }

void Animation::sample() { player_.sample(transform()); }

void Animation::onEnable() {
    scene().system<AnimationSystem>().add(*this);
    // Until onStart() has run, started_ is false and the automatic play is left to it; later
    // enables start the default clip here.
    if (started_ && playAutomatically_ && !defaultClip_.empty()) play();
}

void Animation::onDisable() {
    if (auto* sys = scene().findSystem<AnimationSystem>()) sys->remove(*this);
}

void Animation::onStart() {
    started_ = true;
    if (playAutomatically_ && !defaultClip_.empty()) play();
}

void Animation::animate(float dt) {
    bool draw = animateOffscreen_ || AnimationSystem::visible(object());
    fired_.clear();
    // Off screen the player gets no transform to pose but still receives dt, so the clip is at the
    // right time when the object comes back into view.
    player_.update(dt, draw ? &transform() : nullptr, fired_);
    if (fired_.empty()) return;
    // Handlers may stop clips, add clips or destroy this object: send from a copy and check we still exist.
    std::vector<ClipPlayer::FiredEvent> events = std::move(fired_);
    Ref<Animation> self(this);
    for (auto& e : events) {
        if (!self || !isActiveAndEnabled()) break;
        object().sendMessage(e.method, e.arg, SendOptions::RequireReceiver);
    }
}

} // namespace eng
