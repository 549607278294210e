#include "screens/Tutorial.h"

#include "engine/Prefs.h"
#include "progress/GameDefine.h"

void Tutorial::OnDestroy() {
    if (instance == this) instance = nullptr;
}

void Tutorial::CheckTutorial() {
    tutorialStep = PlayerPrefs::GetInt(GameDefine::tutorial_step, 0);
}
