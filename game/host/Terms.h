/*
 * Gives localization keys C++ names, so a mistyped name fails the build, while a mistyped key
 * string still compiles. The keys are spread over four arrays, All, Added, Usability and
 * LevelDesign, with 92 + 9 + 48 + 11 = 160 entries and no key in two of them. The first three
 * arrays are filled from the named constants, and LevelDesign holds bare strings. Code goes from a
 * constant, or from a key built out of a level number, to Get, which returns the text for the
 * language active at that moment.
 */
#pragma once
// Every localization term key the game knows, and their lookup in the active language.

#include <array>
#include <string>
#include <string_view>

// Everything here is static, so no object is needed, and constexpr static members are implicitly
// inline, so many sources can include the header. Adding a key takes three edits: the constant, an
// entry in an array and the array's size. Constants must stand above the array that names them,
// because its initializer sees only what is already declared. If a tenth entry goes into Added
// while its size stays 9, the build fails; if the size becomes 10 without a new entry, it compiles
// with an empty view at the end.
struct Terms {
    // From here to YouAreDead the names run alphabetically, and each key is '#' followed by
    // lower-case letters, digits and underscores. All repeats the same order, so a key inserted in
    // the middle belongs at the same place in both lists and shifts the index of every later
    // entry.
    static constexpr const char* Accept = "#accept";
    // The string, spelled exactly as it stands, is the key. Changing a letter in it makes Get look
    // for a different term, while renaming only the constant leaves the key alone and lets the
    // compiler point out every use.
    static constexpr const char* CannotStartGeneranor = "#cannot_start_generanor";
    static constexpr const char* CannotUseThis = "#cannot_use_this";
    static constexpr const char* Complete = "#complete";
    // Four separate keys deal with going on: "#continue", "#resume", "#taptocontinue" and, in
    // Added, "#continue_game". Each has its own text, so one cannot stand in for another.
    static constexpr const char* Continue = "#continue";
    static constexpr const char* DoorOpen = "#door_open";
    static constexpr const char* Easy = "#easy";
    static constexpr const char* Feedback = "#feedback";
    static constexpr const char* FreeHint = "#free_hint";
    static constexpr const char* GdprText = "#gdpr_text";
    // This key is also the beginning of "#generator_parts", just as "#continue" begins
    // "#continue_game". Compare keys whole; a prefix test would match both.
    static constexpr const char* Generator = "#generator";
    static constexpr const char* GeneratorParts = "#generator_parts";
    // Goal keys carry two numbers, a group and a position in it, both starting at 1. Groups 1 to 6
    // have 4, 4, 5, 4, 7 and 4 lines, 28 constants in total, so a loop over positions cannot
    // assume a fixed length: Goal_5_7 exists, but Goal_4_5 does not. Group 7 has no constants; its
    // four keys are strings in LevelDesign.
    static constexpr const char* Goal_1_1 = "#goal_1_1";
    static constexpr const char* Goal_1_2 = "#goal_1_2";
    static constexpr const char* Goal_1_3 = "#goal_1_3";
    static constexpr const char* Goal_1_4 = "#goal_1_4";
    static constexpr const char* Goal_2_1 = "#goal_2_1";
    static constexpr const char* Goal_2_2 = "#goal_2_2";
    static constexpr const char* Goal_2_3 = "#goal_2_3";
    static constexpr const char* Goal_2_4 = "#goal_2_4";
    static constexpr const char* Goal_3_1 = "#goal_3_1";
    static constexpr const char* Goal_3_2 = "#goal_3_2";
    static constexpr const char* Goal_3_3 = "#goal_3_3";
    static constexpr const char* Goal_3_4 = "#goal_3_4";
    static constexpr const char* Goal_3_5 = "#goal_3_5";
    static constexpr const char* Goal_4_1 = "#goal_4_1";
    static constexpr const char* Goal_4_2 = "#goal_4_2";
    static constexpr const char* Goal_4_3 = "#goal_4_3";
    static constexpr const char* Goal_4_4 = "#goal_4_4";
    static constexpr const char* Goal_5_1 = "#goal_5_1";
    static constexpr const char* Goal_5_2 = "#goal_5_2";
    static constexpr const char* Goal_5_3 = "#goal_5_3";
    static constexpr const char* Goal_5_4 = "#goal_5_4";
    static constexpr const char* Goal_5_5 = "#goal_5_5";
    static constexpr const char* Goal_5_6 = "#goal_5_6";
    static constexpr const char* Goal_5_7 = "#goal_5_7";
    static constexpr const char* Goal_6_1 = "#goal_6_1";
    static constexpr const char* Goal_6_2 = "#goal_6_2";
    static constexpr const char* Goal_6_3 = "#goal_6_3";
    static constexpr const char* Goal_6_4 = "#goal_6_4";
    static constexpr const char* Hard = "#hard";
    static constexpr const char* Insane = "#insane";
    static constexpr const char* Joinus = "#joinus";
    // Descriptions and names both run from 1 to 7, one group further than the goal constants.
    // LevelDescriptionKey and LevelNameKey give the same keys from a number, so a change to the
    // pattern of these strings has to be made there too.
    static constexpr const char* LevelDescription_1 = "#level_description_1";
    static constexpr const char* LevelDescription_2 = "#level_description_2";
    static constexpr const char* LevelDescription_3 = "#level_description_3";
    static constexpr const char* LevelDescription_4 = "#level_description_4";
    static constexpr const char* LevelDescription_5 = "#level_description_5";
    static constexpr const char* LevelDescription_6 = "#level_description_6";
    static constexpr const char* LevelDescription_7 = "#level_description_7";
    static constexpr const char* LevelName_1 = "#level_name_1";
    static constexpr const char* LevelName_2 = "#level_name_2";
    static constexpr const char* LevelName_3 = "#level_name_3";
    static constexpr const char* LevelName_4 = "#level_name_4";
    static constexpr const char* LevelName_5 = "#level_name_5";
    static constexpr const char* LevelName_6 = "#level_name_6";
    static constexpr const char* LevelName_7 = "#level_name_7";
    static constexpr const char* Loading = "#loading";
    static constexpr const char* MainMenu = "#main_menu";
    static constexpr const char* NewRecord = "#new_record";
    static constexpr const char* Normal = "#normal";
    // The constant joins the number to "Day", but the key puts an underscore between them:
    // "#notification_text_1_day". The numbers are 1, 2 and 7, so counting upwards from 1 would
    // reach "#notification_text_3_day", which is not listed. There is a single title key beside
    // the three texts.
    static constexpr const char* NotificationText_1Day = "#notification_text_1_day";
    static constexpr const char* NotificationText_2Day = "#notification_text_2_day";
    static constexpr const char* NotificationText_7Day = "#notification_text_7_day";
    static constexpr const char* NotificationTitle = "#notification_title";
    static constexpr const char* Play = "#play";
    static constexpr const char* PrivacyPolicy = "#privacy_policy";
    static constexpr const char* Rate = "#rate";
    static constexpr const char* RepairGenerator = "#repair_generator";
    static constexpr const char* Restart = "#restart";
    static constexpr const char* Resume = "#resume";
    // This name and the next differ by one letter, and both compile wherever a key is expected, so
    // a mix-up shows only in the displayed text.
    static constexpr const char* SecretFound = "#secret_found";
    static constexpr const char* SecretsFound = "#secrets_found";
    // The key has no underscores between its words. Its keyboard form, TapToContinueKeys in
    // Usability, capitalizes the words in its name but keeps this key as its stem:
    // "#taptocontinue_keys".
    static constexpr const char* Taptocontinue = "#taptocontinue";
    static constexpr const char* TermsOfUse = "#terms_of_use";
    static constexpr const char* TimeSpent = "#time_spent";
    // Inside this struct the name means the key and hides the component class Trap. Elsewhere
    // Terms::Trap is the key and plain Trap the class. The caption for a trap has a key of its
    // own, CaptionTrap.
    static constexpr const char* Trap = "#trap";
    // Of the eight tutorial keys, TutorialInteraction, TutorialMove and TutorialRotate have a
    // second form for keyboard and mouse in Added. The other five have one wording for both kinds
    // of input.
    static constexpr const char* TutorialEar = "#tutorial_ear";
    static constexpr const char* TutorialGoal = "#tutorial_goal";
    static constexpr const char* TutorialHeart = "#tutorial_heart";
    static constexpr const char* TutorialHide = "#tutorial_hide";
    static constexpr const char* TutorialHint = "#tutorial_hint";
    static constexpr const char* TutorialInteraction = "#tutorial_interaction";
    static constexpr const char* TutorialMove = "#tutorial_move";
    static constexpr const char* TutorialRotate = "#tutorial_rotate";
    static constexpr const char* Victory = "#victory";
    static constexpr const char* Wait = "#wait";
    static constexpr const char* Yes = "#yes";
    static constexpr const char* YouAreDead = "#you_are_dead";
    // The last three keys of All have no leading '#', and neither do the part names in
    // LevelDesign, such as "Fuse". A leading '#' therefore cannot be used to tell a key from
    // ordinary text, and "#back" would be a different key from "back".
    static constexpr const char* Back = "back";
    static constexpr const char* SelectLevel = "select_level";
    // The key is the text of five digits, not a number. A C++ identifier cannot start with a
    // digit, hence the word in front of it in the constant's name.
    static constexpr const char* Term16023 = "16023";

