// The two music tracks, composed here as note lists and rendered as seamless loops:
// music0 for the menu (D minor, 100 beats a minute, 16 bars, about 38 s) and music1 for the
// levels (E minor, 132 beats a minute, 24 bars, about 44 s). Each has a square-wave lead
// melody, a bass line, a soft arpeggio of the chords and drums (kick, snare, hi-hat).
#include <cmath>
#include <sstream>
#include <string>
#include <vector>

#include "tools/assetgen/synth.h"
#include "tools/assetgen/units.h"

namespace assetgen {

namespace {

// All note positions and lengths are counted in these steps, so one bar is 16 and a bass eighth is
// 2.
constexpr int STEPS_PER_BAR = 16;  // sixteenth notes

struct Note {
    int midi;
    int start;   // in sixteenths from the start of the song
    int length;  // in sixteenths
};

// "C#5" → 73; "-" (a rest) → -1.
int ParsePitch(const std::string& name) {
    if (name == "-") return -1;
    // The table is indexed by letter − 'A', which is why A and B come first.
    static const int OFFSETS[7] = {9, 11, 0, 2, 4, 5, 7};  // A B C D E F G
    int pitch = OFFSETS[name[0] - 'A'];
    size_t i = 1;
    if (i < name.size() && name[i] == '#')
        pitch += 1, ++i;
    else if (i < name.size() && name[i] == 'b')
        pitch -= 1, ++i;
    // Everything after the letter and any accidental is read as the octave number.
    int octave = std::stoi(name.substr(i));
    return 12 * (octave + 1) + pitch;
}

// Tokens "NOTE.length" (length in sixteenths), bars one after another.
std::vector<Note> ParseMelody(const std::vector<const char*>& bars) {
    std::vector<Note> notes;
    // step is never reset at a bar line. The next bar starts where this one's lengths end, so bars
    // stay aligned only while each bar's tokens total 16. For example, "D5.4 F5.2 …" puts D5 at
    // step 0 and F5 at step 4.
    int step = 0;
    for (const char* bar : bars) {
        std::istringstream in(bar);
        std::string token;
        while (in >> token) {
            size_t dot = token.find('.');
            int length = std::stoi(token.substr(dot + 1));
            int midi = ParsePitch(token.substr(0, dot));
            // A rest adds no note but still advances step.
            if (midi >= 0) notes.push_back({midi, step, length});
            step += length;
        }
    }
    return notes;
}

struct Chord {
    int root;  // midi note in the second octave
    bool minor;
};

Chord ParseChord(const std::string& name) {
    // A trailing 'm' marks minor only when something comes before it. "Dm" becomes root D2 = 38,
    // minor; "Bb" becomes Bb2, major.
    bool minor = name.size() > 1 && name.back() == 'm';
    std::string root = minor ? name.substr(0, name.size() - 1) : name;
    return {ParsePitch(root + "2"), minor};
}

struct Song {
    float bpm;
    std::vector<const char*> chords;  // one per bar
    std::vector<const char*> melody;  // one string per bar
    const char* bassPattern;          // per bar, eighths: R root, 5 fifth, 8 octave, - rest
    const char* kick;                 // per bar, sixteenths: x hit
    const char* snare;
    const char* hat;  // x hit, o open (longer)
    float leadLevel, bassLevel, arpLevel, drumLevel;
};

class Renderer {
public:
    Renderer(const Song& song) : song(song) {
        // These are samples per sixteenth. At 100 beats a minute a sixteenth lasts 60/100/4 = 0.15
        // s.
        stepSamples = 60.0f / song.bpm / 4 * SAMPLE_RATE;
        // The length is exactly the bars times 16 sixteenths, with no tail. The menu song is
        // 16·16·0.15 = 38.4 s; the level song is 24·16·60/132/4 ≈ 43.6 s.
        total = static_cast<int>(std::lround(stepSamples * STEPS_PER_BAR * song.chords.size()));
        // The buffer starts silent, and every voice below is rendered into it.
        out.assign(static_cast<size_t>(total), 0.0f);
    }

    Samples Run() {
        // The lead comes from the whole melody at once. Bass, arpeggio and drums are built bar by
        // bar from each bar's chord.
        for (const Note& n : ParseMelody(song.melody)) Lead(n);
        for (size_t bar = 0; bar < song.chords.size(); ++bar) {
            Chord chord = ParseChord(song.chords[bar]);
            Bass(static_cast<int>(bar), chord);
            Arpeggio(static_cast<int>(bar), chord);
            Drums(static_cast<int>(bar));
        }
        // Normalising runs once, after all parts are in, so the mixed peak is scaled to 0.92.
        Normalise(out, 0.92f);
        return out;
    }

private:
    // Each step's sample position is rounded from the step count rather than added up, so rounding
    // never drifts over the song.
    int At(int step) const { return static_cast<int>(std::lround(step * stepSamples)); }
    float Seconds(int steps) const { return steps * stepSamples / SAMPLE_RATE; }

