/*
 * Starts clip changes on an animation player and remembers the last clip started, so repeated
 * requests can be recognised.
 */
#include "game/utilities/ClipFader.h"

#include "engine/anim/Animation.h"
#include "engine/core/Log.h"
#include "engine/core/Object.h"

void ClipFader::fadeTo(eng::Animation* anim, const std::string& clip, float seconds, const eng::Object& owner,
                       const char* ownerKind) {
    if (!anim) return;
    if (!anim->hasClip(clip)) {
        if (!warned_) eng::Log::errorf("{} on '{}': no clip named '{}'", ownerKind, owner.name(), clip);
        warned_ = true;
        return;
    }
    // The name alone is not enough: a clip that has ended is no longer playing, so asking again
    // starts it anew.
    if (clip == fadingTo_ && anim->isPlaying(clip)) return;
    anim->crossFade(clip, seconds);
    fadingTo_ = clip;
}

void ClipFader::playNow(eng::Animation* anim, const std::string& clip) {
    if (!anim || !anim->hasClip(clip)) return;
    anim->play(clip);
    fadingTo_ = clip;
}
