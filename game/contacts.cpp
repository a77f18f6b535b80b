#include "game/game.h"

#include "game/layout.h"
#include "render/shaders.h"
#include "render/slots.h"
#include "render/sprite.h"

#include <GL/glew.h>

#include <cmath>

// Every contact is found on the graphics card: the walls go into the stencil buffer, and
// each object is drawn over it, colour writes off, inside an occlusion query; any sample
// that passes is a touch. The mask grows as the section runs (walls, then the blocks near
// the ship, then the ship), so later tests also count what was added before them.

namespace {

// Texels fainter than this are open space for every test.
const float solidAlpha = 0.1f;

const float hookRange = 0.06f;
const double shortestRope = 0.01;
const std::int32_t protectionFrames = 500;
const float bounceDamping = 0.5f;

const float crashEffectAge = -3;
const float pickupEffectAge = 0.1f;

// Only objects centred inside the play square, and from a little below the screen up to
// its top edge, are tested.
const double testReachDown = 1.1;
const double testReachUp = 1.0;

bool withinTestWindow(float offsetX, float offsetY, float aspect)
{
    return -aspect < offsetX && offsetX < aspect && -testReachDown < offsetY && offsetY < testReachUp;
}

// Whatever is drawn now marks the stencil as solid.
void drawIntoMask()
{
    glStencilFunc(GL_ALWAYS, 1, 1);
    glStencilOp(GL_REPLACE, GL_REPLACE, GL_REPLACE);
}

// Whatever is drawn now counts only where the stencil is solid, and leaves it as it is.
void drawAgainstMask()
{
    glStencilFunc(GL_EQUAL, 1, 1);
    glStencilOp(GL_KEEP, GL_KEEP, GL_KEEP);
}

GLint readQuery(GLuint query)
{
    glEndQuery(GL_SAMPLES_PASSED);
    GLint samples = 0;
    glGetQueryObjectiv(query, GL_QUERY_RESULT, &samples);
    return samples;
}

// The contact tests of one frame, over the game's own state.
class ContactSection {
public:
    explicit ContactSection(CCGame& game) : game(game), scene(*game.sprite) {}

    void buildWallMask()
    {
        drawIntoMask();
        game.sceneOffsetX = game.aspect - 1 + game.slideOffset;
        scene.setTexTransform(game.shipX, game.shipY, 4, 4);
        scene.drawQuad(slotLevelWalls, game.sceneOffsetX, 0, 1, 1);
        drawAgainstMask();
    }

    // Returns false, with the query's result left unread, while the game is being left:
    // then nothing else counts this frame.
    bool testHook(const FrameMarks& marks)
    {
        glBeginQuery(GL_SAMPLES_PASSED, game.occlusionQuery);
        scene.setTexTransform(0, 0, 1, 1);
        scene.drawQuad(
            slotHook, game.sceneOffsetX + marks.hookOffsetX, marks.hookOffsetY, layout::hookScale, layout::hookScale);
        glFlush();
        if (game.leaveRequested) {
            glEndQuery(GL_SAMPLES_PASSED);
            return false;
        }
        // Released before anchoring is judged, so both can happen in the same frame.
        if (hookDistance() > hookRange)
            game.hookActive = false;
        if (readQuery(game.occlusionQuery) > 0 && game.ropeLength == 0) {
            game.hookVelX = 0;
            game.hookVelY = 0;
            game.ropeLength = hookDistance();
            if (game.ropeLength < shortestRope)
                game.hookActive = false;
        }
        return true;
    }

    void testShipAgainstWalls()
    {
        const bool contact = shipSamples() > 0;
        // The ship bounces on the first frame of a contact only: it steps back by its last
        // move and goes back the way it came at half the speed.
        if (contact && !game.wasColliding) {
            const float backX = -game.shipVelX;
            const float backY = -game.shipVelY;
            game.shipX += backX;
            game.shipY += backY;
            game.shipVelX = backX * bounceDamping;
            game.shipVelY = backY * bounceDamping;
        }
        game.wasColliding = contact;
        if (contact && game.invulnerableFrames == 0)
            crash();
        game.touchingWall = contact;
    }

