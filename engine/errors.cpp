// Status texts and the error box. Every engine failure that the user must see goes
// through ReportError: it sets the status, shows one box and writes one log line.
#include <cstdio>

#include "engine/debuglog.h"
#include "engine/winDX.h"

namespace {

// Joins a status code to its box title and text; a null text means StatusText takes the text from
// SOUND_FAILURE_TEXTS.
struct StatusEntry {
    int code;
    const char* title;
    const char* text;
};

// TEXT_W is the shared advice for the window-stage failures in the table and TEXT_D for the
// display-stage ones.
constexpr const char* TEXT_W =
    "Are you using Windows 98/2000/NT? Zorva requires one of these. Still having trouble? Please report error "
    "and system configuration.";
constexpr const char* TEXT_D =
    "Are you using DirectX SDK 3.1 or 8.1? Zorva requires one of these. Still having trouble? Please report "
    "error and system configuration.";
// Several title lines lack their closing parenthesis; they are shown as they stand.
const StatusEntry STATUS_TABLE[] = {
    {NO_INIT, "Error: NO_INIT (User did not initialize Zorva)",
     "You must start Zorva by calling:\n  Zorva.Initialize (fullscreen, xres, yres)\n\nfrom the initialize() "
     "function. See documentation for starting Zorva."},
    {INITCLASS_FAILED, "Error: INITCLASS_FAILED (Cannot Initialize Window Class)", TEXT_W},
    {INITWINTEMP_FAILED, "Error: INITWINTEMP_FAILED (Cannot Initialize Temp Window)", TEXT_W},
    {INITWINREAL_FAILED, "Error: INITWINREAL_FAILED (Cannot Initialize Main Window)", TEXT_W},
    {SHOWWIN_FAILED, "Error: SHOWWIN_FAILED (Unable to show Main Window)", TEXT_W},
    {DDSTART_FAILED, "Error: DDSTART_FAILED (Unable to start DirectX)", TEXT_D},
    {DDSETLEVEL_FAILED, "Error: DDSETLEVEL_FAILED (Unable to set DirectX Cooperative Level)", TEXT_D},
    {SETMODE_FAILED, "Error: SETMODE_FAILED (Unable to set screen mode)", TEXT_D},
    {FRONTSURFACE_FAILED, "Error: FRONTSURFACE_FAILED (Unable to create primary surface)", TEXT_D},
    {BACKSURFACE_FAILED, "Error: BACKSURFACE_FAILED (Unable to create secondary surface)", TEXT_D},
    {REQSIZE_FAILED, "Error: REQSIZE_FAILED (Requested size too large)",
     "The requested game size must be smaller than the current screen settings. Reduce requested size to less "
     "than the screen size or use fullscreen mode.\n\nIf you are unsure of screen size initialize Zorva as "
     "follows:\n\nZorva.Initialize (false, 700, 500);"},
    {BPP_FAILED, "Error: BPP_FAILED (Screen depth not supported)",
     "Zorva supports 16-bit screen depths ONLY!\n\nPlease adjust your screen depth to 16-bit as follows:\n- Right "
     "click on desktop\n- Select Properties\n- Goto Settings Tab\n- Select High Color (16-bit)"},
    {SOUNDINIT_FAILED, "Error: SOUNDINIT_FAILED (Unable to initialize Direct Sound)",
     "Zorva unable to initialize sound. Is sound card installed and working?"},
    {SOUNDCOOP_FAILED, "Error: SOUNDCOOP_FAILED (Unable to set Direct Sound Cooperative Level",
     "Zorva unable to set Direct Sound cooperative level. Is sound card installed and working?"},
    {SOUNDCREATE_FAILED, "Error: SOUNDCREATE_FAILED (Unable to create Direct Sound buffer.",
     "Zorva unable to create a sound buffer for your sound. Try shortening the sound file (total length), "
     "reducing the sound resolution (bits per sample), reducing the sound quality (samples per second), or "
     "eliminating a channel (mono vs. stereo)."},
    {SOUNDMATCH_FAILED, "Error: SOUNDMATCH_FAILED (Loaded sounds do not match.",
     "You are attempting to load several sounds with different quality, resolution, and channel info. All "
     "sounds to be played simultaneously must have the same resolution (bits per sample), same quality "
     "(samples per second), and same number of channels (mono vs. stereo). Edit WAV files accordinging."},
    {SOUNDCAPS_FAILED, "Error: SOUNDCAPS_FAILED (Unable to get Sound Buffer Capabilities.",
     "Zorva was unable to retrieve sound buffer capabilities. You may be running out of memory. Close any open "
     "applications. Make sure you have DirectX 3.1, 7 or 8.1."},
    {SOUNDBUFLEN_FAILED, "Error: SOUNDBUFLEN_FAILED (Direct Sound buffer and SoundX buffers do not match.",
     "Direct Sound and SoundX buffer lengths do not match. Internal error. Please report this problem and the "
     "code that generated it."},
    {SOUNDLOST_FAIL, "Error: SOUNDLOST_FAIL (Direct Sound buffer was lost.", nullptr},
    {SOUNDINVALID_FAIL, "Error: SOUNDINVALID_FAIL (Direct Sound Invalid Call.", nullptr},
    {SOUNDPARAM_FAIL, "Error: SOUNDPARAM_FAIL (Direct Sound Invalid Parameter.", nullptr},
    {SOUNDPRIORITY_FAIL, "Error: SOUNDPARAM_FAIL (Direct Sound needs Priority Level", nullptr},
    {IMAGEUSE_FAILED, "Error: IMAGEUSE_FAILED (Image used incorrectly)",
     "Purpose of image on load does not match its use. Images loaded with DRAW_ALPHA must be drawn with "
     "DrawAlpha. Images loaded with DRAW_MASKED must be drawn with DrawMasked. Etc."},
};

// Kept in the order of the four null-text entries in STATUS_TABLE: buffer lost, invalid call,
// invalid parameter, priority level.
const char* const SOUND_FAILURE_TEXTS[] = {
    // 29 .. 32: a first sentence of their own, then the shared advice.
    "Direct Sound buffer was lost. Make sure you are using DirectX 3.1, 7 or 8.1. Close any open applications. "
    "Try restarting system. If you are using a large or high quality sound file, try reducing it.",
    "DirectX, via Zorva, made an invalid sound call. Make sure you are using DirectX 3.1, 7 or 8.1. Close any "
    "open applications. Try restarting system. If you are using a large or high quality sound file, try "
    "reducing it.",
    "DirectX, via Zorva, used an invalid parameter. Make sure you are using DirectX 3.1, 7 or 8.1. Close any "
    "open applications. Try restarting system. If you are using a large or high quality sound file, try "
    "reducing it.",
    "DirectX, via Zorva, is using an invalid priority level. Make sure you are using DirectX 3.1, 7 or 8.1. "
    "Close any open applications. Try restarting system. If you are using a large or high quality sound file, "
    "try reducing it.",
};

// The fallback for any code missing from STATUS_TABLE. For example, ReportError(LOCK_FAILED) shows
// "Error: UNREGISTERED", because LOCK_FAILED has no entry. Its -1 is never searched for, since
// Lookup scans only STATUS_TABLE.
const StatusEntry UNREGISTERED = {-1, "Error: UNREGISTERED", "Unregistered error with Zorva. Please report."};

// A linear scan that returns the first entry with a matching code.
const StatusEntry& Lookup(int code) {
    for (const StatusEntry& entry : STATUS_TABLE)
        if (entry.code == code) return entry;
    return UNREGISTERED;
}

}  // namespace

