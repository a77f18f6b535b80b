#pragma once

#include "game/contacts.h"

#include <cstdint>

struct QuadDraw;

class CCSprite;
struct ContactArtwork;
class ContactCanvas;

// The contact questions answered on the graphics card: the walls go into the stencil
// buffer, and each object is drawn over it with colour writes off inside an occlusion
// query; any sample that passes is a touch. Objects are drawn with their own artwork, so a
// touch is decided per pixel, texels fainter than the solid alpha counting as open space.
//
// The first question sets up the alpha and stencil tests and clears the stencil; the probe
// puts colour writes back and the tests off when it ends. It draws nothing a player sees.
class GlContactProbe : public ContactProbe {
public:
    // Without a canvas the questions are drawn into the framebuffer bound now.
    GlContactProbe(CCSprite& sprite, std::uint32_t query, ContactCanvas* canvas = nullptr)
        : sprite(sprite),
          query(query),
          canvas(canvas)
    {}
    GlContactProbe(const GlContactProbe&) = delete;
    GlContactProbe& operator=(const GlContactProbe&) = delete;
    ~GlContactProbe() override;

    void maskWalls(const ContactView& view) override;
    bool hookTouches(const ContactView& view, LevelPoint hook) override;
    bool shipTouches(const ContactView& view) override;
    void maskBlock(const ContactView& view, LevelPoint block, bool vertical) override;
    void maskShip(const ContactView& view) override;
    bool pickupTouches(const ContactView& view, LevelPoint pickup) override;
    bool exitTouches(const ContactView& view, LevelPoint exit) override;

private:
    void draw(int slot, const QuadDraw& quad);
    bool samplesPass(int slot, const QuadDraw& quad);

    CCSprite& sprite;
    std::uint32_t query;
    ContactCanvas* canvas;
    bool started = false;
};

// The objects' artwork as the card holds it (the ship, the hook, the blocks, the pickup and
// the exit), read back from their textures for the CPU's answers (contact_probe_cpu.h).
ContactArtwork readContactArtwork(const CCSprite& sprite);