    void testShipAgainstBlocks()
    {
        drawIntoMask();
        for (int i = 0; i < scene.blockCount; ++i) {
            const float bx = offsetX(scene.blockX[i]);
            const float by = offsetY(scene.blockY[i]);
            if (!withinTestWindow(bx, by, game.aspect))
                continue;
            const int slot = scene.blockVelX[i] == 0 ? slotBlockVertical : slotBlockHorizontal;
            scene.drawQuad(slot, game.sceneOffsetX + bx, by, layout::blockScale, layout::blockScale);
        }
        drawAgainstMask();
        // A wall contact already paid for has started the protection, so one touch never
        // costs two lives.
        if (shipSamples() > 0 && game.invulnerableFrames == 0)
            crash();
    }

    void addShipToMask()
    {
        drawIntoMask();
        scene.setTexTransform(0, 0, 1, 1);
        scene.drawQuad(slotShip, game.sceneOffsetX, 0, layout::shipScale, layout::shipScale);
        drawAgainstMask();
    }

    void testPickups(std::int32_t pickupsDrawn)
    {
        for (int i = 0; i < pickupsDrawn; ++i) {
            LevelPoint& pickup = scene.pickupPositions[i];
            if (pickup.x == 0 && pickup.y == 0)
                continue;
            const float px = offsetX(pickup.x);
            const float py = offsetY(pickup.y);
            if (!withinTestWindow(px, py, game.aspect)
                || samples(slotPickup, game.sceneOffsetX + px, py, layout::pickupScale) == 0)
                continue;
            game.lives = game.lives + 1;
            const LevelPoint taken = pickup;
            pickup = {0, 0};
            game.spawnEffect(pickupEffectAge, slotPickup, taken.x, taken.y);
        }
    }

    // Outside the window the exit keeps its last result.
    void testExit(const FrameMarks& marks)
    {
        if (withinTestWindow(marks.exitOffsetX, marks.exitOffsetY, game.aspect))
            game.exitReached = samples(slotExit, marks.exitScreenX, marks.exitOffsetY, layout::exitScale) > 0;
    }

private:
    float offsetX(float x) const { return layout::screenOffsetX(x, game.shipX, game.aspect); }
    float offsetY(float y) const { return layout::screenOffsetY(y, game.shipY); }

    float hookDistance() const
    {
        const float dx = game.hookX - game.shipX;
        const float dy = game.hookY - game.shipY;
        return std::sqrt(dx * dx + dy * dy);
    }

    GLint samples(int slot, float x, float y, float scale)
    {
        glBeginQuery(GL_SAMPLES_PASSED, game.occlusionQuery);
        scene.drawQuad(slot, x, y, scale, scale);
        return readQuery(game.occlusionQuery);
    }

    GLint shipSamples()
    {
        scene.setTexTransform(0, 0, 1, 1);
        return samples(slotShip, game.sceneOffsetX, 0, layout::shipScale);
    }

    void crash()
    {
        game.spawnEffect(crashEffectAge, slotExplosion, game.shipX, game.shipY);
        game.lives = game.lives - 1;
        game.invulnerableFrames = protectionFrames;
        if (game.lives == 0)
            game.leaveRequested = true;
    }

    CCGame& game;
    CCSprite& scene;
};

} // namespace

void CCGame::runContactTests(const FrameMarks& marks)
{
    glEnable(GL_ALPHA_TEST);
    glAlphaFunc(GL_GEQUAL, solidAlpha);
    glEnable(GL_STENCIL_TEST);
    glColorMask(GL_FALSE, GL_FALSE, GL_FALSE, GL_FALSE);
    sprite->useProgram(plainProgram);
    glClear(GL_STENCIL_BUFFER_BIT);

    ContactSection section(*this);
    section.buildWallMask();
    if (section.testHook(marks)) {
        section.testShipAgainstWalls();
        section.testShipAgainstBlocks();
        section.addShipToMask();
        section.testPickups(marks.pickupsDrawn);
        section.testExit(marks);
    }

    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    glDisable(GL_ALPHA_TEST);
    glDisable(GL_STENCIL_TEST);
}
