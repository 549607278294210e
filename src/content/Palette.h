#pragma once
#include "engine/Math.h"

// Every colour the content draws with, named for what it colours, so the same thing has the same
// colour on every screen. One colour per unit level, shared by both kinds, so that a level-4
// dinosaur and a level-4 warrior read as "the same rank" at a glance; the silhouette tells the
// kind. Units also grow gently with their level.
class Palette {
public:
    static constexpr int kLevels = 10;
    // Clamped to 1..10, so a bad level still draws something.
    static Color Level(int lv);
    static Color LevelDark(int lv);   // spikes, boots, trims
    static Color LevelLight(int lv);  // belly, highlights
    static float LevelScale(int lv);  // 1 at level 1, about 1.4 at level 10

    static Color Shade(Color c, float k);         // k < 1 darker
    static Color Mix(Color a, Color b, float t);  // alpha kept from a
    static constexpr Color kSkin = Color::Hex(0xf1c7a0);
    static constexpr Color kEyeWhite = Color::Hex(0xffffff);
    static constexpr Color kPupil = Color::Hex(0x1b1b24);
    static constexpr Color kTooth = Color::Hex(0xfff8e6);
    static constexpr Color kMetal = Color::Hex(0x9aa3b5);
    static constexpr Color kLeather = Color::Hex(0x6b4a32);
    static constexpr Color kAlly = Color::Hex(0x52d26a);
    static constexpr Color kEnemy = Color::Hex(0xf0504a);
    static constexpr Color kCoin = Color::Hex(0xffd23f);
    static constexpr Color kBoardLight = Color::Hex(0x9fd977);
    static constexpr Color kBoardDark = Color::Hex(0x86c462);
    // Behind every popup and full-screen panel: one dimness, whichever screen opens.
    static constexpr Color kBackdrop = Color::Hex(0x070b18, 0.8f);

    // --- The screens: the faces, inks and texts the HUD, popups and screens share ---------
    static constexpr Color kWhite{1, 1, 1};
    static constexpr Color kClear{1, 1, 1, 0};               // hit areas the pointer finds, the eye does not
    static constexpr Color kInk = Color::Hex(0x1b2238);      // outlines, dark edges, the HUD's pills
    static constexpr Color kUnitInk = Color::Hex(0x1d2233);  // outlines and slots over the board
    static constexpr Color kPanel = Color::Hex(0x2b3a67);    // popup panels
    static constexpr Color kPanelInner = Color::Hex(0x3b4f8a);
    static constexpr Color kTabIdle = Color::Hex(0x27325a);     // a tab not chosen, an empty star
    static constexpr Color kSlate = Color::Hex(0x3b4868);       // a marker or bonus not reached
    static constexpr Color kBlueFace = Color::Hex(0x3e9cf2);    // titles, the warrior's buttons
    static constexpr Color kGreenFace = Color::Hex(0x4cc94a);   // claim, submit, a switch that is on
    static constexpr Color kDinoFace = Color::Hex(0x5bc94a);    // the dinosaur's buttons
    static constexpr Color kOrangeFace = Color::Hex(0xff8a1c);  // fight, ribbons
    static constexpr Color kRedFace = Color::Hex(0xe8453c);     // close, the new-card ribbon, badges
    static constexpr Color kGold = Color::Hex(0xffc21f);        // stars, rims, frames, rewards
    static constexpr Color kGoldEdge = Color::Hex(0xd98a0b);
    static constexpr Color kGoldShine = Color::Hex(0xfff4b8);
    static constexpr Color kGoldPale = Color::Hex(0xffe79a);
    static constexpr Color kTextMuted = Color::Hex(0xaab6d6);  // hints, "LOCKED", the version
    static constexpr Color kTextSoft = Color::Hex(0xd5dcec);   // secondary lines and buttons
    static constexpr Color kIconWhite = Color::Hex(0xeef2f8);
    static constexpr Color kGunMetal = Color::Hex(0x3c4250);
    static constexpr Color kSilhouette = Color::Hex(0x151822);     // what a locked card hides
    static constexpr Color kCoinDark = Color::Hex(0xe09b12);       // a coin's shaded face
    static constexpr Color kHpBack = Color::Hex(0x1d2233, 0.85f);  // behind a unit's hp bar

