#include "plan/planner.h"

#include "game/contact_quads.h"
#include "game/hit_boxes.h"
#include "game/layout.h"
#include "game/numbers.h"
#include "game/pass.h"
#include "level/level_table.h"
#include "plan/plan_probe.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <limits>
#include <queue>
#include <thread>
#include <unordered_set>

namespace {

// The bad pass of a variant that reaches the exit untouched: later than any.
constexpr int reachesExit = std::numeric_limits<int>::max() / 2;

// How far past a click its variants are followed, in passes: a click's window needs them
// untouched up to the next click, which comes at most this late.
constexpr int followPasses = 100;
// The pointer's places: round the ship, near the play square's rim, so the hook flies
// nearly as fast as it can.
constexpr int pointerCount = 16;
constexpr float pointerRadius = 290.0f;
// Clicks followed further from each state considered, by the way they make.
constexpr int candidatesPerState = 8;
// What a click costs the search, in passes, and a pass of window short of the wanted.
constexpr float clickCost = 10.0f;
// How much more the way left weighs than the passes spent.
constexpr float wayWeight = 5.0f;
constexpr float shortfallCost = 4.0f;
// Scanning the passes to click in, every so many, and at most about so many of them.
constexpr int scanStride = 2;
constexpr int scanPassCount = 30;
// The longest the ship is let drift before its next click.
constexpr int longestDrift = 300;

// Every cave the pass enters is this one: the state is only ever stepped inside it.
class OneCave : public CaveSource {
public:
    explicit OneCave(const Cave& cave) : cave(cave) {}
    void load(int, Cave& into) override { into = cave; }

private:
    const Cave& cave;
};

WindowPoint pointerPlace(int pointer)
{
    const double angle = 2.0 * 3.14159265358979 * pointer / pointerCount;
    const double centre = layout::shipWindowPixel;
    return {static_cast<float>(std::lround(centre + pointerRadius * std::cos(angle))),
        static_cast<float>(std::lround(centre - pointerRadius * std::sin(angle)))};
}

PlayerInput clickAt(WindowPoint at)
{
    return {PlayerInputKind::click, at.x, gameY(at)};
}

enum class Fate { goesOn, tooNear, exit, left };

// One pass of the game on state; what it meant for the run.
Fate step(GameState& state, const std::vector<PlayerInput>& inputs, PlanProbe& probe, CaveSource& caves)
{
    probe.tooNear = false;
    const std::int32_t lives = state.lives;
    const PassOutcome outcome = runPass(state, inputs, probe, caves);
    if (probe.tooNear || outcome.contacts.touched || state.lives < lives)
        return Fate::tooNear;
    if (state.exitReached)
        return Fate::exit;
    return cavePlayed(state) ? Fate::goesOn : Fate::left;
}

// The way left to the exit from a place, in level units: the compass's, taken up at a cell
// nearby where the ship hugs the rock; far where none is known.
float wayLeft(const PlanScene& scene, LevelPoint at)
{
    const float here = scene.way.distanceAt(at);
    if (here >= 0)
        return here;
    constexpr float cell = 1.0f / ExitWay::cellsPerSide;
    float best = 100.0f;
    for (int reach = 1; reach <= 3 && best >= 100.0f; ++reach) {
        for (int dy = -reach; dy <= reach; ++dy) {
            for (int dx = -reach; dx <= reach; ++dx) {
                const float d = scene.way.distanceAt({at.x + dx * cell, at.y + dy * cell});
                if (d >= 0)
                    best = std::min(best, d + std::hypot(float(dx), float(dy)) * cell);
            }
        }
    }
    if (best >= 100.0f && !scene.way.known())
        best = std::hypot(at.x - scene.cave.exit.x, at.y - scene.cave.exit.y);
    return best;
}

// Runs body(i, probe) for i below count on up to threads threads, each with a probe of its
// own; what each call writes is its own, so the result does not depend on the threads.
template <class Body> void shareOut(int count, int threads, const PlanScene& scene, const Body& body)
{
    const int workers = std::max(1, std::min(threads, count));
    auto work = [&](int first) {
        PlanProbe probe(scene);
        for (int i = first; i < count; i += workers)
            body(i, probe);
    };
    if (workers == 1) {
        work(0);
        return;
    }
    std::vector<std::thread> others;
    for (int w = 1; w < workers; ++w)
        others.emplace_back(work, w);
    work(0);
    for (std::thread& other : others)
        other.join();
}

// What follows a click: the pass of its first touch (reachesExit when it reaches the exit
// untouched first; one past the end when it is followed no further), and how near the exit
// the ship came before.
struct Variant {
    int badPass = 0;
    int exitPass = 0;
    float nearest = std::numeric_limits<float>::max();
    bool known = false;
    LevelPoint shipAtJudge = {0, 0};
};

// A place's worth as a point to click next from: the pass it is reached in, and the passes
// the way left would take at the rope's speed, counted twice over, so that the search leans
// to the way ahead.
float worth(const PlanScene& scene, const GameState& state, int pass)
{
    return float(pass) + wayWeight * wayLeft(scene, {state.shipX, state.shipY}) / rules::ropeSpeed;
}

// What follows a click at pass; from judgeFrom on, the best worth of a place the ship
// reaches (judged until judgeUntil), and the state at keyPass when asked.
Variant follow(const PlanScene& scene, GameState state, int pass, WindowPoint at, PlanProbe& probe, int until,
    int judgeFrom, int judgeUntil, GameState* after = nullptr, GameState* atKey = nullptr, int keyPass = -1)
{
    OneCave caves(scene.cave);
    Variant v;
    v.known = true;
    std::vector<PlayerInput> inputs{clickAt(at)};
    for (int p = pass; p <= until; ++p) {
        const Fate fate = step(state, inputs, probe, caves);
        if (p == pass && after)
            *after = state;
        if (p == keyPass && atKey)
            *atKey = state;
        if (p == judgeFrom)
            v.shipAtJudge = {state.shipX, state.shipY};
        inputs.clear();
        if (fate == Fate::tooNear || fate == Fate::left) {
            v.badPass = p;
            return v;
        }
        if (p >= judgeFrom && p <= judgeUntil)
            v.nearest = std::min(v.nearest, worth(scene, state, p));
        if (fate == Fate::exit) {
            v.badPass = reachesExit;
            v.exitPass = p;
            v.nearest = float(p);
            return v;
        }
    }
    v.badPass = until + 1;
    return v;
}

// The pass of the entry's inputs, counted from its first pass: the title's inputs come as
// soon as it is at rest.
std::vector<PlayerInput> gameInputs(const std::vector<PlannedInput>& inputs, int pass)
{
    std::vector<PlayerInput> out;
    for (const PlannedInput& input : inputs) {
        if (input.pass != pass)
            continue;
        if (input.kind == PlannedInput::Kind::click)
            out.push_back(clickAt(input.at));
        else if (input.kind == PlannedInput::Kind::move)
            out.push_back({PlayerInputKind::move, input.at.x, gameY(input.at)});
    }
    return out;
}

// Answers the contact questions of the passes that lead to the Ready sign: the exit is
// touched wherever it shows on the canvas (so no longer once the scene has slid away),
// nothing else is.
class AtTheExit : public ContactProbe {
public:
    void maskWalls(const ContactView&) override {}
    bool hookTouches(const ContactView&, LevelPoint) override { return false; }
    bool shipTouches(const ContactView&) override { return false; }
    void maskBlock(const ContactView&, LevelPoint, bool) override {}
    void maskShip(const ContactView&) override {}
    bool pickupTouches(const ContactView&, LevelPoint) override { return false; }
    bool exitTouches(const ContactView& view, LevelPoint exit) override
    {
        const float halfWidth = float(rules::windowHeight) / float(rules::windowWidth);
        return !QuadRaster(contactQuad::exit(view, exit), halfWidth, rules::windowWidth, rules::windowHeight).empty();
    }
};

struct Node {
    GameState state;
    // The pass state is after: its click's, or pass 0 for the start.
    int pass = 0;
    int clicks = 0;
    int parent = -1;
    int pointer = -1;
    int windowFirst = 0;
    int windowLast = 0;
    // Where the next click may come for this one's window to hold.
    int nextFirst = 0;
    int nextLast = 0;
    bool final = false;
    int exitPass = 0;
    // The state's cell on the search's grid, taken at the earliest next click.
    std::uint64_t key = 0;
    float score = 0;
};

// A grid over the states the search meets: one considered in a cell is enough.
std::uint64_t cellOf(const GameState& s)
{
    auto bin = [](float v, float size) {
        return static_cast<std::uint64_t>(static_cast<std::int64_t>(std::floor(v / size)) & 0xfff);
    };
    auto angleBin = [](float x, float y) {
        const float a = std::atan2(y, x);
        return static_cast<std::uint64_t>(static_cast<int>(std::floor((a + rules::pi) / rules::twoPi * 16.0f)) & 15);
    };
    const std::uint64_t hook = !s.hookActive ? (s.ropeLength > 0 ? 3 : 0) : (s.ropeLength > 0 ? 2 : 1);
    std::uint64_t key
        = bin(s.shipX, 0.003f) | bin(s.shipY, 0.003f) << 12 | angleBin(s.shipVelX, s.shipVelY) << 24 | hook << 28;
    if (hook == 1)
        key |= angleBin(s.hookVelX, s.hookVelY) << 30;
    if (hook == 2 || hook == 3)
        key |= (bin(s.hookX, 0.004f) | bin(s.hookY, 0.004f) << 12) << 34;
    return key;
}

class Search {
public:
    Search(const PlanScene& scene, const PlanOptions& options) : scene(scene), options(options) {}

