#include "game/content/BlastShake.h"

#include "engine/core/Engine.h"
#include "engine/core/Object.h"
#include "game/arsenal/camerarotate.h"

void BlastShake::onStart() { startRoutine(shake(), "shake"); }

// The view is kicked through its recoil receiver every frame; the receiver flips the roll at each kick, so
// repeated kicks read as a shudder that fades with the distance and the time.
eng::Routine BlastShake::shake() {
    const float start = eng::Time::time();
    while (eng::Time::time() < start + seconds) {
        for (camerarotate* look : scene().findObjectsOfType<camerarotate>()) {
            const float d = eng::math::magnitude(look->transform().position() - transform().position());
            if (d >= reach) continue;
            const float fade = 1.f - (eng::Time::time() - start) / seconds;
            look->dorecoil(strength * (1.f - d / reach) * fade *
                           (int(eng::Time::frameCount()) % 2 ? 1.f : -0.6f));
        }
        co_await eng::nextFrame();
    }
}
