// What the clips do to the parts: keys, paths, rotations, and blending during cross-fades.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/InstalledWorld.h"
#include "AnimTestSupport.h"
#include "engine/anim/Animation.h"

namespace engine::animtest {
namespace {

// Checks poses in two stages: first the sampling functions on bare key lists, then whole clips
// played on a small tree of objects. The sampling tests compare SampleKeys with values worked out
// by hand, and the versions that take a KeyCursor with those that search without one. The
// AnimationPose tests add clips to the Gun, start or fade them, run frames of a sixtieth of a
// second and read the local transforms of the parts. Their expected values follow from the clip's
// time and, during a fade, from the weights of the clips.
constexpr float kTolerance = 1e-5f;

// Puts each value on x alone and keeps the order given, so callers list the keys by rising time.
// Two pairs with the same time stay two keys, which is how the step cases are made.
std::vector<Keyframe> Keys(std::vector<std::pair<float, float>> timeAndX) {
    std::vector<Keyframe> keys;
    for (auto [time, x] : timeAndX) keys.push_back({time, Vec3{x, 0, 0}});
    return keys;
}

struct SampleCase {
    const char* what;
    std::vector<std::pair<float, float>> keys;
    bool smooth;
    float time;
    float x;
};

class KeySampling : public testing::TestWithParam<SampleCase> {};

TEST_P(KeySampling, GivesTheValueAtTheTime) {
    const SampleCase& c = GetParam();
    EXPECT_NEAR(SampleKeys(Keys(c.keys), c.time, c.smooth).x, c.x, kTolerance) << c.what;
}

// The linear case at 1.25 lies a quarter of the way from 4 to 0, giving 3. The smooth cases follow
// 3t² - 2t³: at 0.25 that is 0.1875 - 0.03125 = 0.15625. Where two keys share a time, the later
// one holds from that very time on, so 0.49 gives 0 and 0.5 gives 1.
INSTANTIATE_TEST_SUITE_P(
    Keys, KeySampling,
    testing::Values(SampleCase{"one key holds", {{0.5f, 3}}, false, 0.1f, 3},
                    SampleCase{"before the first key", {{0.2f, 1}, {1, 2}}, false, 0, 1},
                    SampleCase{"after the last key", {{0, 1}, {0.5f, 2}}, false, 0.9f, 2},
                    SampleCase{"linear between keys", {{0, 0}, {1, 4}, {2, 0}}, false, 1.25f, 3},
                    SampleCase{"on a key", {{0, 0}, {1, 4}, {2, 0}}, false, 1, 4},
                    SampleCase{"smooth eases in", {{0, 0}, {1, 1}}, true, 0.25f, 0.15625f},
                    SampleCase{"smooth eases out", {{0, 0}, {1, 1}}, true, 0.75f, 0.84375f},
                    SampleCase{"smooth meets the keys", {{0, 0}, {1, 1}}, true, 1, 1},
                    SampleCase{"same time steps: before", {{0, 0}, {0.5f, 0}, {0.5f, 1}, {1, 1}}, false, 0.49f, 0},
                    SampleCase{"same time steps: at", {{0, 0}, {0.5f, 0}, {0.5f, 1}, {1, 1}}, false, 0.5f, 1}));

// A frame's sample starts from where the last one fell; whatever the order of the times (frames
// a little apart, a loop starting over, a jump, times on keys and on steps), every answer must be
// the plain search's to the bit: a wrong pair of keys or a stale normalised key shows here.
TEST(KeyCursor, SamplesExactlyAsThePlainSearch) {
    std::vector<Keyframe> positions;
    std::vector<OrientationKey> turns;
    // The repeated times make steps, and the three keys at 0.7 leave neighbouring pairs with no
    // time between them, which both searches must get past in the same way.
    const float times[] = {0, 0.1f, 0.25f, 0.25f, 0.4f, 0.7f, 0.7f, 0.7f, 0.9f, 1};
    for (std::size_t k = 0; k < std::size(times); ++k) {
        const float f = static_cast<float>(k);
        // Each component grows differently with the key's index, so sampling between the wrong two
        // keys cannot give the right vector by chance.
        positions.push_back({times[k], Vec3{f, -0.5f * f, f * f}});
        const Quat q = math::Euler(37 * f, 90 * f, -20 * f) * (k % 3 ? 1.0f : 2.5f);  // some keys not of unit length
        // Orientation keys hold w last, whereas the Quat constructor takes it first, as the
        // identity Quat{1, 0, 0, 0} further down shows.
        turns.push_back({times[k], Vec4(q.x, q.y, q.z, q.w)});
    }
    std::vector<float> order;
    for (float t = -0.05f; t < 1.1f; t += 1.0f / 60) order.push_back(t);  // frame by frame, past both ends
    for (float t = 0; t < 1; t += 0.37f) order.push_back(t);              // starting over, in strides
    for (float t : {0.95f, 0.1f, 0.25f, 0.7f, 0.69f, 0.7f, 0.4f, 0.4f, 0.05f, 1.0f, 0.5f}) order.push_back(t);

    const Quat still = math::Euler(10, 20, 30) * 3.0f;
    const std::vector<OrientationKey> held{{0.3f, Vec4(still.x, still.y, still.z, still.w)}};  // a part kept still

    for (const bool smooth : {false, true}) {
        // Fresh cursors for each smooth setting. The first two and the last stay with one list for
        // the whole run, as a playing clip would use them, while the shared one is passed between
        // lists.
        KeyCursor position, turn, shared, hold;
        for (const float t : order) {
            EXPECT_EQ(SampleOrientation(held, t, smooth, hold), SampleOrientation(held, t, smooth)) << t;
            EXPECT_EQ(SampleKeys(positions, t, smooth, position), SampleKeys(positions, t, smooth)) << t;
            EXPECT_EQ(SampleOrientation(turns, t, smooth, turn), SampleOrientation(turns, t, smooth)) << t;
            // One cursor handed two lists in turn starts over with each.
            EXPECT_EQ(SampleKeys(positions, t, smooth, shared), SampleKeys(positions, t, smooth)) << t;
            // Sampling at 1 - t moves through this list against the direction of the other, so a
            // place kept from the positions would seldom fit here.
            EXPECT_EQ(SampleOrientation(turns, 1 - t, smooth, shared), SampleOrientation(turns, 1 - t, smooth)) << t;
        }
    }
}

class AnimationPose : public testing::Test {
protected:
    // Automatic play is off, so nothing moves until the test calls Play or CrossFade, and the
    // parts' starting pose can be read or set first.
    Animation& Add(std::vector<std::shared_ptr<const AnimationClip>> clips) {
        return AddFilled<Animation>(gun, [&](Animation& a) {
            a.clips = std::move(clips);
            a.playAutomatically = false;
        });
    }