    /// All 92 keys, in the order above.
    static constexpr std::array<std::string_view, 92> All{
        Accept,
        CannotStartGeneranor,
        CannotUseThis,
        Complete,
        Continue,
        DoorOpen,
        Easy,
        Feedback,
        FreeHint,
        GdprText,
        Generator,
        GeneratorParts,
        Goal_1_1,
        Goal_1_2,
        Goal_1_3,
        Goal_1_4,
        Goal_2_1,
        Goal_2_2,
        Goal_2_3,
        Goal_2_4,
        Goal_3_1,
        Goal_3_2,
        Goal_3_3,
        Goal_3_4,
        Goal_3_5,
        Goal_4_1,
        Goal_4_2,
        Goal_4_3,
        Goal_4_4,
        Goal_5_1,
        Goal_5_2,
        Goal_5_3,
        Goal_5_4,
        Goal_5_5,
        Goal_5_6,
        Goal_5_7,
        Goal_6_1,
        Goal_6_2,
        Goal_6_3,
        Goal_6_4,
        Hard,
        Insane,
        Joinus,
        LevelDescription_1,
        LevelDescription_2,
        LevelDescription_3,
        LevelDescription_4,
        LevelDescription_5,
        LevelDescription_6,
        LevelDescription_7,
        LevelName_1,
        LevelName_2,
        LevelName_3,
        LevelName_4,
        LevelName_5,
        LevelName_6,
        LevelName_7,
        Loading,
        MainMenu,
        NewRecord,
        Normal,
        NotificationText_1Day,
        NotificationText_2Day,
        NotificationText_7Day,
        NotificationTitle,
        Play,
        PrivacyPolicy,
        Rate,
        RepairGenerator,
        Restart,
        Resume,
        SecretFound,
        SecretsFound,
        Taptocontinue,
        TermsOfUse,
        TimeSpent,
        Trap,
        TutorialEar,
        TutorialGoal,
        TutorialHeart,
        TutorialHide,
        TutorialHint,
        TutorialInteraction,
        TutorialMove,
        TutorialRotate,
        Victory,
        Wait,
        Yes,
        YouAreDead,
        Back,
        SelectLevel,
        Term16023,
    };

