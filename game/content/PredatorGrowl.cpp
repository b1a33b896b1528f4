/*
 * Each frame compares the predator's state with the remembered turned_ and attacks_ to snarl on a
 * change, then checks the growl timer next_, which onStart has to set first.
 */
#include "game/content/PredatorGrowl.h"

#include "engine/audio/AudioSource.h"
#include "engine/core/Engine.h"
#include "engine/core/Object.h"
#include "engine/core/Random.h"
#include "game/level/Subtitles.h"
#include "game/wildlife/Enemy.h"
#include "game/wildlife/EnemyOrg.h"

void PredatorGrowl::onStart() { next_ = eng::Time::time() + eng::Random::range(minGap * 0.3f, maxGap); }

void PredatorGrowl::say(const std::shared_ptr<eng::AudioClip>& clip) {
    if (auto* src = getComponent<eng::AudioSource>(); src && clip) src->playOneShot(clip);
}

void PredatorGrowl::onFrame() {
    const Enemy* enemy = getComponent<Enemy>();
    const EnemyOrg* chaser = enemy ? nullptr : getComponent<EnemyOrg>();
    const bool turned = enemy ? enemy->Attack || enemy->ShootOnSight : chaser && chaser->Attack;
    if (turned && !turned_) say(snarl);
    turned_ = turned;
    if (enemy && enemy->attackCount() != attacks_) {
        attacks_ = enemy->attackCount();
        say(snarl);
    }
    if (eng::Time::time() < next_) return;
    next_ = eng::Time::time() + eng::Random::range(minGap, maxGap);
    say(growl);
    if (growl && !species.empty()) Subtitles::growl(species, transform().position());
}