    struct Hud {
        static constexpr Color kIconFace = Color::Hex(0x6a7fb0);   // settings button
        static constexpr Color kCardsFace = Color::Hex(0xa25ee8);  // card collection button
        static constexpr Color kCoinPill = Color::Hex(0x1b2238, 0.62f);
        static constexpr Color kLevelPill = Color::Hex(0x1b2238, 0.72f);
        static constexpr Color kProgressRow = Color::Hex(0x1b2238, 0.55f);
        static constexpr Color kProgressTrack = Color::Hex(0x0f1424, 0.8f);
        static constexpr Color kProgressCurrent = Color::Hex(0xfff2a8);
        static constexpr Color kBossBanner = Color::Hex(0xb3161e, 0.92f);
        static constexpr Color kBone = Color::Hex(0xfff3e0);  // the boss icon's skull
        static constexpr Color kCoinRim = Color::Hex(0x8a5a00);
        static constexpr Color kCoinMark = Color::Hex(0xe8a81a);
        static constexpr Color kMarkerFace = Color::Hex(0x4c5b80);
        static constexpr Color kSwordGrip = Color::Hex(0x9b6a3c);
        static constexpr Color kBossShade = Color::Hex(0xb8231d);
        static constexpr Color kCardBack = Color::Hex(0x9fb3d9);
        static constexpr Color kCardStar = Color::Hex(0xffb81c);
        static constexpr Color kAdBadge = Color::Hex(0x8a4dff);
        static constexpr Color kAdBadgeLight = Color::Hex(0xa06cff);
    };
    struct Popup {
        static constexpr Color kSwitchOff = Color::Hex(0x5d6785);
        static constexpr Color kSettingsRow = Color::Hex(0x1b2238, 0.45f);
    };
    struct Cards {
        static constexpr Color kCell = Color::Hex(0x31427a);
        static constexpr Color kCellLocked = Color::Hex(0x222a48);
        static constexpr Color kHpFace = Color::Hex(0x3fae4a);
        static constexpr Color kAtkFace = Color::Hex(0xe0533c);
        static constexpr Color kRays = Color::Hex(0xffe27a, 0.35f);  // behind a new card
        static constexpr Color kLockedFrame = Color::Hex(0x4a4f63);
        static constexpr Color kLockedBack = Color::Hex(0x2b2f3e);
        static constexpr Color kLockDark = Color::Hex(0xc98a0b);
    };
    struct Result {
        static constexpr Color kVictory = Color::Hex(0xffae1c);
        static constexpr Color kDefeat = Color::Hex(0x7d8db5);
        static constexpr Color kUnlitEdge = Color::Hex(0x2b3552);
        static constexpr Color kCoinsPill = Color::Hex(0x1b2238, 0.85f);
        static constexpr Color kNoThanks = Color::Hex(0x1b2238, 0.55f);
        static constexpr Color kDialShadow = Color::Hex(0x000000, 0.35f);
        static constexpr Color kArrow = Color::Hex(0xffffff);
        static constexpr Color kArrowShade = Color::Hex(0xdfe6f2);
    };
    struct Tutorial {
        static constexpr Color kDim = Color::Hex(0x070b18, 0.72f);  // around the lit hole
        static constexpr Color kGlow = Color::Hex(0xffe066);
        static constexpr Color kPanelFill = Color::Hex(0x2b3a67, 0.96f);
        static constexpr Color kHand = Color::Hex(0xfff3e4);
        static constexpr Color kHandShade = Color::Hex(0xe9cdb0);
    };
    struct Loading {
        static constexpr Color kBackground = Color::Hex(0x101820);
        static constexpr Color kGlow = Color::Hex(0x1e3a5c);
    };
    struct Ad {
        static constexpr Color kSky = Color::Hex(0x1d2d5c);
        static constexpr Color kGlow = Color::Hex(0x3b5bb0);
        static constexpr Color kBarBack = Color::Hex(0x0d1430);
    };
    struct Dev {
        static constexpr Color kBack = Color::Hex(0x24262e, 0.92f);
        static constexpr Color kStripe = Color::Hex(0xffc928);
        static constexpr Color kTagOutline = Color::Hex(0x24262e);
    };

