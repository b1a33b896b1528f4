#pragma once
#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/core/Statics.h"

#include <string>
#include <vector>

namespace eng {
class Object;
class Text;
} // namespace eng

/// Turns the one gameplay scene into the level the menu chose: environment, waypoints, rifle placement,
/// briefing text and countdown, then one second later the level's animals, counted into `deers`.
class GameManager : public eng::Behaviour {
  public:
    /// The names this class answers (its method table); use them at every send and schedule.
    struct Calls {
        static inline const eng::MethodName ActivateLevel{"ActivateLevel"};
        static inline const eng::MethodName Deactive{"Deactive"};
        static inline const eng::MethodName FncHideAllCutSceneCameras{"FncHideAllCutSceneCameras"};
        static inline const eng::MethodName InfraredFunc{"InfraredFunc"};
    };

    std::vector<eng::Ref<eng::Object>> level;      // 12 level objects, inactive in the scene
    std::vector<eng::Ref<eng::Object>> spawnPoint; // 12 rifle placements
    std::vector<float> timers;                     // 12 countdowns, seconds
    eng::Ref<eng::Object> Sniper1, Sniper2, Sniper3, Sniper4;
    eng::Ref<eng::Object> finalSniper;
    eng::Ref<eng::Text> remainingDeers;
    eng::Ref<eng::Object> Environments;
    eng::Ref<eng::Text> pausescreentext;
    eng::Ref<eng::Text> gameovertext;
    eng::Ref<eng::Text> gamecompletetext;
    int n = 0;
    int fSniper = 0;
    static inline int deers = 0;
    static inline bool levelsActivated = false;
    bool infraCheck = true;
    bool cutSceneCamera = false;
    int startdeerscounr = 0;
    eng::Ref<eng::Object> wayPointsGroupSlection;
    static inline GameManager* Instance = nullptr;
    std::vector<eng::Ref<eng::Object>> cameraObjects; // every spawned animal, in spawn order

    /// The objective typed in the briefing of level n (1..12); empty outside that range.
    static std::string objectiveText(int level);
    /// Whether level n switches on environment child 1 as well as child 0.
    static bool usesSecondEnvironment(int level);

    void ActivateLevel();
    void Deactive();
    void FncHideAllCutSceneCameras();
    void InfraredFunc();

    void onCreate() override;
    void onStart() override;
    void onFrame() override;
    void onDestroy() override;
    const eng::MethodTable& methods() const override;

  private:
    eng::Object* firstGunObject() const;
    static inline const bool tracked_ =
        eng::Statics::track(deers) && eng::Statics::track(levelsActivated) && eng::Statics::track(Instance);
};
