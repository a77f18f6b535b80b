#pragma once

// The texture slots and what each holds; the loading sequence fills them in this order.
enum TextureSlot : int {
    slotLevelWalls = 0,
    slotShip = 1,
    slotExit = 2,
    slotHook = 3,
    slotBlockHorizontal = 4,
    slotBlockVertical = 5,
    slotBlockSpare = 6,
    slotShipSpare = 7,
    slotLevelComplete = 8,
    slotStartNext = 9,
    slotGameOver = 10,
    slotTitle = 11,
    slotBorder = 12,
    slotPlayHighlight = 13,
    slotSoundHighlight = 14,
    slotQuitHighlight = 15,
    slotSoundOff = 16,
    slotQuitSign = 17,
    slotNewContinue = 18,
    slotNewGameHighlight = 19,
    slotContinueHighlight = 20,
    slotLevelBackground = 21,
    slotPickup = 22,
    slotExplosion = 23,
    // Loaded after the loading sequence, without lines of their own: the Paused sign, the
    // large image a picked-up life swells in, and the figures that count the lives beyond
    // the border's nine places.
    slotPaused = 24,
    slotPickupEffect = 25,
    slotLivesFigures = 26,
    // The options panel and the gear that opens it, loaded after them the same way: the
    // panel, its lit twin, the band of the chosen line, the sliders' knob, the volumes'
    // figures and the gear lit.
    slotOptionsPanel = 27,
    slotOptionsLit = 28,
    slotOptionsLine = 29,
    slotOptionsKnob = 30,
    slotOptionsFigures = 31,
    slotOptionsGear = 32,
    // The figures the cave's clock is set in (game/cave_clock.h), loaded after them.
    slotClockFigures = 33,
};