    PlannedRun run(const PlanStart& start);

private:
    void expand(int index);
    void offer(Node child);
    // The run of passes around centre in which each variant's bad pass comes after until.
    static void windowAround(const std::vector<Variant>& variants, int first, int centre, int until, int& a, int& b);

    const PlanScene& scene;
    const PlanOptions& options;
    std::vector<Node> nodes;
    using Entry = std::pair<float, int>;
    std::priority_queue<Entry, std::vector<Entry>, std::greater<Entry>> open;
    std::unordered_set<std::uint64_t> seen;
};

void Search::windowAround(const std::vector<Variant>& variants, int first, int centre, int until, int& a, int& b)
{
    a = centre;
    b = centre;
    // A click at or after the next one is no longer the same click before it.
    auto holds = [&](int pass) {
        const int i = pass - first;
        return i >= 0 && i < int(variants.size()) && pass < until && variants[std::size_t(i)].known
            && variants[std::size_t(i)].badPass > until;
    };
    while (holds(a - 1))
        --a;
    while (holds(b + 1))
        ++b;
}

void Search::offer(Node child)
{
    if (!child.final) {
        if (!seen.insert(child.key).second)
            return;
    }
    nodes.push_back(std::move(child));
    open.push({nodes.back().score, int(nodes.size()) - 1});
}

void Search::expand(int index)
{
    // Copied: offering children grows the list.
    const GameState from = nodes[std::size_t(index)].state;
    const Node at = [&] {
        Node n;
        n.pass = nodes[std::size_t(index)].pass;
        n.clicks = nodes[std::size_t(index)].clicks;
        n.nextFirst = nodes[std::size_t(index)].nextFirst;
        n.nextLast = nodes[std::size_t(index)].nextLast;
        return n;
    }();

    // The drift with no click: drift[k] is the state after pass at.pass + k + 1.
    OneCave caves(scene.cave);
    PlanProbe probe(scene);
    std::vector<GameState> drift;
    const int driftEnd = std::min(at.nextLast, at.pass + longestDrift) + followPasses;
    int driftBad = driftEnd + 1;
    {
        GameState s = from;
        for (int p = at.pass + 1; p <= driftEnd; ++p) {
            const Fate fate = step(s, {}, probe, caves);
            if (fate != Fate::goesOn) {
                driftBad = p;
                break;
            }
            drift.push_back(s);
        }
    }
    auto before = [&](int pass) -> const GameState& {
        return pass == at.pass + 1 ? from : drift[std::size_t(pass - at.pass - 2)];
    };
    // Passes a click may be made in, and the passes its variants may be.
    const int first = std::max(at.nextFirst, at.pass + 1);
    const int last = std::min({at.nextLast, driftBad - 1, at.pass + longestDrift});
    // A click is moved only within the passes the ship drifts untouched without it.
    const int variantLast = driftBad - 1;
    if (last < first)
        return;
    const int variantFirst = at.pass + 1;

    // Every pointer at every other pass in reach.
    std::vector<int> scanPasses;
    const int stride = std::max(scanStride, (last - first) / scanPassCount);
    for (int p = first; p <= last; p += stride)
        scanPasses.push_back(p);
    if (scanPasses.back() != last)
        scanPasses.push_back(last);
    const int scanCount = int(scanPasses.size()) * pointerCount;
    std::vector<Variant> scanned(static_cast<std::size_t>(scanCount));
    shareOut(scanCount, options.threads, scene, [&](int i, PlanProbe& own) {
        const int pass = scanPasses[std::size_t(i / pointerCount)];
        scanned[std::size_t(i)] = follow(scene, before(pass), pass, pointerPlace(i % pointerCount), own,
            pass + followPasses, pass + options.leastGap, pass + followPasses);
    });

    // For each pointer, its best pass; then the pointers whose best goes furthest.
    struct Candidate {
        int pass;
        int pointer;
        float nearest;
        int scanIndex;
    };
    std::vector<Candidate> candidates;
    for (int pointer = 0; pointer < pointerCount; ++pointer) {
        Candidate best{-1, pointer, std::numeric_limits<float>::max(), 0};
        for (std::size_t k = 0; k < scanPasses.size(); ++k) {
            const Variant& v = scanned[k * pointerCount + std::size_t(pointer)];
            const int pass = scanPasses[k];
            if (v.badPass <= pass + options.leastGap)
                continue;
            // A hook that misses while none holds changes nothing: no click at all.
            const int judged = pass + options.leastGap;
            if (judged - at.pass - 1 < int(drift.size())) {
                const GameState& still = drift[std::size_t(judged - at.pass - 1)];
                if (still.shipX == v.shipAtJudge.x && still.shipY == v.shipAtJudge.y)
                    continue;
            }
            if (v.nearest < best.nearest)
                best = {pass, pointer, v.nearest, int(k) * pointerCount + pointer};
        }
        // A hook that misses leaves the drift as it was, whatever the pointer: one of those.
        const bool same = std::any_of(candidates.begin(), candidates.end(),
            [&](const Candidate& other) { return other.pass == best.pass && other.nearest == best.nearest; });
        if (best.pass >= 0 && !same)
            candidates.push_back(best);
    }
    std::sort(candidates.begin(), candidates.end(), [](const Candidate& a, const Candidate& b) {
        return a.nearest != b.nearest ? a.nearest < b.nearest : a.pointer < b.pointer;
    });
    if (int(candidates.size()) > candidatesPerState)
        candidates.resize(std::size_t(candidatesPerState));

    // Each candidate's variants outwards from its pass, a stretch at a time, until they no
    // longer hold for the nearest next click: its window as wide as it can be.
    const int variantCount = variantLast - variantFirst + 1;
    std::vector<std::vector<Variant>> families(candidates.size(), std::vector<Variant>(std::size_t(variantCount)));
    std::vector<int> low(candidates.size()), high(candidates.size());
    auto threshold = [&](std::size_t c) {
        const Variant& v = scanned[std::size_t(candidates[c].scanIndex)];
        return v.badPass == reachesExit ? reachesExit - 1 : candidates[c].pass + options.leastGap;
    };
    for (std::size_t c = 0; c < candidates.size(); ++c) {
        low[c] = high[c] = candidates[c].pass;
        families[c][std::size_t(candidates[c].pass - variantFirst)] = scanned[std::size_t(candidates[c].scanIndex)];
    }
    constexpr int stretch = 8;
    for (;;) {
        std::vector<std::pair<int, int>> work;
        for (std::size_t c = 0; c < candidates.size(); ++c) {
            const std::vector<Variant>& family = families[c];
            if (low[c] > variantFirst && family[std::size_t(low[c] - variantFirst)].badPass > threshold(c)) {
                for (int p = std::max(variantFirst, low[c] - stretch); p < low[c]; ++p)
                    work.push_back({int(c), p});
            }
            const int centreBad = scanned[std::size_t(candidates[c].scanIndex)].badPass;
            if (high[c] < std::min(variantLast, centreBad - 2)
                && family[std::size_t(high[c] - variantFirst)].badPass > threshold(c)) {
                for (int p = high[c] + 1; p <= std::min(variantLast, high[c] + stretch); ++p)
                    work.push_back({int(c), p});
            }
        }
        if (work.empty())
            break;
        shareOut(int(work.size()), options.threads, scene, [&](int i, PlanProbe& own) {
            const auto [c, pass] = work[std::size_t(i)];
            // Followed at least as far as the candidate itself, so that a variant left to
            // its end is not taken for one that touches before the next click.
            const Candidate& cand = candidates[std::size_t(c)];
            families[std::size_t(c)][std::size_t(pass - variantFirst)] = follow(scene, before(pass), pass,
                pointerPlace(cand.pointer), own, std::max(pass, cand.pass) + followPasses, 0, -1);
        });
        // The stretch reached: as far as the variants hold, on each side.
        for (std::size_t c = 0; c < candidates.size(); ++c) {
            const std::vector<Variant>& family = families[c];
            auto holds = [&](int p) {
                return p >= variantFirst && p <= variantLast && family[std::size_t(p - variantFirst)].known
                    && family[std::size_t(p - variantFirst)].badPass > threshold(c);
            };
            auto knownAt = [&](int p) {
                return p >= variantFirst && p <= variantLast && family[std::size_t(p - variantFirst)].known;
            };
            while (holds(low[c]) && knownAt(low[c] - 1))
                --low[c];
            while (holds(high[c]) && knownAt(high[c] + 1))
                ++high[c];
        }
    }
    const int clickLast = std::min(at.nextLast, driftBad - 1);

    for (std::size_t c = 0; c < candidates.size(); ++c) {
        const std::vector<Variant>& family = families[c];
        const Candidate& cand = candidates[c];
        const Variant& centre = family[std::size_t(cand.pass - variantFirst)];
        auto badAt = [&](int pass) {
            const int i = pass - variantFirst;
            return i >= 0 && i < variantCount && family[std::size_t(i)].known ? family[std::size_t(i)].badPass : -1;
        };
        Node child;
        child.clicks = at.clicks + 1;
        child.parent = index;
        child.pointer = cand.pointer;
        child.final = centre.badPass == reachesExit;
        // The next click's pass decides the window; of those that leave the click in the
        // window's middle within reach, the one with the window nearest the wanted width and
        // then the most room for the next click.
        bool chosenAny = false;
        long bestMerit = 0;
        const int fromT = child.final ? reachesExit - 1 : cand.pass + options.leastGap;
        const int toT = child.final ? reachesExit - 1 : centre.badPass - 1;
        for (int t = fromT; t <= toT; ++t) {
            int a = 0;
            int b = 0;
            windowAround(family, variantFirst, cand.pass, t, a, b);
            const int width = b - a + 1;
            const int pass = (a + b) / 2;
            if (width < options.leastWindow || pass < first || pass > clickLast)
                continue;
            int nextFirst = 0;
            int nextLast = 0;
            if (child.final) {
                if (pass < at.pass + options.leastGap)
                    continue;
            } else {
                int minBad = reachesExit;
                for (int p = a; p <= b; ++p)
                    minBad = std::min(minBad, badAt(p));
                // The window stays the same for a next click after it, from the latest
                // pass a neighbour outside it is bad in (or the pass just after it, which
                // ends it by coming next), to the earliest pass one inside it is bad in.
                nextFirst = std::max({pass + options.leastGap, b + 1, badAt(a - 1)});
                nextLast = minBad - 1;
                if (badAt(b + 1) > nextFirst) {
                    if (nextFirst == b + 1 && badAt(b + 1) > nextLast)
                        nextLast = nextFirst;
                    else
                        nextFirst = badAt(b + 1);
                }
                if (nextFirst > nextLast)
                    continue;
            }
            const long merit = long(std::min(width, options.wantedWindow)) * 100000L + (nextLast - nextFirst);
            if (!chosenAny || merit > bestMerit) {
                chosenAny = true;
                bestMerit = merit;
                child.pass = pass;
                child.windowFirst = a;
                child.windowLast = b;
                child.nextFirst = nextFirst;
                child.nextLast = nextLast;
            }
        }
        if (!chosenAny)
            continue;
        const int pass = child.pass;
        const int a = child.windowFirst;
        const int b = child.windowLast;
        GameState atKey;
        const Variant chosen = follow(scene, before(pass), pass, pointerPlace(cand.pointer), probe, pass + followPasses,
            child.nextFirst, child.nextLast, &child.state, &atKey, child.nextFirst);
        if (child.final) {
            if (chosen.badPass != reachesExit)
                continue;
            child.exitPass = chosen.exitPass;
            child.score = -1e9f + float(child.clicks);
        } else {
            const float shortfall = float(std::max(0, options.wantedWindow - (b - a + 1)));
            child.score = float(child.clicks) * clickCost + chosen.nearest + shortfallCost * shortfall;
            child.key = cellOf(atKey);
        }
        offer(std::move(child));
    }
}

PlannedRun Search::run(const PlanStart& start)
{
    PlannedRun result;
    result.entry = options.entry;
    result.caveNumber = scene.caveNumber;
    Node root;
    root.state = start.state;
    // The start is the state after pass 0.
    {
        OneCave caves(scene.cave);
        PlanProbe probe(scene);
        step(root.state, gameInputs(start.inputs, 0), probe, caves);
    }
    root.pass = 0;
    root.nextFirst = options.entry == PlanEntry::sign ? options.leastGap : 1;
    // No click before holds the first one back.
    root.nextLast = std::numeric_limits<int>::max() / 4;
    root.score = worth(scene, root.state, 0);
    // A cave whose exit the ship drifts into is played with no click at all.
    {
        OneCave caves(scene.cave);
        PlanProbe probe(scene);
        GameState s = root.state;
        for (int pass = 1; pass <= longestDrift + followPasses; ++pass) {
            const Fate fate = step(s, {}, probe, caves);
            if (fate == Fate::exit) {
                result.inputs = start.inputs;
                result.passes = pass;
                result.found = true;
                return result;
            }
            if (fate != Fate::goesOn)
                break;
        }
    }
    nodes.push_back(root);
    open.push({root.score, 0});
    int found = -1;
    while (!open.empty() && result.expansions < options.expansions) {
        const int index = open.top().second;
        open.pop();
        if (nodes[std::size_t(index)].final) {
            found = index;
            break;
        }
        ++result.expansions;
        expand(index);
    }
    if (found < 0)
        return result;

    std::vector<int> path;
    for (int i = found; i > 0; i = nodes[std::size_t(i)].parent)
        path.push_back(i);
    std::reverse(path.begin(), path.end());
    result.inputs = start.inputs;
    for (const int i : path) {
        const Node& n = nodes[std::size_t(i)];
        const WindowPoint at = pointerPlace(n.pointer);
        result.clicks.push_back({n.pass, at, n.windowFirst, n.windowLast});
        result.inputs.push_back({n.pass, PlannedInput::Kind::click, at});
        result.inputs.push_back({n.pass + 1, PlannedInput::Kind::release, at});
    }
    result.passes = nodes[std::size_t(found)].exitPass;
    result.found = true;
    return result;
}

} // namespace

