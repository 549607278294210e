// Names of pools, popup templates and persistent keys. The keys "lv", "coin", "dinoPrice" and
// "charPrice" are written where they are used (GlobalConfig).
#pragma once
#include <string>

struct GameDefine {
    static inline const std::string prefix_dino = "DinoLv";
    static inline const std::string prefix_character = "CharacterLv";
    static inline const std::string prefix_bullet = "BulletLv";
    static inline const std::string drop_money = "DropMoney";
    static inline const std::string merge_vfx = "merge_vfx";
    static inline const std::string summon_vfx = "summon_vfx";
    static inline const std::string prefix_dino_unlock = "DinoUnlock";
    static inline const std::string prefix_char_unlock = "CharUnlock";
    static inline const std::string templatePath = "Prefabs/";
    static inline const std::string cardUI = "CardUI";
    static inline const std::string newCardUI = "NewCardUI";
    static inline const std::string settingUI = "SettingUI";
    static inline const std::string rateUI = "rateUI";
    static inline const std::string ally_data = "AllyData";
    // A saved board that could not be read is kept here before a new board replaces it.
    static inline const std::string ally_data_backup = "AllyData_backup";
    static inline const std::string is_first_opened = "is_first_opened";
    static inline const std::string tutorial_step = "tutorial_step";
    static inline const std::string is_turn_on_sound = "is_turn_on_sound";
    static inline const std::string is_show_rate = "is_show_rate";
    static inline const std::string is_set_up_notification = "is_set_up_notification";
};
