/*
 * Marks its object on waking, ahead of any later scene load.
 */
#include "screens/DontDestroyOnload.h"

#include "engine/SceneManager.h"

void DontDestroyOnload::Awake() {
    SceneManager::DontDestroyOnLoad(gameObject);
}