PlanStart startOfRun(const PlanScene& scene, PlanEntry entry)
{
    PlanStart start;
    OneCave caves(scene.cave);
    PlanProbe probe(scene);
    GameState s = startingState(scene.cave);
    // The level whose cave this is, or for the sign the one before it.
    const int level
        = entry == PlanEntry::title ? scene.caveNumber : (scene.caveNumber == 1 ? caveCount : scene.caveNumber - 1);
    s.level = level;
    s.runStartLevel = level;
    // The title falls into place, then Play is hovered and clicked.
    int pass = 0;
    while (!(s.phase.mode == Mode::title && s.menuSlide == 0)) {
        runPass(s, {}, probe, caves);
        ++pass;
    }
    const WindowPoint play{(hitBoxes::playItem.left + hitBoxes::playItem.right) / 2,
        rules::windowHeight - (hitBoxes::playItem.bottom + hitBoxes::playItem.top) / 2};
    const std::vector<PlannedInput> titleInputs{
        {pass, PlannedInput::Kind::move, play}, {pass + 1, PlannedInput::Kind::click, play}};
    // The ship drifts while the title rises away; the cave's first played pass is pass 0.
    GameState beforeZero = s;
    int zero = pass;
    for (;; ++zero) {
        beforeZero = s;
        runPass(s, gameInputs(titleInputs, zero), probe, caves);
        if (zero > pass + 1 && cavePlayed(s))
            break;
    }
    if (entry == PlanEntry::title) {
        start.state = beforeZero;
        for (const PlannedInput& input : titleInputs)
            start.inputs.push_back({input.pass - zero, input.kind, input.at});
        return start;
    }
    // The exit of the level before is reached; the cave slides in under the Ready sign,
    // which is clicked two passes after it has come to rest.
    AtTheExit atTheExit;
    s.shipX = s.hookX = scene.cave.exit.x;
    s.shipY = s.hookY = scene.cave.exit.y;
    s.exitReached = true;
    while (!(s.phase.course == Course::startNext && s.slideState == slide::still))
        runPass(s, {}, atTheExit, caves);
    for (int wait = 0; wait < 2; ++wait)
        runPass(s, {}, probe, caves);
    start.state = s;
    const WindowPoint sign{layout::shipWindowPixel, layout::shipWindowPixel};
    start.inputs.push_back({0, PlannedInput::Kind::click, sign});
    start.inputs.push_back({1, PlannedInput::Kind::release, sign});
    return start;
}