    // --- The world: board, scenery, units' materials, effects ------------------------------
    struct World {
        static constexpr Color kSky = Color::Hex(0x79c6ef);
        static constexpr Color kGround = Color::Hex(0x5da447);
        static constexpr Color kFrame = Color::Hex(0x8a5a3c);  // the board's wooden frame
        static constexpr Color kFrameTop = Color::Hex(0xa8744c);
        static constexpr Color kMiddleLine = Color::Hex(0xfff4d6);
        static constexpr Color kAllyTileLight = Color::Hex(0xb4e58c);
        static constexpr Color kAllyTileDark = Color::Hex(0x95d26f);
        static constexpr Color kEnemyTileLight = Color::Hex(0xf4c2a6);
        static constexpr Color kEnemyTileDark = Color::Hex(0xe7a688);
        static constexpr Color kTrunk = Color::Hex(0x7a5236);
        static constexpr Color kLeaves = Color::Hex(0x3f9d4a);
        static constexpr Color kLeavesTop = Color::Hex(0x4fb257);
        static constexpr Color kBoardGlow = Color::Hex(0xfff27a, 0.65f);
        static constexpr Color kSlotSelect = Color::Hex(0xfff27a, 0.8f);  // the slot under a drag
        static constexpr Color kGrid = Color{1, 1, 1, 0.7f};
        static constexpr Color kAllyDisc = Color::Hex(0x2f8cff, 0.75f);  // under each unit
        static constexpr Color kEnemyDisc = Color::Hex(0xff3030, 0.75f);
        static constexpr Color kBannerPole = Color::Hex(0x3b2a1e);
        static constexpr Color kBannerFlag = Color::Hex(0xd8262c);
        static constexpr Color kBannerEdge = Color::Hex(0xf2c23a);
    };
    struct Unit {
        static constexpr Color kHitFlash{1, 0.95f, 0.9f, 0.18f};
        static constexpr Color kOutline = Color::Hex(0xfff3a0);  // a unit picked up
        static constexpr Color kOutlineGlow{1.0f, 0.78f, 0.2f, 0.2f};
        static constexpr Color kTongue = Color::Hex(0xc8384a);
        static constexpr Color kCloth = Color::Hex(0x40404a);
    };
    struct Effects {
        static constexpr Color kCoinLabelOutline = Color::Hex(0x5a3a00);
        static constexpr Color kMergeOrange = Color::Hex(0xffa43a);
        static constexpr Color kMergePale = Color::Hex(0xfff1a8);
        static constexpr Color kSummonCyan = Color::Hex(0x7fe3ff);
        static constexpr Color kSummonViolet = Color::Hex(0xb59bff);
        static constexpr Color kSummonBeam = Color::Hex(0xbff2ff);
        static constexpr Color kConfettiPink = Color::Hex(0xff4f6d);
        static constexpr Color kConfettiBlue = Color::Hex(0x3ec1ff);
        static constexpr Color kConfettiGreen = Color::Hex(0x6fe36a);
        static constexpr Color kConfettiViolet = Color::Hex(0xb07bff);
        static constexpr Color kConfettiOrange = Color::Hex(0xff9a3c);
    };
};
