#pragma once

// The game's passes on a clock of their own, apart from the pictures: passes come at a
// fixed rate, pictures whenever the display shows one. The clock is counted in passes
// (seconds times 45), from the first picture at 0.
//
// A pass is run as soon as the clock enters the time between the pass before it and its
// own, so a picture always lies between the last two passes run: blend is how far, from
// just after the one before (0) to the last itself (1). Pictures at the passes' own rate
// each follow one pass at blend 1. When more passes are due than a picture may run, the
// rest are given up and the game slows down rather than skipping rules.
class PassClock {
public:
    explicit PassClock(int mostPassesPerPicture = 4) : most(mostPassesPerPicture) {}

    // The passes to run before the picture at this time; they count as run.
    int passesDue(double now);

    // The picture's place between the last two passes, for the time passesDue was last given.
    float blend() const { return lastBlend; }

    long passesRun() const { return run; }

    // Starts the clock afresh at now, as if the last pass had just been run: after the
    // start-up, which takes far longer than a pass.
    void restart(double now);

private:
    int most;
    long run = 0;
    // The clock's reading at which pass 2 falls due.
    double origin = 0;
    float lastBlend = 1;
};
