#pragma once

#include "game/contacts.h"
#include "render/quad_raster.h"

#include <vector>

// The contact questions answered on the CPU from the same artwork the graphics card holds,
// the same way: each quad placed as GlContactProbe places it (contact_quads.h) and
// rasterized as the card rasterizes it (quad_raster.h), its texels held to the same alpha
// test, against a mask that grows as the card's stencil does. So a copy of the state can be
// stepped ahead with the game's own pass, many passes a pass, and meet the contacts the
// game will meet.
//
// Which texels of each image are solid; the walls are the cave's map, markers erased. An
// empty mask (an image that did not load) is solid nowhere.
struct ContactArtwork {
    SolidMask ship;
    SolidMask hook;
    SolidMask blockHorizontal;
    SolidMask blockVertical;
    SolidMask pickup;
    SolidMask exit;
};

class ArtworkContactProbe : public ContactProbe {
public:
    // Both are read, never copied: they must outlive the probe.
    ArtworkContactProbe(const ContactArtwork& objects, const SolidMask& walls);

    void maskWalls(const ContactView& view) override;
    bool hookTouches(const ContactView& view, LevelPoint hook) override;
    bool shipTouches(const ContactView& view) override;
    void maskBlock(const ContactView& view, LevelPoint block, bool vertical) override;
    void maskShip(const ContactView& view) override;
    bool pickupTouches(const ContactView& view, LevelPoint pickup) override;
    bool exitTouches(const ContactView& view, LevelPoint exit) override;

    // Whether the ship, its solid pixels grown by `pixels` on every side and corner, would
    // touch the mask as it stands: how near it passes the rock and the blocks, for a player
    // that keeps a margin so that a card rounding a little otherwise meets the same answers.
    // Changes nothing and answers no rule.
    bool shipWithin(const ContactView& view, int pixels) const;

private:
    // A quad on the canvas with the texel each of its columns and rows samples, worked out
    // when first asked: the walls cover the whole play square, of which a pass's questions
    // look at a few objects' worth.
    struct Placed {
        Placed(const QuadDraw& quad, const SolidMask& art, TextureWrap wrap);
        bool solidAt(int x, int y) const { return art->solid(column(x), row(y)); }
        int column(int x) const;
        int row(int y) const;

        QuadRaster raster;
        const SolidMask* art;
        TextureWrap wrap;
        // -1 where not yet worked out.
        mutable std::vector<int> columns;
        mutable std::vector<int> rows;
    };

    bool touches(const QuadDraw& quad, const SolidMask& art) const;
    void growShip(const QuadDraw& quad, int pixels) const;
    bool maskHolds(int x, int y) const;
    bool wallsMayTouch(const QuadRaster& area) const;

    const ContactArtwork& objects;
    const SolidMask& walls;
    // The mask: the walls, then the blocks and the ship added to it.
    std::vector<Placed> masked;
    bool wallsMasked = false;
    // The ship grown for shipWithin, kept while the ship's quad stays where it is (all
    // through play): its bounds and each row's stretches of pixels.
    struct Stretch {
        int y;
        int from;
        int to;
    };
    struct Grown {
        QuadDraw quad;
        int pixels = -1;
        QuadRaster box{QuadDraw(), 1, 0, 0};
        std::vector<Stretch> rows;
    };
    mutable Grown grown;
};