PlannedRun planRun(const PlanScene& scene, const PlanOptions& options)
{
    const PlanStart start = startOfRun(scene, options.entry);
    Search search(scene, options);
    PlannedRun run = search.run(start);
    if (!run.found)
        return run;
    std::string error;
    if (!replayRun(scene, run, error)) {
        std::fprintf(
            stderr, "quillmoor planner: cave %d: the run found does not replay: %s\n", scene.caveNumber, error.c_str());
        run.found = false;
    }
    return run;
}

bool replayRun(const PlanScene& scene, PlannedRun& run, std::string& error)
{
    const PlanStart start = startOfRun(scene, run.entry);
    OneCave caves(scene.cave);
    PlanProbe probe(scene);
    GameState s = start.state;
    run.places.clear();
    const std::int32_t lives = s.lives;
    for (int pass = 0; pass <= run.passes; ++pass) {
        const Fate fate = step(s, gameInputs(run.inputs, pass), probe, caves);
        run.places.push_back({s.shipX, s.shipY, s.hookX, s.hookY});
        char text[96];
        if (fate == Fate::tooNear || fate == Fate::left) {
            std::snprintf(text, sizeof text, "pass %d: the ship comes within a pixel of rock or a block", pass);
            error = text;
            return false;
        }
        if (fate == Fate::exit && pass != run.passes) {
            std::snprintf(text, sizeof text, "pass %d: the exit is reached before pass %d", pass, run.passes);
            error = text;
            return false;
        }
        if (fate != Fate::exit && pass == run.passes) {
            std::snprintf(text, sizeof text, "pass %d: the exit is not reached", pass);
            error = text;
            return false;
        }
    }
    run.livesLost = lives - s.lives > 0 ? lives - s.lives : 0;
    return true;
}

