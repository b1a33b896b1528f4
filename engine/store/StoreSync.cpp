/*
 * Passes a scene change on as a flush with the default short wait.
 */
#include "engine/store/StoreSync.h"

#include "engine/store/PreferenceStore.h"

namespace eng {

void StoreSync::sceneChanged() { PreferenceStore::flush(); }

} // namespace eng
