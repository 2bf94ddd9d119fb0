#include "engine/audio/ClipSynthesizer.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <functional>
#include <string>

#include "engine/core/Assets.h"
#include "engine/core/Random.h"

namespace engine {
namespace {

constexpr float kRate = static_cast<float>(ClipSynthesizer::kSampleRate);
constexpr float kTwoPi = 6.28318530717958647692f;

/// A mono buffer being built, in floats, time in seconds.
class Signal {
public:
    explicit Signal(float seconds) : samples_(static_cast<std::size_t>(seconds * kRate)) {}

    std::size_t size() const { return samples_.size(); }
    static float TimeOf(std::size_t i) { return static_cast<float>(i) / kRate; }
    float& operator[](std::size_t i) { return samples_[i]; }

    /// Adds `source(t)` for t from 0, starting `start` seconds in; t is the event's own time.
    void Add(float start, const std::function<float(float)>& source) {
        for (std::size_t i = static_cast<std::size_t>(start * kRate); i < samples_.size(); ++i)
            samples_[i] += source(TimeOf(i) - start);
    }

    /// Scales to a peak of `peak` (of full scale) and converts to 16-bit.
    std::vector<std::int16_t> ToPcm(float peak) const {
        float highest = 0;
        for (float s : samples_) highest = std::max(highest, std::fabs(s));
        const float gain = highest > 0 ? peak * 32767.0f / highest : 0.0f;
        std::vector<std::int16_t> pcm(samples_.size());
        for (std::size_t i = 0; i < samples_.size(); ++i)
            pcm[i] = static_cast<std::int16_t>(std::lround(samples_[i] * gain));
        return pcm;
    }

private:
    std::vector<float> samples_;
};

float Decay(float t, float tau) { return std::exp(-t / tau); }
float Attack(float t, float rise) { return t < rise ? t / rise : 1.0f; }

/// White noise through a one-pole low-pass at `cutoffHz`; each call keeps its own state.
std::function<float()> FilteredNoise(Random& random, float cutoffHz) {
    const float a = 1.0f - std::exp(-kTwoPi * cutoffHz / kRate);
    return [&random, a, y = 0.0f]() mutable {
        y += a * (random.Range(-1.0f, 1.0f) - y);
        return y;
    };
}

/// Phase in cycles of a tone whose frequency slides from `fromHz` to `toHz` with time constant
/// `tau` (the integral of the frequency, so the sweep has no clicks).
float SweepPhase(float t, float fromHz, float toHz, float tau) {
    return toHz * t + (fromHz - toHz) * tau * (1.0f - Decay(t, tau));
}

/// A metallic tick: a ringing partial over a burst of bright noise.
void AddTick(Signal& signal, Random& random, float start, float ringHz, float tau, float gain) {
    auto noise = FilteredNoise(random, 6000);
    signal.Add(start, [&, ringHz, tau, gain](float t) {
        const float env = Attack(t, 0.0005f) * Decay(t, tau);
        return gain * env * (0.6f * std::sin(kTwoPi * ringHz * t) + 0.8f * noise() * Decay(t, tau * 0.4f));
    });
}

std::vector<std::int16_t> Shot() {
    Random random(1);
    Signal s(1.6f);
    auto crack = FilteredNoise(random, 3500);
    auto rumble = FilteredNoise(random, 700);
    s.Add(0, [&](float t) {
        const float thump = std::sin(kTwoPi * SweepPhase(t, 95, 42, 0.08f));
        return Attack(t, 0.002f) * (1.0f * crack() * Decay(t, 0.045f) + 0.7f * thump * Decay(t, 0.12f) +
                                    0.35f * rumble() * Decay(t, 0.12f));
    });
    // The echo: the crack comes back off far walls and hills, duller and softer each time, over
    // a low roll that dies away.
    constexpr struct { float delay, gain, cutoffHz; } kEchoes[] = {{0.24f, 0.5f, 2400}, {0.55f, 0.3f, 1500}, {0.93f, 0.17f, 900}};
    for (const auto& echo : kEchoes) {
        auto dull = FilteredNoise(random, echo.cutoffHz);
        s.Add(echo.delay, [&, echo](float t) { return echo.gain * Attack(t, 0.01f) * Decay(t, 0.09f) * dull(); });
    }
    auto roll = FilteredNoise(random, 380);
    s.Add(0.28f, [&](float t) { return 0.18f * Attack(t, 0.1f) * Decay(t, 0.45f) * roll(); });
    return s.ToPcm(0.95f);
}

std::vector<std::int16_t> Bolt() {
    Random random(2);
    Signal s(0.45f);
    AddTick(s, random, 0.0f, 2400, 0.012f, 1.0f);
    auto slide = FilteredNoise(random, 2500);
    s.Add(0.03f, [&](float t) { return t < 0.17f ? 0.12f * slide() * std::sin(kTwoPi * t / 0.34f) : 0.0f; });
    AddTick(s, random, 0.22f, 1800, 0.016f, 0.9f);
    return s.ToPcm(0.8f);
}

std::vector<std::int16_t> Reload() {
    Random random(3);
    Signal s(0.9f);
    AddTick(s, random, 0.0f, 1500, 0.02f, 0.8f);
    s.Add(0.35f, [](float t) { return 0.9f * std::sin(kTwoPi * 300 * t) * Attack(t, 0.002f) * Decay(t, 0.03f); });
    AddTick(s, random, 0.35f, 2000, 0.015f, 0.9f);
    AddTick(s, random, 0.62f, 2600, 0.01f, 1.0f);
    return s.ToPcm(0.8f);
}

std::vector<std::int16_t> Hit() {
    Random random(4);
    Signal s(0.3f);
    auto body = FilteredNoise(random, 600);
    s.Add(0, [&](float t) {
        const float thud = std::sin(kTwoPi * SweepPhase(t, 120, 65, 0.05f));
        return Attack(t, 0.001f) * (thud * Decay(t, 0.06f) + 1.5f * body() * Decay(t, 0.04f));
    });
    return s.ToPcm(0.9f);
}

std::vector<std::int16_t> Impact() {
    Random random(8);
    Signal s(0.4f);
    // A bullet striking stone or earth: a sharp crack, the crumble of what it throws up, a dull thud.
    auto crack = FilteredNoise(random, 7000);
    auto crumble = FilteredNoise(random, 1600);
    s.Add(0, [&](float t) {
        const float thud = std::sin(kTwoPi * SweepPhase(t, 140, 70, 0.03f));
        return Attack(t, 0.0005f) * (1.2f * crack() * Decay(t, 0.006f) + 0.6f * thud * Decay(t, 0.035f));
    });
    s.Add(0.01f, [&](float t) {
        const float grains = 0.6f + 0.4f * std::sin(kTwoPi * 47 * t) * std::sin(kTwoPi * 71 * t);
        return 0.5f * grains * crumble() * Attack(t, 0.004f) * Decay(t, 0.07f);
    });
    return s.ToPcm(0.9f);
}

std::vector<std::int16_t> Whoosh() {
    // The air round a bullet seen from beside it: a band of noise that swells and falls three
    // times a second. Looped under the bullet camera, so the last 0.2 s fade into the first.
    Random random(9);
    constexpr float kLoop = 1.0f, kFade = 0.2f;
    Signal raw(kLoop + kFade);
    auto bright = FilteredNoise(random, 2200);
    auto low = FilteredNoise(random, 260);
    raw.Add(0, [&](float t) {
        const float band = bright() - low();
        return band * (0.65f + 0.35f * std::sin(kTwoPi * 3 * t));
    });
    Signal s(kLoop);
    const std::size_t fade = static_cast<std::size_t>(kFade * kRate);
    for (std::size_t i = 0; i < s.size(); ++i) {
        const float w = i < fade ? static_cast<float>(i) / static_cast<float>(fade) : 1.0f;
        const std::size_t wrapped = i + s.size();
        s[i] = raw[i] * w + (i < fade && wrapped < raw.size() ? raw[wrapped] * (1 - w) : 0.0f);
    }
    return s.ToPcm(0.7f);
}

std::vector<std::int16_t> Click() {
    Signal s(0.06f);
    s.Add(0, [](float t) { return std::sin(kTwoPi * 1800 * t) * Attack(t, 0.001f) * Decay(t, 0.008f); });
    return s.ToPcm(0.6f);
}

std::vector<std::int16_t> Bark() {
    Random random(5);
    Signal s(0.45f);
    auto breath = FilteredNoise(random, 1800);
    s.Add(0, [&](float t) {
        // The voice drops from a yelp to a growl; harmonics 2 to 4 carry the "wuh" of the bark.
        const float phase = SweepPhase(t, 520, 330, 0.05f);
        float tone = 0;
        for (int k = 1; k <= 8; ++k) {
            const float formant = (k >= 2 && k <= 4) ? 1.0f : 0.35f;
            tone += formant / static_cast<float>(k) * std::sin(kTwoPi * static_cast<float>(k) * phase);
        }
        const float env = Attack(t, 0.012f) * (t < 0.12f ? 1.0f : Decay(t - 0.12f, 0.05f));
        return env * (tone + 0.4f * breath());
    });
    return s.ToPcm(0.9f);
}

std::vector<std::int16_t> Bite() {
    Random random(6);
    Signal s(0.5f);
    // A short snarl, then the snap of the jaws.
    auto snarl = FilteredNoise(random, 900);
    s.Add(0, [&](float t) {
        const float rasp = 1.0f + 0.6f * std::sin(kTwoPi * 38 * t);
        return t < 0.22f ? 0.7f * rasp * snarl() * Attack(t, 0.03f) * Decay(t, 0.12f) : 0.0f;
    });
    AddTick(s, random, 0.2f, 900, 0.02f, 1.0f);
    return s.ToPcm(0.9f);
}

std::vector<std::int16_t> Hurt() {
    Random random(7);
    Signal s(0.4f);
    auto breath = FilteredNoise(random, 1200);
    s.Add(0, [&](float t) {
        // A low voiced grunt that falls in pitch, over a breath.
        const float phase = SweepPhase(t, 180, 110, 0.12f);
        float voice = 0;
        for (int k = 1; k <= 5; ++k) voice += std::sin(kTwoPi * static_cast<float>(k) * phase) / static_cast<float>(k);
        return Attack(t, 0.015f) * Decay(t, 0.08f) * (voice + 0.5f * breath());
    });
    return s.ToPcm(0.85f);
}

std::vector<std::int16_t> Engine() {
    // One second with every partial at a whole number of hertz, so the end meets the start.
    Signal s(1.0f);
    constexpr float kPartials[] = {1.0f, 0.6f, 0.45f, 0.3f, 0.2f, 0.1f};
    s.Add(0, [&](float t) {
        float hum = 0.5f * std::sin(kTwoPi * 25 * t);
        for (int k = 0; k < 6; ++k) hum += kPartials[k] * std::sin(kTwoPi * 50.0f * static_cast<float>(k + 1) * t);
        return hum * (1.0f + 0.25f * std::sin(kTwoPi * 8 * t));
    });
    return s.ToPcm(0.7f);
}

struct Recipe {
    std::string_view name;
    std::vector<std::int16_t> (*make)();
};

constexpr Recipe kRecipes[] = {{"shot", Shot},     {"bolt", Bolt},    {"reload", Reload}, {"hit", Hit},
                               {"impact", Impact}, {"click", Click},  {"bark", Bark},     {"bite", Bite},
                               {"hurt", Hurt},     {"engine", Engine}, {"whoosh", Whoosh}};

} // namespace

const std::vector<std::string_view>& ClipSynthesizer::Names() {
    static const std::vector<std::string_view> names = [] {
        std::vector<std::string_view> out;
        for (const Recipe& r : kRecipes) out.push_back(r.name);
        return out;
    }();
    return names;
}

std::shared_ptr<AudioClip> ClipSynthesizer::Make(std::string_view name) {
    for (const Recipe& r : kRecipes)
        if (r.name == name) {
            auto clip = std::make_shared<AudioClip>();
            clip->name = std::string(name);
            clip->sampleRate = kSampleRate;
            clip->samples = r.make();
            return clip;
        }
    return nullptr;
}

void ClipSynthesizer::AddAll(Assets& assets) {
    for (std::string_view name : Names()) assets.Add(std::string(name), Make(name));
}

} // namespace engine