    void Lead(const Note& n) {
        // The note sounds for 92% of its written length and then fades over 0.06 s. The render
        // length adds that fade so it is not cut short.
        float held = Seconds(n.length) * 0.92f;
        float f = NoteFrequency(n.midi), level = song.leadLevel;
        Voice v;
        v.wave = Wave::Square;
        v.duty = 0.25f;
        v.lowPass = 3200;
        // After 0.12 s a 0.6% vibrato starts; 33 radians a second is about 5.3 Hz.
        v.frequency = [=](float t) { return f * (1 + (t > 0.12f ? 0.006f * std::sin(t * 33) : 0)); };
        v.amplitude = [=](float t) {
            // A 10 ms rise is followed by a decay from full level toward 0.55, halving the
            // remaining excess every 0.12 s.
            float body = t < 0.01f ? t / 0.01f : 0.55f + 0.45f * std::pow(0.5f, (t - 0.01f) / 0.12f);
            return level * (t < held ? body : body * std::max(0.0f, 1 - (t - held) / 0.06f));
        };
        Render(out, v, At(n.start), SamplesOf(held + 0.06f), true);
        // a quiet echo an eighth later gives the lead some room
        Voice echo = v;
        echo.amplitude = [=](float t) { return 0.3f * level * Pluck(t, 0.01f, 0.1f); };
        // The echo starts three sixteenths after the note (0.45 s at 100 beats a minute), at 30%
        // level with a short pluck.
        Render(out, echo, At(n.start + 3), SamplesOf(held), true);
    }

    void Bass(int bar, const Chord& chord) {
        const std::string pattern = song.bassPattern;
        for (size_t i = 0; i < pattern.size(); ++i) {
            char c = pattern[i];
            if (c == '-') continue;
            int midi = chord.root + (c == '5' ? 7 : c == '8' ? 12 : 0);
            // Each character is an eighth, and each following '_' adds one more. In "R__R5_8_" the
            // first R lasts six sixteenths.
            int length = 2;
            while (i + length / 2 < pattern.size() && pattern[i + length / 2] == '_') length += 2;
            float f = NoteFrequency(midi), level = song.bassLevel, held = Seconds(length) * 0.9f;
            Voice v;
            v.wave = Wave::Saw;
            v.lowPass = 700;
            v.frequency = [=](float) { return f; };
            v.amplitude = [=](float t) {
                return level * Pluck(t, 0.005f, 0.25f) *
                       (t < held ? 1 : std::max(0.0f, 1 - (t - held) / 0.03f));
            };
            // A bass note starts at bar·16 + 2·i, its character's eighth within the bar.
            Render(out, v, At(bar * STEPS_PER_BAR + static_cast<int>(i) * 2), SamplesOf(held + 0.03f), true);
        }
    }

    void Arpeggio(int bar, const Chord& chord) {
        const int tones[4] = {0, chord.minor ? 3 : 4, 7, 12};
        // Eight eighth-note tones per bar cycle through the four chord tones twice.
        for (int step = 0; step < STEPS_PER_BAR; step += 2) {
            int midi = chord.root + 24 + tones[(step / 2) % 4];
            float f = NoteFrequency(midi), level = song.arpLevel;
            Voice v;
            v.wave = Wave::Triangle;
            v.frequency = [=](float) { return f; };
            v.amplitude = [=](float t) { return level * Pluck(t, 0.004f, 0.09f); };
            // Each tone rings for one and a half eighths, so it overlaps the next.
            Render(out, v, At(bar * STEPS_PER_BAR + step), SamplesOf(Seconds(2) * 1.5f), true);
        }
    }

    void Drums(int bar) {
        float level = song.drumLevel;
        for (int step = 0; step < STEPS_PER_BAR; ++step) {
            int at = At(bar * STEPS_PER_BAR + step);
            // Every step of the song gets its own seed, so noise hits differ from each other yet
            // repeat on every run. The hat adds 1000 to stay apart from the snare.
            uint64_t seed = static_cast<uint64_t>(bar * 16 + step + 1);
            if (song.kick[step] == 'x') {
                Voice k;
                // The kick sweeps down from 138 Hz toward 48 Hz within a few tens of milliseconds.
                k.frequency = [](float t) { return 48 + 90 * std::exp(-t * 30); };
                k.amplitude = [=](float t) { return 1.1f * level * Pluck(t, 0.002f, 0.07f); };
                Render(out, k, at, SamplesOf(0.3f), true);
            }
            if (song.snare[step] == 'x') {
                Voice n;
                n.wave = Wave::Noise;
                n.lowPass = 6000;
                n.highPass = 700;
                n.seed = seed;
                n.amplitude = [=](float t) { return 0.7f * level * Pluck(t, 0.001f, 0.05f); };
                Render(out, n, at, SamplesOf(0.25f), true);
                Voice body;
                body.frequency = [](float t) { return 190 - 60 * t; };
                body.amplitude = [=](float t) { return 0.4f * level * Pluck(t, 0.001f, 0.03f); };
                Render(out, body, at, SamplesOf(0.12f), true);
            }
            if (song.hat[step] == 'x' || song.hat[step] == 'o') {
                // An open hat ('o') decays four times more slowly than a closed one, and the
                // render length is six decay times either way.
                float decay = song.hat[step] == 'o' ? 0.06f : 0.015f;
                Voice h;
                h.wave = Wave::Noise;
                h.highPass = 6000;
                h.seed = seed + 1000;
                h.amplitude = [=](float t) { return 0.35f * level * Pluck(t, 0.0005f, decay); };
                Render(out, h, at, SamplesOf(decay * 6), true);
            }
        }
        // Bars 0, 4, 8 and so on start a phrase.
        if (bar % 4 == 0) {  // a cymbal swell marks each phrase
            Voice crash;
            crash.wave = Wave::Noise;
            crash.highPass = 4000;
            crash.seed = static_cast<uint64_t>(5000 + bar);
            crash.amplitude = [=](float t) { return 0.25f * level * Pluck(t, 0.002f, 0.35f); };
            Render(out, crash, At(bar * STEPS_PER_BAR), SamplesOf(1.5f), true);
        }
    }

