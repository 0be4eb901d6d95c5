#ifndef MKTESTWAIT_H
#define MKTESTWAIT_H

// How long a test waits for what it waits for by its event (QTRY_*,
// qWaitFor): far beyond what anything takes, so that a loaded machine only
// makes a test slower; a passing test does not wait it out.
//     QTRY_COMPARE_WITH_TIMEOUT(source.getDataNum(), 1, MkTestWait::LongMs);
class MkTestWait
{
public:
    static constexpr int LongMs = 60000;
};

#endif // MKTESTWAIT_H
