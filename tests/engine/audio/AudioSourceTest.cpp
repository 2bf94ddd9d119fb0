/*
 * Runs audio sources and listeners in a world whose sound device is NullAudio, which records what
 * it is asked to play and keeps its live voices open to inspection. A test sets fields on a
 * source, calls it or ticks the world, and then compares what reached the device: the play records
 * show what was started, the voices what is still sounding. Voices move on only as the world
 * ticks, so durations are measured by running frames and not by waiting. Later tests cover the
 * global pause and master volume, which must outlast a scene load, and sources built from scene
 * data.
 */
#include "tests/InstalledWorld.h"
#include "engine/audio/AudioSource.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioSystem.h"
#include "engine/audio/ClipSynthesizer.h"
#include "engine/audio/NullAudio.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/SceneLoader.h"
#include "engine/core/World.h"

namespace engine {
namespace {

constexpr double kFrame = 1.0 / 60.0;

class AudioSourceTest : public testing::Test {
protected:
    AudioSourceTest() {
        auto backend = std::make_unique<NullAudio>();
        // The raw pointer is taken before the move, which leaves backend null. It does not own the
        // device, so it must not be used beyond the life of world_.
        audio_ = backend.get();
        engine::InstallModules(world_, {.audio = std::move(backend)});
        // Puts the synthesized clips among the world's assets, where both Clip() and the scene
        // loader look them up by name.
        ClipSynthesizer::AddAll(world_.assets());
    }

    std::shared_ptr<AudioClip> Clip(std::string_view name) { return world_.assets().Find<AudioClip>(name); }

    /// A source on a new object, filled before it wakes (as the scene loader does).
    AudioSource& MakeSource(std::string_view clipName, bool playOnAwake = false, bool loop = false) {
        GameObject& object = world_.CreateObject("Speaker");
        // Switched off before the component is added, so the source wakes only at SetActive(true)
        // below. That is when playOnAwake takes effect, so the clip and the loop flag must be set
        // by then.
        object.SetActive(false);
        auto& source = object.AddComponent<AudioSource>();
        source.clip = Clip(clipName);
        source.playOnAwake = playOnAwake;
        source.loop = loop;
        object.SetActive(true);
        return source;
    }

    void Run(double seconds) {
        // Rounds up to whole frames: Run(kFrame) is exactly one tick, since the second check
        // compares kFrame with itself and stops.
        for (double t = 0; t < seconds; t += kFrame) world_.Tick(kFrame);
    }

