/*
 * Decodes the artwork and a cave's map from PNG files into what the planner searches: solid masks,
 * the places of the cave's objects and the way to the exit. The map's steps have a fixed order,
 * since the rock and the way are both taken from pixels parseLevelMap has already changed. A
 * failure leaves the scene partly filled, with the reason in error.
 */
#include "plan/planner.h"

#include "game/cues.h"
#include "game/numbers.h"
#include "level/image_decoder.h"
#include "level/map_parser.h"

#include <cmath>

namespace {

constexpr std::uint32_t largestSide = 16384;

bool readMask(const std::string& folder, const std::string& name, SolidMask& mask, std::string& error)
{
    DecodedImage image;
    if (!decodePngFile(folder + "/" + name + ".png", largestSide, image)) {
        error = "cannot read " + folder + "/" + name + ".png";
        return false;
    }
    mask = SolidMask(image.pixels.data(), image.width, image.height, rules::solidAlpha);
    return true;
}

} // namespace

bool loadPlanScene(const std::string& folder, int caveNumber, PlanScene& scene, std::string& error)
{
    scene = PlanScene();
    scene.caveNumber = caveNumber;
    ContactArtwork& art = scene.artwork;
    if (!readMask(folder, "ship6t", art.ship, error) || !readMask(folder, "ship5t", art.hook, error)
        || !readMask(folder, "ship2t", art.blockHorizontal, error)
        || !readMask(folder, "ship3at", art.blockVertical, error) || !readMask(folder, "oneup", art.pickup, error)
        || !readMask(folder, "exit", art.exit, error))
        return false;
    const std::string mapPath = folder + "/cave" + std::to_string(caveNumber) + "c.png";
    DecodedImage map;
    if (!decodePngFile(mapPath, largestSide, map)) {
        error = "cannot read " + mapPath;
        return false;
    }
    // The rock is the map with its markers erased, as the wall texture holds it.
    const float unmarked = std::nanf("");
    // parseLevelMap leaves a start or exit the map does not mark as it was, so a NaN still there
    // afterwards means a missing marker.
    scene.cave.start = {unmarked, unmarked};
    scene.cave.exit = {unmarked, unmarked};
    parseLevelMap(map.pixels.data(), map.width, map.height, scene.cave);
    if (std::isnan(scene.cave.start.x) || std::isnan(scene.cave.exit.x)) {
        error = mapPath + " marks no start or no exit";
        return false;
    }
    // Taken only after the parse: a marker's pixels have alpha 255 before it and 0 after, so
    // earlier they could count as rock.
    scene.rock = SolidMask(map.pixels.data(), map.width, map.height, rules::solidAlpha);
    scene.way = ExitWay::find(map, scene.cave.exit, cues::wayRules);
    return true;
}