    // Keys the game adds to the design's: the keyboard-and-mouse wording.
    static constexpr const char* TutorialRotateKeys = "#tutorial_rotate_keys";
    // A keyboard form is the touch key plus "_keys": "#tutorial_move" becomes
    // "#tutorial_move_keys". Five keys have such a form: the three tutorial ones here, and
    // "#taptocontinue" and "#hold_to_fill" in Usability.
    static constexpr const char* TutorialMoveKeys = "#tutorial_move_keys";
    static constexpr const char* TutorialInteractionKeys = "#tutorial_interaction_keys";
    // Despite the word in its name, this is not the keyboard form of another key; "keys" comes
    // first here and is not a suffix.
    static constexpr const char* KeysHint = "#keys_hint";
    // ... and the menu's labels for the ghost-mode switch and the video-channel link.
    static constexpr const char* GhostMode = "#ghost_mode";
    static constexpr const char* Videos = "#videos";
    // ... the menu's way back into a killed game and the death panel's debrief.
    static constexpr const char* ContinueGame = "#continue_game";
    static constexpr const char* WhatHappened = "#what_happened";
    static constexpr const char* DebriefLegend = "#debrief_legend";
    // These entries are kept out of All, whose size stays at 92. Code that needs every key, for
    // example to check a translation, must walk all four arrays, since All alone covers 92 of the
    // 160.
    static constexpr std::array<std::string_view, 9> Added{
        TutorialRotateKeys, TutorialMoveKeys, TutorialInteractionKeys,
        KeysHint,           GhostMode,        Videos,
        ContinueGame,       WhatHappened,     DebriefLegend};
    // Keys of the settings panel, the captions and the guidance of new players.
    static constexpr const char* Settings = "#settings";
    // Look settings have one key per device and axis, four in all, while inverting the vertical
    // axis has a single key with no device in its name.
    static constexpr const char* SettingsTouchLookX = "#settings_touch_look_x";
    static constexpr const char* SettingsTouchLookY = "#settings_touch_look_y";
    static constexpr const char* SettingsMouseLookX = "#settings_mouse_look_x";
    static constexpr const char* SettingsMouseLookY = "#settings_mouse_look_y";
    static constexpr const char* SettingsInvertY = "#settings_invert_y";
    static constexpr const char* SettingsMusic = "#settings_music";
    static constexpr const char* SettingsEffects = "#settings_effects";
    static constexpr const char* SettingsLanguage = "#settings_language";
    static constexpr const char* SettingsInput = "#settings_input";
    static constexpr const char* SettingsQuality = "#settings_quality";
    static constexpr const char* SettingsFrameRate = "#settings_frame_rate";
    // The caption labels parallel the values that CaptionFeed::Wanted reads: one switch for all
    // captions, one for each of three categories, and a loudness threshold.
    static constexpr const char* SettingsCaptions = "#settings_captions";
    static constexpr const char* SettingsCaptionsMonster = "#settings_captions_monster";
    static constexpr const char* SettingsCaptionsEnvironment = "#settings_captions_environment";
    static constexpr const char* SettingsCaptionsPlayer = "#settings_captions_player";
    static constexpr const char* SettingsCaptionThreshold = "#settings_caption_threshold";
    static constexpr const char* SettingsCaptionBackground = "#settings_caption_background";
    static constexpr const char* SettingsTextSize = "#settings_text_size";
    static constexpr const char* SettingsScares = "#settings_scares";
    static constexpr const char* SettingsLeftHanded = "#settings_left_handed";
    static constexpr const char* SettingsResume = "#settings_resume";
    static constexpr const char* SettingsDebrief = "#settings_debrief";
    static constexpr const char* SettingsHaptics = "#settings_haptics";
    static constexpr const char* SettingsReset = "#settings_reset";
    static constexpr const char* On = "#on";
    static constexpr const char* Off = "#off";
    static constexpr const char* Auto = "#auto";
    static constexpr const char* InputTouch = "#input_touch";
    static constexpr const char* InputKeyboard = "#input_keyboard";
    static constexpr const char* QualityLow = "#quality_low";
    static constexpr const char* QualityMedium = "#quality_medium";
    static constexpr const char* QualityHigh = "#quality_high";
    static constexpr const char* ScaresFull = "#scares_full";
    static constexpr const char* ScaresReduced = "#scares_reduced";
    // A caption key does not carry its category. CaptionFeed::Report takes the two as separate
    // arguments, so the caller must pair them correctly. Report also merges repeats by key alone,
    // so two sounds given the same key share one line on the screen.
    static constexpr const char* CaptionMonsterVoice = "#caption_monster_voice";
    static constexpr const char* CaptionMonsterSteps = "#caption_monster_steps";
    static constexpr const char* CaptionDoor = "#caption_door";
    static constexpr const char* CaptionTrap = "#caption_trap";
    static constexpr const char* CaptionHeartbeat = "#caption_heartbeat";
    static constexpr const char* CaptionFootsteps = "#caption_footsteps";
    static constexpr const char* CaptionBreath = "#caption_breath";
    static constexpr const char* CaptionHeard = "#caption_heard";
    static constexpr const char* TapToContinueKeys = "#taptocontinue_keys";
    static constexpr const char* Extra = "#extra";
    static constexpr const char* UnlockAfter = "#unlock_after";
    static constexpr const char* HoldToFill = "#hold_to_fill";
    static constexpr const char* HoldToFillKeys = "#hold_to_fill_keys";
    // Entries follow the order of the declarations above, starting with the 25 whose names begin
    // with Settings. Nothing links a constant to this list: one that is declared but not entered
    // compiles, works with Get and is simply absent when the array is walked.
    static constexpr std::array<std::string_view, 48> Usability{
        Settings,
        SettingsTouchLookX,
        SettingsTouchLookY,
        SettingsMouseLookX,
        SettingsMouseLookY,
        SettingsInvertY,
        SettingsMusic,
        SettingsEffects,
        SettingsLanguage,
        SettingsInput,
        SettingsQuality,
        SettingsFrameRate,
        SettingsCaptions,
        SettingsCaptionsMonster,
        SettingsCaptionsEnvironment,
        SettingsCaptionsPlayer,
        SettingsCaptionThreshold,
        SettingsCaptionBackground,
        SettingsTextSize,
        SettingsScares,
        SettingsLeftHanded,
        SettingsResume,
        SettingsDebrief,
        SettingsHaptics,
        SettingsReset,
        On,
        Off,
        Auto,
        InputTouch,
        InputKeyboard,
        QualityLow,
        QualityMedium,
        QualityHigh,
        ScaresFull,
        ScaresReduced,
        CaptionMonsterVoice,
        CaptionMonsterSteps,
        CaptionDoor,
        CaptionTrap,
        CaptionHeartbeat,
        CaptionFootsteps,
        CaptionBreath,
        CaptionHeard,
        TapToContinueKeys,
        Extra,
        UnlockAfter,
        HoldToFill,
        HoldToFillKeys,
    };
    // Keys only the level data names: the extra level's goal lines and the generator parts'
    // names (an item's name is the key of its text).
    static constexpr std::array<std::string_view, 11> LevelDesign{
        "#goal_7_1", "#goal_7_2", "#goal_7_3", "#goal_7_4", "Fuse",   "Gear",
        "Battery",   "Belt",      "Valve",     "SparkPlug", "FuelCan"};

    /// The text of `key` in the language active now.
    static std::string Get(std::string_view key);
    /// Level name and description keys of a level (1-based), e.g. "#level_name_3".
    static std::string LevelNameKey(int level);
    // Level numbers start at 1, so a zero-based index needs 1 added: index 2 is level 3,
    // "#level_description_3". The keys listed in All cover levels 1 to 7.
    static std::string LevelDescriptionKey(int level);
};