    engine::World world_;
    NullAudio* audio_ = nullptr;
};

TEST_F(AudioSourceTest, PlayRecordsClipPitchVolumeAndLoop) {
    AudioSource& source = MakeSource("engine", false, true);
    // Set after the source has woken, so the record shows that Play reads the fields at the moment
    // it is called.
    source.pitch = 0.5f;
    source.volume = 0.25f;
    source.Play();

    ASSERT_EQ(audio_->played().size(), 1u);
    const NullAudio::PlayRecord& record = audio_->played()[0];
    EXPECT_EQ(record.clip, "engine");
    EXPECT_FLOAT_EQ(record.params.pitch, 0.5f);
    EXPECT_FLOAT_EQ(record.params.volume, 0.25f);
    EXPECT_TRUE(record.params.loop);
    EXPECT_TRUE(source.isPlaying());
}

// A behaviour that sets the pitch every frame (slow-motion sounds) is heard at once.
// Long headless runs play thousands of one-shots: the record keeps the latest, and counts all.
TEST_F(AudioSourceTest, ThePlayRecordKeepsTheLatestPlaysOnly) {
    AudioSource& source = MakeSource("hit");
    // Overflows the record three times and ends 5 past a multiple of its size, so a record that is
    // simply emptied when full would not pass.
    const std::size_t plays = NullAudio::kRecordedPlays * 3 + 5;
    for (std::size_t i = 0; i < plays; ++i) {
        // The volume carries the number of the play, so a record can be told from its neighbours.
        // With a limit of 10 there would be 35 plays, and the record would run from play 25,
        // volume 25/35, to play 34, volume 34/35.
        source.volume = static_cast<float>(i) / static_cast<float>(plays);
        source.PlayOneShot(Clip("hit"));
        Run(kFrame);
    }
    EXPECT_EQ(audio_->playCount(), plays);
    ASSERT_EQ(audio_->played().size(), NullAudio::kRecordedPlays);
    EXPECT_FLOAT_EQ(audio_->played().back().params.volume, static_cast<float>(plays - 1) / static_cast<float>(plays));
    EXPECT_FLOAT_EQ(audio_->played().front().params.volume,
                    static_cast<float>(plays - NullAudio::kRecordedPlays) / static_cast<float>(plays));
}

TEST_F(AudioSourceTest, FieldChangesReachTheSoundingVoiceEachFrame) {
    AudioSource& source = MakeSource("engine", false, true);
    source.spatial = true;
    source.Play();
    // The id ties the play record to the live voice, which is looked up again after the tick to
    // read its present values.
    const VoiceId voice = audio_->played().back().voice;

    source.pitch = 0.01f;
    source.volume = 3.0f;  // clamped to full
    source.transform().SetPosition({4, 0, -2});
    // The fields are plain values, so changing them does nothing by itself; the tick carries them
    // to the voice.
    world_.Tick(kFrame);
    const NullAudio::Voice* v = audio_->voice(voice);
    ASSERT_NE(v, nullptr);
    EXPECT_FLOAT_EQ(v->params.pitch, 0.01f);
    EXPECT_FLOAT_EQ(v->params.volume, 1.0f);
    EXPECT_EQ(v->params.position, Vec3(4, 0, -2));
}

TEST_F(AudioSourceTest, OneShotPlaysOverTheLoopWithoutStoppingIt) {
    AudioSource& source = MakeSource("bark", false, true);
    source.Play();
    const VoiceId loopVoice = audio_->played().back().voice;
    // The source itself loops, yet the one-shot must not: it is recorded with loop off and with
    // the volume passed here, on a voice of its own.
    source.PlayOneShot(Clip("hit"), 0.6f);

    ASSERT_EQ(audio_->played().size(), 2u);
    EXPECT_EQ(audio_->played()[1].clip, "hit");
    EXPECT_FALSE(audio_->played()[1].params.loop);
    EXPECT_FLOAT_EQ(audio_->played()[1].params.volume, 0.6f);
    EXPECT_EQ(audio_->voices().size(), 2u);

    Run(1.0);  // longer than both clips
    EXPECT_TRUE(source.isPlaying());
    EXPECT_NE(audio_->voice(loopVoice), nullptr);
    EXPECT_EQ(audio_->voices().size(), 1u);  // the one-shot ended on its own
}

TEST_F(AudioSourceTest, PlayRestartsAndStopEndsEverything) {
    AudioSource& source = MakeSource("engine", false, true);
    source.Play();
    Run(0.3);
    // The second Play replaces the first voice instead of adding one. No tick follows it, so its
    // position must read exactly 0 and not the 0.3 s already played.
    source.Play();
    ASSERT_EQ(audio_->voices().size(), 1u);
    EXPECT_DOUBLE_EQ(audio_->voices().begin()->second.seconds, 0.0);

    source.PlayOneShot(Clip("shot"));
    // Stop ends the one-shot along with the main clip, though the one-shot has a voice of its own.
    source.Stop();
    EXPECT_TRUE(audio_->voices().empty());
    EXPECT_FALSE(source.isPlaying());
}

TEST_F(AudioSourceTest, MainClipEndsAndIsPlayingFollows) {
    AudioSource& source = MakeSource("click");
    source.Play();
    EXPECT_TRUE(source.isPlaying());
    // Outlasts the click. Nobody calls Stop: the voice leaves the device at the end of its clip,
    // and isPlaying turns false with it.
    Run(0.1);
    EXPECT_FALSE(source.isPlaying());
    EXPECT_TRUE(audio_->voices().empty());
}

// At half pitch a clip takes twice as long.
TEST_F(AudioSourceTest, PitchStretchesTheClip) {
    AudioSource& source = MakeSource("bolt");
    source.pitch = 0.5f;
    source.Play();
    const double length = Clip("bolt")->length();
    // At half pitch the clip lasts 2 lengths. It is checked at 1.8 and again at 2.2, a margin on
    // both sides, because Run moves in whole frames.
    Run(length * 1.8);
    EXPECT_TRUE(source.isPlaying());
    Run(length * 0.4);
    EXPECT_FALSE(source.isPlaying());
}

TEST_F(AudioSourceTest, GlobalPauseHoldsEveryVoice) {
    AudioSource& source = MakeSource("shot");
    AudioSystem& system = *world_.GetSystem<AudioSystem>();
    system.SetPaused(true);
    EXPECT_TRUE(system.paused());
    EXPECT_TRUE(audio_->paused());

    source.Play();  // started while paused: waits too
    source.PlayOneShot(Clip("hit"));
    Run(2.0);
    // A held voice still counts as playing, so code that waits for a sound to end goes on waiting
    // through the pause.
    EXPECT_TRUE(source.isPlaying());
    EXPECT_EQ(audio_->voices().size(), 2u);
    // Two seconds of ticks have not moved the voice at all, so after the pause it plays from its
    // beginning.
    EXPECT_DOUBLE_EQ(audio_->voices().begin()->second.seconds, 0.0);

    system.SetPaused(false);
    Run(2.0);  // longer than either clip
    EXPECT_FALSE(source.isPlaying());
    EXPECT_TRUE(audio_->voices().empty());
}

TEST_F(AudioSourceTest, MasterVolumeIsApartFromThePauseAndOutlastsSceneLoads) {
    AudioSystem& system = *world_.GetSystem<AudioSystem>();
    EXPECT_EQ(system.masterVolume(), 1);
    system.SetMasterVolume(0);
    system.SetPaused(true);
    // Resuming must leave the volume at 0. If the pause worked by changing the master volume, this
    // is where a muted game would become loud again.
    system.SetPaused(false);  // a level's pause and resume
    EXPECT_EQ(system.masterVolume(), 0);
    EXPECT_FALSE(system.paused());
    world_.RegisterScene("Next", 1, [](World& w) { w.CreateObject("Empty"); });
    world_.LoadScene("Next");
    world_.Tick(kFrame);
    // Read from the device and not from the system, to show that the setting still holds where the
    // sound is made.
    EXPECT_EQ(audio_->masterVolume(), 0);
    // Values above 1 are clamped to 1.
    system.SetMasterVolume(7);
    EXPECT_EQ(system.masterVolume(), 1);
}

TEST_F(AudioSourceTest, PauseOutlastsASceneLoad) {
    world_.RegisterScene("Next", 1, [](World& w) { w.CreateObject("Empty"); });
    world_.GetSystem<AudioSystem>()->SetPaused(true);
    world_.LoadScene("Next");
    world_.Tick(kFrame);
    // Without this the check below would also pass if the scene had never been loaded.
    ASSERT_EQ(world_.activeScene(), "Next");
    EXPECT_TRUE(world_.GetSystem<AudioSystem>()->paused());
}

TEST_F(AudioSourceTest, PlayOnAwakeFollowsActivation) {
    AudioSource& source = MakeSource("engine", true, true);
    EXPECT_TRUE(source.isPlaying());
    source.gameObject().SetActive(false);
    EXPECT_TRUE(audio_->voices().empty());
    source.gameObject().SetActive(true);
    EXPECT_TRUE(source.isPlaying());
    // One play for each activation: coming back starts the clip afresh, since switching the object
    // off ended its voice.
    EXPECT_EQ(audio_->played().size(), 2u);
}

TEST_F(AudioSourceTest, DisabledSourceOrMissingClipPlaysNothing) {
    AudioSource& source = MakeSource("shot");
    // A disabled source ignores both calls and does not save them up: nothing starts when it is
    // enabled again. The rest of the test does the same with a null clip.
    source.SetEnabled(false);
    source.Play();
    source.PlayOneShot(Clip("hit"));
    source.SetEnabled(true);
    source.PlayOneShot(nullptr);
    source.clip = nullptr;
    source.Play();
    // The record would keep even a sound that was started and stopped at once, so its being empty
    // shows that no play reached the device.
    EXPECT_TRUE(audio_->played().empty());
    EXPECT_FALSE(source.isPlaying());
}

TEST_F(AudioSourceTest, RemovedSourceFallsSilent) {
    AudioSource& source = MakeSource("engine", false, true);
    source.Play();
    // After this the test looks only at the device, because source refers to a component that is
    // being destroyed.
    world_.Destroy(source.gameObject());
    world_.Tick(kFrame);
    EXPECT_TRUE(audio_->voices().empty());
    world_.Tick(kFrame);  // the system no longer holds the removed source
}

TEST_F(AudioSourceTest, FirstEnabledListenerHears) {
    GameObject& camera = world_.CreateObject("Camera");
    camera.transform().SetPosition({1, 2, 3});
    AudioListener& main = camera.AddComponent<AudioListener>();
    GameObject& other = world_.CreateObject("ActionCamera");
    other.transform().SetPosition({-5, 0, 0});
    other.transform().SetRotation(math::Euler(0, 90, 0));
    other.AddComponent<AudioListener>();

    // Both listeners are enabled here, and the one added first is heard. Only when it is disabled
    // does the other take over, with its rotation as well as its position.
    world_.Tick(kFrame);
    EXPECT_EQ(audio_->listenerPosition(), Vec3(1, 2, 3));

    main.SetEnabled(false);
    world_.Tick(kFrame);
    EXPECT_EQ(audio_->listenerPosition(), Vec3(-5, 0, 0));
    // The dot product of two equal unit quaternions is 1, so one number compares the whole
    // rotation.
    EXPECT_NEAR(glm::dot(audio_->listenerRotation(), math::Euler(0, 90, 0)), 1.0f, 1e-5f);
}

TEST(AudioSystemTest, TheHostsDefaultIsASilentDeviceThatStillPlays) {
    // Installed without naming a device, unlike the fixture above, so the world gets the default
    // one.
    test_support::InstalledWorld world;
    auto& source = world.CreateObject("Speaker").AddComponent<AudioSource>();
    source.clip = ClipSynthesizer::Make("click");
    source.Play();

    // The cast gives null if the default is some other kind of device, and the assert then stops
    // the test before the pointer is used.
    auto* audio = dynamic_cast<NullAudio*>(&AudioSystem::Of(world).backend());
    ASSERT_NE(audio, nullptr);
    ASSERT_EQ(audio->played().size(), 1u);
    EXPECT_EQ(audio->played()[0].clip, "click");
}

class AudioSceneFileTest : public AudioSourceTest {
protected:
    AudioSceneFileTest() {
        // The constructor runs for every test but the registry is global, so a static local makes
        // the registration happen once per process.
        static const bool registered = [] {
            engine::audio::RegisterComponents(ComponentRegistry::Global());
            return true;
        }();
        (void)registered;
    }
};

TEST_F(AudioSceneFileTest, FieldsLoadFromSceneFiles) {
    const Json objects = Json::parse(R"([
        { "name": "Dog", "components": [
            { "type": "AudioSource", "clip": "bark", "volume": 0.6, "pitch": 1.5, "loop": true,
              "playOnAwake": true, "spatial": true } ] },
        { "name": "Camera", "components": [ { "type": "AudioListener" } ] } ])");
    SceneLoader::Build(world_, objects);

