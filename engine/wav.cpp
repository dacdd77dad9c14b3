// The WAV loader: the fixed RIFF/WAVE/"fmt " header, then a scan in 4-byte steps for the
// "data" and "fact" chunks. Every read is checked against the size of the file measured
// before the first one, so no header field can make the reader leave the file or size an
// allocation beyond the bytes present.
#include "engine/wav.h"

#include <cstdio>
#include <cstring>
#include <memory>
#include <new>
#include <string>

#include "engine/debuglog.h"
#include "engine/ending.h"
#include "engine/file.h"
#include "engine/platform/platform.h"
#include "engine/winDX.h"

namespace {

constexpr char BOX_TITLE[] = "Zorva Error";
// The boxes name the file between their first words and their advice.
constexpr char NOT_FOUND_TEXT[] = ".WAV File Not Found: ";
constexpr char NOT_FOUND_ADVICE[] =
    "\n\nMake sure paths and names of WAV files are correct. If you started the game outside of Visual C++, "
    "make sure the executable is in the correct location to find sounds.";
constexpr char INVALID_TEXT[] = ".WAV Format Invalid: ";
constexpr char INVALID_ADVICE[] =
    "\n\nInvalid WAV Format. Not all types of WAV files are supported. Try saving your WAV file with a "
    "different program, or with 'extra wav information' turned off.";

constexpr uint16_t FORMAT_PCM = 1;
constexpr uint32_t FMT_FIELD_BYTES = 16;  // tag, channels, rate, byte rate, block align, bits

// Reads little-endian fields through a File, never past the end it measured at the start.
class WavReader {
public:
    explicit WavReader(File& source) : file(source) {
        file.Seek(-1);
        long measured = file.Size();
        size = measured > 0 ? static_cast<uint64_t>(measured) : 0;
    }

    uint64_t Offset() const { return position; }
    uint64_t Remaining() const { return position < size ? size - position : 0; }

    // A block of `count` bytes; false (nothing consumed) when the file holds fewer.
    bool Bytes(void* target, uint64_t count) {
        if (count > Remaining()) return false;
        if (count > 0 && file.Read(static_cast<int>(count), target) != FILE_OK) {
            position = size;  // the stream failed under us: treat it as ended
            return false;
        }
        position += count;
        return true;
    }

    // Two or four raw bytes through the little-endian converters.
    bool Word(uint16_t* value) {
        uint16_t raw = 0;
        if (!Bytes(&raw, 2)) return false;
        *value = order.ReadU16(raw);
        return true;
    }

    bool Long(uint32_t* value) {
        uint32_t raw = 0;
        if (!Bytes(&raw, 4)) return false;
        *value = order.ReadU32(raw);
        return true;
    }

    // Reads four bytes and compares them with tag; a short file never matches.
    bool Expect(const char* tag) {
        char id[4];
        return Bytes(id, 4) && std::memcmp(id, tag, 4) == 0;
    }

    // Moves on by count bytes; beyond the end simply leaves nothing to read.
    void Skip(uint64_t count) {
        position += count;  // at most 2^32 on top of a file size: no overflow in 64 bits
        if (position <= size) file.Seek(static_cast<long>(position));
    }

private:
    File& file;
    ByteOrder order;  // least significant byte first
    uint64_t size = 0;
    uint64_t position = 0;
};

WavResult Refuse(WavResult result, WavProblem* problem, const char* what, uint64_t offset) {
    if (problem != nullptr) *problem = WavProblem{what, static_cast<int64_t>(offset)};
    return result;
}

void LogProblem(const char* path, const WavProblem& problem) {
    std::string line = std::string("SoundX::Load: ") + path + ": " + problem.what + " at byte " +
                       std::to_string(problem.offset) + "\n";
    debugLog.Write(line.c_str(), "");
}

// The error box naming the file, whatever the name's length.
void ShowNaming(const char* words, const char* path, const char* advice) {
    const std::string text = std::string(words) + path + advice;
    platform::Current().ShowMessageBox(text.c_str(), BOX_TITLE);
}

}  // namespace

SoundX::~SoundX() {
    if (bufferIndex >= 0) Zorva.ForgetSound(this);
    delete[] data;
}

