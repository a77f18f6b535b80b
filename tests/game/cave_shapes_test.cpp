// A cave's shape made from the map a load has decoded and parsed is the one made from the
// map file itself: the same rock texel for texel, the same way to the exit, or none.
#include "game/cave_shapes.h"
#include "game/cues.h"
#include "level/cave.h"
#include "level/image_decoder.h"
#include "level/level_table.h"
#include "level/map_parser.h"
#include "support/temp_folder.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <ostream>
#include <string>

namespace {

struct ShapeCase {
    const char* name;
    int row;
    // Whether the exit the parse found is handed over, or none, as for a map marking none.
    bool exitKnown;
    // The driver's largest texture side, told after the work began (0: none told).
    std::int32_t maxSide;
    bool shaped;
};

void PrintTo(const ShapeCase& row, std::ostream* out)
{
    *out << row.name;
}

class CaveShapesTest : public ::testing::TestWithParam<ShapeCase> {
protected:
    ScopedWorkingDirectory workingDirectory{QUILLMOOR_BUILD_DIR};
};

TEST_P(CaveShapesTest, aShapeFromTheParsedMapIsTheOneFromItsFile)
{
    const ShapeCase& c = GetParam();
    auto map = std::make_shared<DecodedImage>();
    ASSERT_TRUE(decodePngFile("Resources/" + std::string(levelImages[c.row].map) + ".png", 16384, *map));
    Cave objects;
    const float unmarked = std::numeric_limits<float>::quiet_NaN();
    objects.exit = {unmarked, unmarked};
    parseLevelMap(map->pixels.data(), map->width, map->height, objects);
    ASSERT_FALSE(std::isnan(objects.exit.x));

    CaveShapes fromFile(0, cues::wayRules);
    CaveShapes fromLoad(0, cues::wayRules);
    if (c.exitKnown) {
        fromFile.prepare(c.row);
    } else {
        // The file's own shape with its exit unmarked, for comparison: the map's exit
        // marker cleared before the shape is made.
        objects.exit = {unmarked, unmarked};
    }
    fromLoad.prepareFrom(c.row, map, objects.start, objects.exit);
    fromFile.setMaxSide(c.maxSide);
    fromLoad.setMaxSide(c.maxSide);
    const std::shared_ptr<const CaveShape> loaded = fromLoad.take(c.row);
    ASSERT_EQ(loaded != nullptr, c.shaped);
    if (!c.shaped) {
        EXPECT_EQ(fromFile.take(c.row), nullptr) << "beyond the driver's limit, the file gives none either";
        return;
    }
    EXPECT_EQ(loaded->exitWay.known(), c.exitKnown);
    if (!c.exitKnown)
        return;
    const std::shared_ptr<const CaveShape> read = fromFile.take(c.row);
    ASSERT_NE(read, nullptr);
    ASSERT_EQ(loaded->rock.width(), read->rock.width());
    ASSERT_EQ(loaded->rock.height(), read->rock.height());
    int differing = 0;
    for (int row = 0; row < read->rock.height(); ++row) {
        for (int column = 0; column < read->rock.width(); ++column)
            differing += loaded->rock.solid(column, row) != read->rock.solid(column, row);
    }
    EXPECT_EQ(differing, 0) << "texels of rock";
    for (float x = 0.05f; x < 1; x += 0.1f) {
        for (float y = 0.05f; y < 1; y += 0.1f) {
            const NeedleAngle a = loaded->exitWay.needleFrom({x, y});
            const NeedleAngle b = read->exitWay.needleFrom({x, y});
            EXPECT_EQ(a.known, b.known) << x << ", " << y;
            EXPECT_EQ(a.degrees, b.degrees) << x << ", " << y;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Maps, CaveShapesTest,
    ::testing::Values(ShapeCase{"firstCave", 0, true, 0, true}, ShapeCase{"lastCave", 6, true, 8192, true},
        ShapeCase{"noExitMarked", 0, false, 0, true}, ShapeCase{"beyondTheDriversLimit", 0, true, 1024, false}),
    [](const ::testing::TestParamInfo<ShapeCase>& info) { return info.param.name; });

// Let go while a worker is at a shape, the shapes end without it, and nothing is left.
TEST(CaveShapesLetGo, whileTheirWorkIsUnderWay)
{
    const ScopedWorkingDirectory workingDirectory{QUILLMOOR_BUILD_DIR};
    for (int row = 0; row < 3; ++row) {
        CaveShapes shapes(0, cues::wayRules);
        shapes.prepare(row);
        shapes.prepare(row + 1);
    }
}

} // namespace
