#include "game/data/LeavingSave.h"

#include "engine/store/PreferenceStore.h"
#include "game/data/SaveGameManager.h"

namespace game {

void LeavingSave::Write() {
    SaveGameManager::I().Save(true, false, true);
    if (engine::PreferenceStore::HasCurrent()) engine::PreferenceStore::Current().Save();
}

}  // namespace game