    // The tree is Gun, then Rifle, then Bolt and Mag side by side. The Animation sits on the Gun
    // and paths start below it, hence "Rifle/Bolt". Each object needs the ones declared before it.
    test_support::InstalledWorld world;
    GameObject& gun = world.CreateObject("Gun");
    GameObject& rifle = world.CreateObject("Rifle", &gun.transform());
    GameObject& bolt = world.CreateObject("Bolt", &rifle.transform());
    GameObject& mag = world.CreateObject("Mag", &rifle.transform());
};

TEST_F(AnimationPose, MovesAndTurnsPartsByPathAndTheObjectItself) {
    Animation& animation = Add({Clip(R"({"name": "Bolt", "length": 1, "curves": [
        {"path": "Rifle/Bolt", "position": [{"time": 0, "value": [0, 0, 0]}, {"time": 1, "value": [0, 0, -0.2]}],
                               "rotation": [{"time": 0, "value": [0, 0, 0]}, {"time": 1, "value": [0, 0, 90]}]},
        {"path": "", "rotation": [{"time": 0, "value": [0, 0, 0]}, {"time": 1, "value": [0, 360, 0]}]}]})")});
    const Vec3 magBefore = mag.transform().localPosition();
    animation.Play("Bolt");
    // Thirty frames are half of the one-second clip, so each curve should stand midway between its
    // two keys.
    RunFrames(world, 30);

    EXPECT_NEAR(bolt.transform().localPosition().z, -0.1f, kTolerance);
    EXPECT_NEAR(math::Angle(bolt.transform().localRotation(), math::Euler(0, 0, 45)), 0, 0.01f);
    // Euler keys blend angle by angle: 0 to 360 is a whole turn, so halfway is 180.
    EXPECT_NEAR(math::Angle(gun.transform().localRotation(), math::Euler(0, 180, 0)), 0, 0.01f);
    EXPECT_EQ(mag.transform().localPosition(), magBefore) << "parts without curves are left alone";
}

TEST_F(AnimationPose, CrossFadeBlendsTheTwoClipsByWeight) {
    Animation& animation = Add({
        Clip(R"({"name": "Idle", "length": 1, "wrapMode": "loop", "curves": [
            {"path": "Rifle/Bolt", "position": [{"time": 0, "value": [0, 0, 0]}],
                                   "rotation": [{"time": 0, "value": [0, 0, 0]}]}]})"),
        Clip(R"({"name": "Aim", "length": 1, "wrapMode": "loop", "curves": [
            {"path": "Rifle/Bolt", "position": [{"time": 0, "value": [1, 0, 0]}],
                                   "rotation": [{"time": 0, "value": [0, 80, 0]}]}]})"),
    });
    animation.Play("Idle");
    RunFrames(world, 1);
    animation.CrossFade("Aim", 1);
    // Aim now weighs 0.25 and Idle 0.75. Both clips have a single key per curve, so their poses do
    // not change with time and the result depends on the weights alone: 0.75 * 0 + 0.25 * 1 =
    // 0.25.
    RunFrames(world, 15);  // a quarter of the fade

    EXPECT_NEAR(bolt.transform().localPosition().x, 0.25f, 1e-4);
    // Rotations blend as normalised quaternion sums: a quarter of the weight is not quite a quarter of the angle.
    const Quat quarter = math::Nlerp(Quat{1, 0, 0, 0}, math::Euler(0, 80, 0), 0.25f);
    EXPECT_NEAR(math::Angle(bolt.transform().localRotation(), quarter), 0, 0.05f);
    RunFrames(world, 45);
    EXPECT_NEAR(bolt.transform().localPosition().x, 1, kTolerance);
    EXPECT_NEAR(bolt.transform().localEulerAngles().y, 80, 0.01f);
}

