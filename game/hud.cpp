#include "game/game.h"

#include "render/slots.h"
#include "render/sprite.h"

#include <GL/glew.h>

#include <algorithm>

float tetherPulse = 0;

namespace {

// Icons stand in rows of three at the right of the screen, in the border strip; they keep
// their place while the scene slides.
constexpr int iconsPerRow = 3;
constexpr float iconColumnBase = 1.01f;
constexpr float iconColumnAspect = 0.5f;
constexpr float iconColumnSpacing = 0.12f;
constexpr float iconRowSpacing = 0.16f;
constexpr float iconScale = 0.08f;
// The quad is two units high, so an icon reaches iconScale above its centre.
constexpr float iconHalfHeight = iconScale;
constexpr float screenBottom = -1.0f;

constexpr float livesTopRowY = 0.8f;
constexpr float levelsTopRowY = -0.2f;
constexpr std::int32_t maxLevelIcons = 7;
constexpr float dimmedAlpha = 0.3f;
constexpr float fullAlpha = 1.0f;

// The tether steps through ten grey levels, one per frame, so it seems to pulse.
constexpr float tetherStep = 0.1f;
constexpr float tetherWrap = 1.0f;
constexpr float tetherAlpha = 0.3f;
constexpr float tetherWidth = 3.0f;

float iconX(float aspect, int index)
{
    return iconColumnBase - aspect * iconColumnAspect + iconColumnSpacing * static_cast<float>(index % iconsPerRow);
}

float iconY(float topRowY, int index)
{
    return topRowY - iconRowSpacing * static_cast<float>(index / iconsPerRow);
}

} // namespace

void CCGame::drawLives()
{
    for (std::int32_t i = 0; i < lives; ++i) {
        const float y = iconY(livesTopRowY, i);
        // Rows further down would be off the screen; a huge count (a damaged progress file)
        // must not cost a draw per life.
        if (y + iconHalfHeight <= screenBottom)
            break;
        sprite->setTexTransform(0, 0, 1, 1);
        sprite->drawQuad(slotShip, iconX(aspect, i), y, iconScale, iconScale);
    }
}

void CCGame::drawLevels()
{
    const std::int32_t count = std::min(level, maxLevelIcons);
    for (std::int32_t i = 0; i < count; ++i) {
        // Levels from before this run started are shown dimmed; i + 1 is the level number.
        if (i + 1 < runStartLevel)
            sprite->setAlpha(dimmedAlpha);
        sprite->setTexTransform(0, 0, 1, 1);
        sprite->drawQuad(slotExit, iconX(aspect, i), iconY(levelsTopRowY, i), iconScale, iconScale);
        sprite->setAlpha(fullAlpha);
    }
}

// Both shader programs take their colour from a texture, and none is bound here, so under
// either one the line would come out black. It is drawn with the fixed pipeline instead,
// and the program in use is put back afterwards.
void drawTether(float x1, float y1, float x2, float y2)
{
    tetherPulse += tetherStep;
    if (tetherPulse > tetherWrap)
        tetherPulse = 0;

    GLint programInUse = 0;
    glGetIntegerv(GL_CURRENT_PROGRAM, &programInUse);
    glUseProgram(0);
    glDisable(GL_BLEND);
    glDisable(GL_TEXTURE_2D);
    glColor4f(tetherPulse, tetherPulse, tetherPulse, tetherAlpha);
    glLineWidth(tetherWidth);
    glBegin(GL_LINES);
    glVertex2f(x1, y1);
    glVertex2f(x2, y2);
    glEnd();
    glEnable(GL_TEXTURE_2D);
    glEnable(GL_BLEND);
    glUseProgram(static_cast<GLuint>(programInUse));
}
