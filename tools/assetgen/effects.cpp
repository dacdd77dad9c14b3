// The thirteen sound effects, each short and unlike the others: the soldier's shot (also
// the menu's click), dodge and death; the beast's hurt, death, swipe and spit; the lizards'
// hurt hiss and the red lizard's fire; the stone's rock throw, stomp, hurt and death.
#include <cmath>
#include <string>

#include "tools/assetgen/synth.h"
#include "tools/assetgen/units.h"

namespace assetgen {

namespace {

Samples Buffer(float seconds) { return Samples(static_cast<size_t>(SamplesOf(seconds)), 0.0f); }

Voice Tone(Wave wave, std::function<float(float)> f, std::function<float(float)> a) {
    Voice v;
    v.wave = wave;
    v.frequency = std::move(f);
    v.amplitude = std::move(a);
    return v;
}

Voice Hiss(std::function<float(float)> a, float lowPass, float highPass, uint64_t seed) {
    Voice v;
    v.wave = Wave::Noise;
    v.amplitude = std::move(a);
    v.lowPass = lowPass;
    v.highPass = highPass;
    v.seed = seed;
    return v;
}

void Add(Samples& s, const Voice& v) { Render(s, v, 0, static_cast<int>(s.size())); }

// A rifle shot: a bright crack, a falling zap and a short body.
Samples Shoot() {
    Samples s = Buffer(0.2f);
    Add(s, Hiss([](float t) { return 0.9f * Pluck(t, 0.001f, 0.018f); }, 6000, 900, 11));
    Voice zap = Tone(
        Wave::Square, [](float t) { return 1500 * std::exp(-t * 22) + 140; },
        [](float t) { return 0.45f * Pluck(t, 0.002f, 0.03f); });
    zap.lowPass = 5000;
    Add(s, zap);
    Add(s, Tone(
               Wave::Sine, [](float t) { return 160 - 300 * t; },
               [](float t) { return 0.5f * Pluck(t, 0.001f, 0.025f); }));
    Normalise(s, 0.9f);
    return s;
}

// A quick whoosh rising in pitch.
Samples Dodge() {
    Samples s = Buffer(0.3f);
    for (int band = 0; band < 3; ++band) {
        float base = 500.0f + band * 700;
        Voice v = Hiss([=](float t) { return 0.5f * Swell(t, 0.08f, 0.3f); }, base * 2.5f, base, 20 + band);
        Add(s, v);
    }
    Add(s, Tone(
               Wave::Triangle, [](float t) { return 300 + 1600 * t; },
               [](float t) { return 0.15f * Swell(t, 0.1f, 0.3f); }));
    Normalise(s, 0.8f);
    return s;
}

// A falling cry with a wobble, ending in a thud.
Samples HeroDeath() {
    Samples s = Buffer(0.95f);
    Voice cry = Tone(
        Wave::Square, [](float t) { return (520 - 420 * t) * (1 + 0.04f * std::sin(t * 40)); },
        [](float t) { return 0.35f * Swell(t, 0.02f, 0.8f); });
    cry.lowPass = 2200;
    cry.duty = 0.3f;
    Add(s, cry);
    Voice thud = Tone(
        Wave::Sine, [](float t) { return 90 - 50 * t; },
        [](float t) { return t < 0.7f ? 0.0f : 0.8f * Pluck(t - 0.7f, 0.003f, 0.06f); });
    Add(s, thud);
    Add(s,
        Hiss([](float t) { return t < 0.7f ? 0.0f : 0.3f * Pluck(t - 0.7f, 0.002f, 0.03f); }, 1200, 0, 31));
    Normalise(s, 0.85f);
    return s;
}

// A low growl: a buzzing saw with a shaking pitch.
Samples Growl(float seconds, float pitch, float fall, uint64_t seed) {
    Samples s = Buffer(seconds);
    Voice v = Tone(
        Wave::Saw, [=](float t) { return (pitch - fall * t) * (1 + 0.08f * std::sin(t * 55)); },
        [=](float t) { return 0.6f * Swell(t, 0.03f, seconds); });
    v.lowPass = 900;
    Add(s, v);
    Voice sub = Tone(
        Wave::Square, [=](float t) { return (pitch - fall * t) * 0.5f; },
        [=](float t) { return 0.25f * Swell(t, 0.03f, seconds); });
    sub.lowPass = 400;
    Add(s, sub);
    Add(s, Hiss([=](float t) { return 0.25f * Swell(t, 0.02f, seconds); }, 1800, 300, seed));
    Normalise(s, 0.85f);
    return s;
}

// A fast claw swipe: a whoosh falling in pitch.
Samples Swipe() {
    Samples s = Buffer(0.2f);
    Add(s, Hiss([](float t) { return 0.7f * Swell(t, 0.03f, 0.2f); }, 4500, 1500, 41));
    Add(s, Tone(
               Wave::Triangle, [](float t) { return 1800 - 6000 * t; },
               [](float t) { return 0.12f * Swell(t, 0.03f, 0.2f); }));
    Normalise(s, 0.8f);
    return s;
}

// A wet gob: a rising plop and a gurgling splatter.
Samples Spit() {
    Samples s = Buffer(0.35f);
    Add(s, Tone(
               Wave::Sine, [](float t) { return 180 + 2400 * t; },
               [](float t) { return t < 0.09f ? 0.7f * Swell(t, 0.01f, 0.09f) : 0.0f; }));
    Voice gurgle = Hiss(
        [](float t) {
            return t < 0.08f ? 0.0f
                             : 0.6f * Pluck(t - 0.08f, 0.005f, 0.05f) * (0.6f + 0.4f * std::sin(t * 190));
        },
        1500, 120, 51);
    Add(s, gurgle);
    Normalise(s, 0.8f);
    return s;
}

// A hurt lizard: a squeaking chirp over a hiss.
Samples LizardHurt() {
    Samples s = Buffer(0.25f);
    Add(s, Tone(
               Wave::Sine, [](float t) { return 1300 + 2200 * t + 200 * std::sin(t * 90); },
               [](float t) { return 0.45f * Swell(t, 0.01f, 0.22f); }));
    Add(s, Hiss([](float t) { return 0.35f * Pluck(t, 0.005f, 0.06f); }, 7000, 2500, 61));
    Normalise(s, 0.8f);
    return s;
}

// A fireball: a rushing roar with crackles.
Samples Fire() {
    Samples s = Buffer(0.45f);
    Add(s, Hiss([](float t) { return 0.7f * Swell(t, 0.05f, 0.45f); }, 900, 60, 71));
    Rng rng("crackle");
    for (int i = 0; i < 14; ++i) {
        int at = SamplesOf(rng.Range(0.02f, 0.4f));
        Voice pop = Hiss([](float t) { return 0.5f * Pluck(t, 0.0005f, 0.004f); }, 8000, 2000, 72 + i);
        Render(s, pop, at, SamplesOf(0.02f));
    }
    Normalise(s, 0.8f);
    return s;
}

// A heavy throw: a low whoosh and a dull knock of stone.
Samples Rock() {
    Samples s = Buffer(0.3f);
    Add(s, Hiss([](float t) { return 0.5f * Swell(t, 0.08f, 0.22f); }, 1400, 200, 81));
    Add(s, Tone(
               Wave::Sine, [](float) { return 210.0f; },
               [](float t) { return 0.6f * Pluck(t, 0.002f, 0.03f); }));
    Add(s, Hiss([](float t) { return 0.4f * Pluck(t, 0.001f, 0.01f); }, 4000, 600, 82));
    Normalise(s, 0.8f);
    return s;
}

// A ground-shaking stomp: a deep boom with a rumbling tail.
Samples Stomp() {
    Samples s = Buffer(0.6f);
    Add(s, Tone(
               Wave::Sine, [](float t) { return 75 * std::exp(-t * 3) + 32; },
               [](float t) { return 1.0f * Pluck(t, 0.004f, 0.12f); }));
    Add(s, Hiss([](float t) { return 0.5f * Pluck(t, 0.002f, 0.09f); }, 350, 0, 91));
    Add(s, Hiss([](float t) { return 0.3f * Pluck(t, 0.001f, 0.01f); }, 3000, 300, 92));
    Normalise(s, 0.9f);
    return s;
}

// A stone cracking: a sharp snap and a grinding scrape.
Samples StoneHurt() {
    Samples s = Buffer(0.35f);
    Add(s, Hiss([](float t) { return 0.8f * Pluck(t, 0.0005f, 0.008f); }, 9000, 1500, 101));
    Voice grind = Tone(
        Wave::Saw, [](float t) { return 70 + 30 * std::sin(t * 30); },
        [](float t) { return 0.5f * Swell(t, 0.02f, 0.33f); });
    grind.lowPass = 600;
    Add(s, grind);
    Add(s, Hiss([](float t) { return 0.3f * Swell(t, 0.02f, 0.33f) * (0.5f + 0.5f * std::sin(t * 120)); },
                2000, 400, 102));
    Normalise(s, 0.8f);
    return s;
}

// A stone creature falling apart: a long rumble with tumbling thuds.
Samples StoneDeath() {
    Samples s = Buffer(1.4f);
    Add(s, Hiss([](float t) { return 0.5f * Swell(t, 0.05f, 1.4f); }, 260, 0, 111));
    Rng rng("crumble");
    for (int i = 0; i < 18; ++i) {
        float at = rng.Range(0.0f, 1.2f);
        float pitch = rng.Range(60, 180);
        Voice thud = Tone(
            Wave::Sine, [=](float t) { return pitch - 80 * t; },
            [](float t) { return 0.5f * Pluck(t, 0.002f, 0.05f); });
        Render(s, thud, SamplesOf(at), SamplesOf(0.2f));
        Voice grit = Hiss([](float t) { return 0.25f * Pluck(t, 0.001f, 0.02f); }, 3500, 500, 112 + i);
        Render(s, grit, SamplesOf(at), SamplesOf(0.1f));
    }
    Normalise(s, 0.9f);
    return s;
}

}  // namespace

void MakeEffects(Output& out) {
    out.Wav("Sounds\\Units\\Hero\\shoot.wav", Shoot());
    out.Wav("Sounds\\Units\\Hero\\dodge.wav", Dodge());
    out.Wav("Sounds\\Units\\Hero\\heroDeath.wav", HeroDeath());
    out.Wav("Sounds\\Units\\Beast\\beastHurt.wav", Growl(0.4f, 120, 60, 121));
    out.Wav("Sounds\\Units\\Beast\\beastDeath.wav", Growl(1.2f, 150, 100, 122));
    out.Wav("Sounds\\Units\\Beast\\swipe.wav", Swipe());
    out.Wav("Sounds\\Units\\Beast\\spit.wav", Spit());
    out.Wav("Sounds\\Units\\Lizard\\lizardHurt.wav", LizardHurt());
    out.Wav("Sounds\\Units\\Lizard\\redLizardFire.wav", Fire());
    out.Wav("Sounds\\Units\\Stone\\rock.wav", Rock());
    out.Wav("Sounds\\Units\\Stone\\stomp.wav", Stomp());
    out.Wav("Sounds\\Units\\Stone\\stoneHurt.wav", StoneHurt());
    out.Wav("Sounds\\Units\\Stone\\stoneDeath.wav", StoneDeath());
}

}  // namespace assetgen
