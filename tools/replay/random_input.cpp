#include "random_input.h"

#include "game/hit_boxes.h"
#include "game/numbers.h"

namespace {

// Window pixels, y downwards, as the pointer gives them.
struct Area {
    float left;
    float right;
    float top;
    float bottom;
};

constexpr float windowWidth = rules::windowWidth;
constexpr float windowHeight = rules::windowHeight;

// The whole pixels strictly inside a hit box (whose bounds lie on whole pixels), turned to
// count y downwards.
constexpr Area pixelsInside(const HitBox& box)
{
    return {box.left + 1, box.right - 1, windowHeight - box.top + 1, windowHeight - box.bottom - 1};
}

// Where the title's items and the signs' buttons answer, and the play square around the
// ship, where clicks fire the hook at walls near and far.
constexpr Area targets[] = {
    pixelsInside(hitBoxes::playItem), pixelsInside(hitBoxes::soundItem), pixelsInside(hitBoxes::quitItem),
    pixelsInside(hitBoxes::quitYes), pixelsInside(hitBoxes::continueButton), pixelsInside(hitBoxes::newGameButton),
    {150, 450, 150, 450}, // around the ship
};
constexpr std::uint32_t targetCount = sizeof targets / sizeof targets[0];

// A pixel wider than the Yes box all round, so that its edges are tried too.
constexpr Area quitYes = {hitBoxes::quitYes.left - 1, hitBoxes::quitYes.right + 1,
    windowHeight - hitBoxes::quitYes.top - 1, windowHeight - hitBoxes::quitYes.bottom + 1};

constexpr std::uint32_t moveOneIn = 4;
constexpr std::uint32_t clickOneIn = 12;
constexpr std::uint32_t escapeOneIn = 500;

bool inside(const Area& area, float x, float y)
{
    return area.left <= x && x <= area.right && area.top <= y && y <= area.bottom;
}

} // namespace

RandomInput::RandomInput(std::uint32_t seed) : state(seed)
{}

void RandomInput::observe(bool inMenu, bool quitDialogOpen)
{
    quitSignOverMenu = inMenu && quitDialogOpen;
}

// splitmix64: tiny, and the same sequence on every compiler and library, which the
// standard distributions do not promise.
std::uint32_t RandomInput::next()
{
    state += 0x9e3779b97f4a7c15ull;
    std::uint64_t z = state;
    z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ull;
    z = (z ^ (z >> 27)) * 0x94d049bb133111ebull;
    return static_cast<std::uint32_t>((z ^ (z >> 31)) >> 32);
}

std::uint32_t RandomInput::below(std::uint32_t range)
{
    return next() % range;
}

// Whole pixels, as a pointer reports them.
float RandomInput::between(float low, float high)
{
    const auto span = static_cast<std::uint32_t>(high - low) + 1;
    return low + static_cast<float>(below(span));
}

void RandomInput::movePointer()
{
    if (below(2) == 0) {
        const Area& area = targets[below(targetCount)];
        pointerX = between(area.left, area.right);
        pointerY = between(area.top, area.bottom);
    } else {
        pointerX = between(0, windowWidth - 1);
        pointerY = between(0, windowHeight - 1);
    }
}

void RandomInput::inputsFor(std::vector<InputEvent>& out)
{
    if (below(moveOneIn) == 0) {
        movePointer();
        out.push_back({InputKind::move, pointerX, pointerY});
    }
    // The move above leaves the quit sign as it was, so what was observed still holds.
    // A button pressed is let go at once, as a quick click is; the release draws nothing of
    // the sequence, which stays what it was before releases were given.
    if (below(clickOneIn) == 0 && !(quitSignOverMenu && inside(quitYes, pointerX, pointerY))) {
        out.push_back({InputKind::click, pointerX, pointerY});
        out.push_back({InputKind::release, pointerX, pointerY});
    }
    if (below(escapeOneIn) == 0)
        out.push_back({InputKind::escape});
}