void measureWindows(const PlanScene& scene, PlannedRun& run)
{
    const PlanStart start = startOfRun(scene, run.entry);
    OneCave caves(scene.cave);
    PlanProbe probe(scene);
    // The states before each pass along the run itself.
    std::vector<GameState> before;
    {
        GameState s = start.state;
        for (int pass = 0; pass <= run.passes; ++pass) {
            before.push_back(s);
            step(s, gameInputs(run.inputs, pass), probe, caves);
        }
    }
    for (std::size_t i = 0; i < run.clicks.size(); ++i) {
        PlannedClick& click = run.clicks[i];
        const int previous = i == 0 ? 0 : run.clicks[i - 1].pass;
        const bool last = i + 1 == run.clicks.size();
        const int next = last ? run.passes : run.clicks[i + 1].pass;
        // Whether the drift from the previous click with no click at all is untouched
        // through pass.
        auto clearWithout = [&](int pass) {
            GameState s = before[std::size_t(previous + 1)];
            for (int p = previous + 1; p <= pass; ++p) {
                const Fate fate = step(s, {}, probe, caves);
                if (fate != Fate::goesOn)
                    return false;
            }
            return true;
        };
        // The click moved to pass: from the state before the previous click's next pass,
        // with no click until then.
        auto holds = [&](int pass) {
            if (pass <= previous || (!last && pass >= next))
                return false;
            GameState s = before[std::size_t(previous + 1)];
            const int until = last ? pass + followPasses : next;
            for (int p = previous + 1; p <= until; ++p) {
                std::vector<PlayerInput> inputs;
                if (p == pass)
                    inputs.push_back(clickAt(click.at));
                const Fate fate = step(s, inputs, probe, caves);
                if (fate == Fate::tooNear || fate == Fate::left)
                    return false;
                if (fate == Fate::exit)
                    return p >= pass;
                // The click moved to a pass is made there only if the drift without it is
                // untouched through that pass.
                if (p == pass - 1 && !clearWithout(pass))
                    return false;
            }
            return !last;
        };
        // The previous clicks are kept; the first pass after the previous click is the
        // earliest the state there is known without this click.
        int a = click.pass;
        int b = click.pass;
        while (holds(a - 1))
            --a;
        while (holds(b + 1))
            ++b;
        click.windowFirst = a;
        click.windowLast = b;
    }
}

int narrowestWindow(const PlannedRun& run)
{
    int narrowest = 0;
    for (const PlannedClick& click : run.clicks)
        narrowest = narrowest == 0 ? click.windowWidth() : std::min(narrowest, click.windowWidth());
    return narrowest;
}

int medianWindow(const PlannedRun& run)
{
    if (run.clicks.empty())
        return 0;
    std::vector<int> widths;
    for (const PlannedClick& click : run.clicks)
        widths.push_back(click.windowWidth());
    std::sort(widths.begin(), widths.end());
    return widths[widths.size() / 2];
}