const char* StatusTitle(int code) { return Lookup(code).title; }

// UNREGISTERED and every entry with a text return here, so only the four null-text sound codes
// reach the array below.
const char* StatusText(int code) {
    const StatusEntry& entry = Lookup(code);
    if (entry.text != nullptr) return entry.text;
    // The index is the code's offset from SOUNDLOST_FAIL, which holds only while the four sound
    // codes follow SOUNDLOST_FAIL one apart and in the array's order, giving indexes 0 to 3.
    return SOUND_FAILURE_TEXTS[code - SOUNDLOST_FAIL];
}

namespace {

// The box's first line says what happens next: the game cannot start, or it goes on without
// the sound device, which it could not open or set up.
const char* Heading(int code) {
    // Only the two sound start-up codes say the game goes on without sound; every other code,
    // including the later sound-buffer failures, gets the "Unable to start" heading.
    switch (code) {
        case SOUNDINIT_FAILED:
            return "Zorva will run without sound: the sound device could not be opened.";
        case SOUNDCOOP_FAILED:
            return "Zorva will run without sound: the sound device could not be set up.";
        default:
            return "Unable to start Zorva.";
    }
}

}  // namespace

// Builds the box from the current status as heading, title and text separated by blank lines, so
// status must be set before the call. snprintf cuts a longer message to fit the buffer rather than
// overrunning it. The log line repeats only the title.
void WinDX::ShowError() {
    char message[2048];
    std::snprintf(message, sizeof message, "%s\n\n%s\n\n%s", Heading(status), StatusTitle(status),
                  StatusText(status));
    platform::Current().ShowMessageBox(message, "Zorva");
    char line[256];
    std::snprintf(line, sizeof line, "Zorva %s\n", StatusTitle(status));
    debugLog.Write(line, "");
}

// Setting status first is what makes ShowError describe this code rather than the previous one.
void WinDX::ReportError(int code) {
    status = code;
    ShowError();
}