    GameObject* dog = world_.Find("Dog");
    ASSERT_NE(dog, nullptr);
    auto* source = dog->GetComponent<AudioSource>();
    ASSERT_NE(source, nullptr);
    // Compares pointers: the loader must hand out the clip held in the world's assets, not a copy
    // of it.
    EXPECT_EQ(source->clip, Clip("bark"));
    EXPECT_TRUE(source->isPlaying());  // played on waking, with the loaded fields
    // at() throws if nothing was played, where operator[] would read past the end.
    const NullAudio::PlayRecord& record = audio_->played().at(0);
    EXPECT_FLOAT_EQ(record.params.volume, 0.6f);
    EXPECT_FLOAT_EQ(record.params.pitch, 1.5f);
    EXPECT_TRUE(record.params.loop && record.params.spatial);
    EXPECT_NE(world_.Find("Camera")->GetComponent<AudioListener>(), nullptr);
}

TEST_F(AudioSceneFileTest, UnknownClipNameIsNamedInTheError) {
    const Json objects = Json::parse(R"([
        { "name": "Dog", "components": [ { "type": "AudioSource", "clip": "meow" } ] } ])");
    try {
        SceneLoader::Build(world_, objects);
        // Reached only if Build does not throw. The message must give both the name that was not
        // found and the kind of asset, so that a mistake in a scene file can be traced.
        FAIL() << "built a source with an unknown clip";
    } catch (const FieldError& error) {
        EXPECT_THAT(error.what(), testing::HasSubstr("meow"));
        EXPECT_THAT(error.what(), testing::HasSubstr("audio clip"));
    }
}

} // namespace
} // namespace engine