    // A reference, so the Song must outlive the Renderer. Both songs are namespace constants.
    const Song& song;
    float stepSamples;
    int total;
    Samples out;
};

// The drum strings are indexed by step 0–15 and the bass pattern by eighth, so they hold 16 and 8
// characters.
const Song MENU_SONG = {
    100,
    {"Dm", "Bb", "F", "C", "Dm", "Bb", "C", "A", "Dm", "Bb", "F", "C", "Gm", "Bb", "A", "A"},
    {"D5.4 F5.2 A5.4 G5.2 F5.2 E5.2", "D5.6 C5.2 Bb4.4 -.4", "A4.4 C5.2 F5.4 E5.2 F5.2 G5.2", "E5.8 -.4 C5.4",
     "D5.4 F5.2 A5.4 Bb5.2 A5.2 G5.2", "F5.6 D5.2 Bb4.4 D5.4", "E5.4 G5.2 C6.4 Bb5.2 A5.2 G5.2", "A5.12 -.4",
     "A5.4 F5.2 D5.4 F5.2 A5.2 D6.2", "D6.6 C6.2 Bb5.4 F5.4", "A5.4 G5.2 F5.4 G5.2 A5.2 C6.2",
     "G5.8 E5.4 C5.4", "Bb4.4 D5.2 G5.4 F5.2 G5.2 Bb5.2", "A5.6 G5.2 F5.4 D5.4",
     "E5.4 A4.2 C#5.4 E5.2 G5.2 F5.2", "E5.8 C#5.4 A4.4"},
    "R__R5_8_",
    "x-------x-x-----",
    "----x-------x---",
    "x-x-x-x-x-x-x-xo",
    0.30f,
    0.42f,
    0.10f,
    0.55f,
};

const Song LEVEL_SONG = {
    132,
    {"Em", "Em", "C", "D", "Em", "Em", "C", "B", "Am", "C", "Em", "B",
     "Em", "Em", "C", "D", "Em", "G",  "D", "B", "C",  "D", "Em", "Em"},
    {"E5.3 E5.3 G5.2 B5.4 A5.2 G5.2",
     "F#5.3 E5.3 D5.2 E5.8",
     "G5.3 G5.3 A5.2 C6.4 B5.2 A5.2",
     "B5.3 A5.3 F#5.2 D5.8",
     "E5.3 E5.3 G5.2 B5.4 A5.2 G5.2",
     "F#5.3 E5.3 D5.2 B4.8",
     "C5.2 E5.2 G5.2 C6.2 B5.2 G5.2 E5.2 G5.2",
     "F#5.4 D#5.4 B4.8",
     "A5.6 G5.2 E5.4 C5.4",
     "D5.2 E5.2 G5.4 E5.4 D5.4",
     "E5.6 G5.2 B5.4 E6.4",
     "D#6.8 B5.4 F#5.4",
     "E6.3 D6.3 B5.2 G5.4 A5.2 B5.2",
     "F#5.3 E5.3 D5.2 E5.8",
     "G5.3 G5.3 A5.2 C6.4 B5.2 A5.2",
     "B5.3 A5.3 F#5.2 D5.8",
     "-.4 B4.2 E5.2 G5.4 E5.4",
     "D5.4 B4.4 G5.4 B5.4",
     "A5.3 F#5.3 D5.2 A5.4 F#5.4",
     "D#5.4 F#5.4 B5.8",
     "C6.4 B5.2 A5.2 G5.4 E5.4",
     "F#5.4 A5.4 D6.4 C6.2 A5.2",
     "B5.12 G5.4",
     "E5.8 -.8"},
    "RRR8RR5R",
    "x-----x-x--x----",
    "----x-------x--x",
    "xxxoxxxoxxxoxxxo",
    0.30f,
    0.40f,
    0.08f,
    0.6f,
};

}  // namespace

void MakeMusic(Output& out) {
    out.Wav("Sounds\\Background\\music0.wav", Renderer(MENU_SONG).Run());
    out.Wav("Sounds\\Background\\music1.wav", Renderer(LEVEL_SONG).Run());
}

}  // namespace assetgen
