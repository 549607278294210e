// The four small enumerations of the battle. Their member names are also their text forms.
#pragma once
#include "records/EnumText.h"

RUMBLOX_ENUM(ObjType, ALLY, ENEMY)
RUMBLOX_ENUM(CharacterType, DINOSAUR, CHARACTER)
RUMBLOX_ENUM(G_STATE, PREPARE, BATTLE, END)
RUMBLOX_ENUM(GAME_RESULT, WIN, LOSE)