TEST_F(AnimationPose, FadeFromNothingStartsFromThePosePartsHad) {
    // No clip is playing to fade from, so this position takes the share the new clip does not have
    // yet. A quarter into the fade that gives 5 * 0.75 + 1 * 0.25 = 4.
    bolt.transform().SetLocalPosition({5, 0, 0});
    Animation& animation = Add({Clip(R"({"name": "Aim", "length": 1, "wrapMode": "loop", "curves": [
        {"path": "Rifle/Bolt", "position": [{"time": 0, "value": [1, 0, 0]}]}]})")});
    animation.CrossFade("Aim", 1);
    RunFrames(world, 15);
    EXPECT_NEAR(bolt.transform().localPosition().x, 5 * 0.75f + 1 * 0.25f, 1e-4);
    RunFrames(world, 45);
    EXPECT_NEAR(bolt.transform().localPosition().x, 1, kTolerance);
}

TEST_F(AnimationPose, FadingFromAFinishedOnceClipBlendsFromItsLastPose) {
    Animation& animation = Add({
        Clip(R"({"name": "Shoot", "length": 0.25, "curves": [
            {"path": "Rifle/Bolt", "position": [{"time": 0, "value": [0, 0, 0]}, {"time": 0.25, "value": [2, 0, 0]}]}]})"),
        Clip(R"({"name": "Reload", "length": 1, "curves": [
            {"path": "Rifle/Bolt", "position": [{"time": 0, "value": [0, 0, 0]}, {"time": 1, "value": [0, 0, 0]}]}]})"),
    });
    animation.Play("Shoot");
    // Twice the clip's length, so Shoot has ended well before the fade starts and only its held
    // end pose is left to blend from.
    RunFrames(world, 30);
    ASSERT_NEAR(bolt.transform().localPosition().x, 2, kTolerance);
    animation.CrossFade("Reload", 0.5f);
    RunFrames(world, 15);  // halfway through the fade: half of the held end pose remains
    EXPECT_NEAR(bolt.transform().localPosition().x, 1, 1e-4);
}