WavResult SoundX::Decode(File& file, WavProblem* problem) {
    WavReader in(file);
    const char* const truncated = "the file ends inside the header";
    uint32_t riffSize = 0, fmtSize = 0;
    if (!in.Expect("RIFF")) return Refuse(WAV_INVALID, problem, "no \"RIFF\" at the start", 0);
    if (!in.Long(&riffSize)) return Refuse(WAV_INVALID, problem, truncated, in.Offset());
    if (!in.Expect("WAVE")) return Refuse(WAV_INVALID, problem, "no \"WAVE\" after the RIFF size", 8);
    if (!in.Expect("fmt ")) return Refuse(WAV_INVALID, problem, "no \"fmt \" chunk after \"WAVE\"", 12);
    if (!in.Long(&fmtSize)) return Refuse(WAV_INVALID, problem, truncated, in.Offset());

    uint16_t tag = 0, fileChannels = 0, blockAlign = 0, bits = 0;
    uint32_t rate = 0, byteRate = 0;
    if (!in.Word(&tag)) return Refuse(WAV_INVALID, problem, truncated, in.Offset());
    if (tag != FORMAT_PCM) return Refuse(WAV_NOT_PCM, problem, "not PCM", 20);
    if (!in.Word(&fileChannels) || !in.Long(&rate) || !in.Long(&byteRate) || !in.Word(&blockAlign) ||
        !in.Word(&bits))
        return Refuse(WAV_INVALID, problem, truncated, in.Offset());
    // The frame size divides the data size; the block alignment and byte rate are ignored.
    const uint32_t frameBytes = static_cast<uint32_t>(fileChannels) * (bits / 8u);
    if (frameBytes == 0)
        return Refuse(WAV_INVALID, problem, "frames of 0 bytes (no channels, or fewer than 8 bits)", 22);
    if (bits > 16) return Refuse(WAV_UNSUPPORTED, problem, "more than 16 bits per sample", 34);
    if (fmtSize > FMT_FIELD_BYTES) in.Skip(fmtSize - FMT_FIELD_BYTES);

    // Chunk scan. Other chunks are not skipped by their size: the scan moves on 4 bytes at
    // a time, so only identifiers on that grid are seen. A later "data" replaces an earlier.
    std::unique_ptr<uint8_t[]> samples;
    uint32_t kept = 0;
    while (in.Remaining() >= 4) {
        char id[4];
        if (!in.Bytes(id, 4)) break;
        if (std::memcmp(id, "data", 4) == 0) {
            uint32_t declared = 0;
            if (!in.Long(&declared)) break;
            samples.reset();
            kept = 0;
            // Only the bytes present are kept: a size beyond the end is not believed.
            const uint64_t present = declared < in.Remaining() ? declared : in.Remaining();
            if (present > WAV_MAX_DATA_BYTES)
                return Refuse(WAV_UNSUPPORTED, problem, "more sample data than a sound may hold",
                              in.Offset());
            if (present == 0) continue;
            samples.reset(new (std::nothrow) uint8_t[present]);
            if (samples == nullptr)
                return Refuse(WAV_UNSUPPORTED, problem, "no memory for the sample data", in.Offset());
            if (!in.Bytes(samples.get(), present)) {
                samples.reset();  // a failing stream: keep nothing of this chunk
                break;
            }
            kept = static_cast<uint32_t>(present);
        } else if (std::memcmp(id, "fact", 4) == 0) {
            uint32_t factSize = 0, sampleCount = 0;
            if (!in.Long(&factSize) || !in.Long(&sampleCount)) break;
        }
    }

    delete[] data;
    data = samples.release();
    dataBytes = static_cast<int32_t>(kept);
    frames = static_cast<int32_t>(kept / frameBytes);
    channels = fileChannels;
    bitsPerSample = bits;
    samplesPerSecond = static_cast<int32_t>(rate);
    // A rate of 0 (or one beyond the signed range) has no duration rather than a division by 0.
    seconds = samplesPerSecond > 0 ? static_cast<float>(frames) / static_cast<float>(samplesPerSecond) : 0.0f;
    dirty = true;
    return WAV_LOADED;
}

// The game's music lives in Sounds/Background/ (either separator); every other sound is an
// effect. The player sets the two volumes apart.
bool IsMusicFile(const std::string& path) {
    std::string normal = path;
    for (char& c : normal)
        if (c == '\\') c = '/';
    const std::string folder = "Sounds/Background/";
    const size_t at = normal.find(folder);
    return at != std::string::npos && (at == 0 || normal[at - 1] == '/');
}

bool SoundX::Load(File& file) {
    WavProblem problem;
    WavResult result = Decode(file, &problem);
    const std::string path = file.Name();
    file.Close();
    switch (result) {
        case WAV_LOADED:
            music = IsMusicFile(path);
            return true;
        case WAV_NOT_PCM:
            return false;  // refused quietly: the game simply has no such sound
        case WAV_UNSUPPORTED:
            LogProblem(path.c_str(), problem);
            return false;
        case WAV_INVALID:
            break;
    }
    LogProblem(path.c_str(), problem);
    ShowNaming(INVALID_TEXT, path.c_str(), INVALID_ADVICE);
    EndProgram(-1);
}

bool SoundX::Load(const char* path) {
    File file;
    if (file.Open(path, FILE_READ | FILE_RANDOM) == FILE_NOTFOUND) {
        // File::Open has logged its own line.
        ShowNaming(NOT_FOUND_TEXT, path != nullptr ? path : "", NOT_FOUND_ADVICE);
        EndProgram(-1);
    }
    return Load(file);
}
