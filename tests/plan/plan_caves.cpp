// How the planner does in the generated caves: for each cave and each way in, the passes
// to the exit, the clicks, the narrowest and the median window, and the time it took.
//   plan_caves [RESOURCES [THREADS [CAVES...]]]
#include "plan/planner.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

int main(int argc, char** argv)
{
    const std::string folder = argc > 1 ? argv[1] : std::string(QUILLMOOR_BUILD_DIR) + "/Resources";
    const int threads = argc > 2 ? std::atoi(argv[2]) : 1;
    std::vector<int> caves;
    for (int i = 3; i < argc; ++i)
        caves.push_back(std::atoi(argv[i]));
    if (caves.empty())
        caves = {1, 2, 3, 4, 5, 6, 7};
    std::printf("cave entry    found passes clicks narrowest median expansions seconds\n");
    for (const int cave : caves) {
        PlanScene scene;
        std::string error;
        if (!loadPlanScene(folder, cave, scene, error)) {
            std::fprintf(stderr, "plan_caves: %s\n", error.c_str());
            return 1;
        }
        for (const PlanEntry entry : {PlanEntry::title, PlanEntry::sign}) {
            PlanOptions options;
            options.entry = entry;
            options.threads = threads;
            options.leastWindow = cave == 1 ? 9 : cave <= 3 ? 7 : 5;
            const auto began = std::chrono::steady_clock::now();
            const PlannedRun run = planRun(scene, options);
            const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - began).count();
            std::printf("%4d %-6s %5s %6d %6zu %9d %6d %10d %7.2f\n", cave,
                entry == PlanEntry::title ? "title" : "sign", run.found ? "yes" : "no", run.passes, run.clicks.size(),
                narrowestWindow(run), medianWindow(run), run.expansions, seconds);
            std::fflush(stdout);
        }
    }
    return 0;
}