TEST_F(AnimationPose, PartMovedOnlyByTheFadingOutClipHoldsItsPose) {
    Animation& animation = Add({
        Clip(R"({"name": "Reload", "length": 2, "wrapMode": "loop", "curves": [
            {"path": "Rifle/Mag", "position": [{"time": 0, "value": [0, 0, 0]}, {"time": 2, "value": [0, -2, 0]}]}]})"),
        Clip(R"({"name": "Idle", "length": 1, "wrapMode": "loop", "curves": [
            {"path": "Rifle/Bolt", "position": [{"time": 0, "value": [0, 0, 0]}]}]})"),
    });
    animation.Play("Reload");
    RunFrames(world, 30);
    const float magY = mag.transform().localPosition().y;
    // Reload lowers the mag one unit per second, so after half a second it is at -0.5. The loop
    // below relies on this when it takes the clip's y to be minus its time.
    ASSERT_NEAR(magY, -0.5f, kTolerance);
    animation.CrossFade("Idle", 0.5f);
    // The fade takes 30 frames, so the last ten check the same formula with Reload's weight at
    // zero. Halfway, with weight 0.5 and time 0.75, it gives 0.5 * -0.75 + 0.5 * -0.5 = -0.625.
    // Reload stays within its two seconds, so its time never wraps.
    for (int i = 0; i < 40; ++i) {
        world.Tick(kFrame);
        // Reload runs on while it fades, but the share it loses goes back to where the mag was.
        const float reloadWeight = animation["Reload"]->weight();
        const float reloadY = -animation["Reload"]->time();
        EXPECT_NEAR(mag.transform().localPosition().y, reloadWeight * reloadY + (1 - reloadWeight) * magY, 1e-4);
    }
    EXPECT_FALSE(animation.IsPlaying("Reload"));
    EXPECT_NEAR(mag.transform().localPosition().y, magY, kTolerance) << "settled where the fade began";
}

TEST_F(AnimationPose, MissingPartIsLoggedOnceAndTheOthersStillMove) {
    std::vector<std::string> lines;
    // The sink goes in before the component is added, so a message logged while the clip is being
    // set up is caught too.
    world.log().AddSink([&](std::string_view line) { lines.emplace_back(line); });
    Animation& animation = Add({Clip(R"({"name": "Bolt", "length": 1, "wrapMode": "loop", "curves": [
        {"path": "Rifle/Bolt2", "position": [{"time": 0, "value": [0, 1, 0]}]},
        {"path": "Rifle/Bolt", "position": [{"time": 0, "value": [0, 0, 0]}, {"time": 1, "value": [0, 0, 1]}]}]})")});
    animation.Play("Bolt");
    RunFrames(world, 30);
    EXPECT_NEAR(bolt.transform().localPosition().z, 0.5f, kTolerance);
    // The clip has been sampled for 30 frames by now, so a message repeated on each sample would
    // show as more than one line. The assert also guards the index below.
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0], "/Gun: no part \"Rifle/Bolt2\" to animate");
}

} // namespace
} // namespace engine::animtest
