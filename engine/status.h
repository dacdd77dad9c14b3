// Status codes of the engine object: start-up stages passed, start-up failures and
// errors during play. errors.cpp holds the texts the error box shows for each.
#pragma once

enum StatusCode : int {
    NO_INIT = 0,
    INITCLASS_FAILED = 1,
    INITCLASS_DONE = 2,
    INITWINTEMP_FAILED = 3,
    INITWINTEMP_DONE = 4,
    INITWINREAL_FAILED = 5,
    INITWINREAL_DONE = 6,
    SHOWWIN_FAILED = 7,
    SHOWWIN_DONE = 8,
    DDSTART_FAILED = 9,
    DDSTART_DONE = 10,
    DDSETLEVEL_FAILED = 11,
    DDSETLEVEL_DONE = 12,
    SETMODE_FAILED = 13,
    SETMODE_DONE = 14,
    FRONTSURFACE_FAILED = 15,
    FRONTSURFACE_DONE = 16,
    BACKSURFACE_FAILED = 17,
    BACKSURFACE_DONE = 18,
    INIT_DONE = 19,
    LOCK_FAILED = 20,
    REQSIZE_FAILED = 21,
    BPP_FAILED = 22,
    SOUNDINIT_FAILED = 23,
    SOUNDCOOP_FAILED = 24,
    SOUNDCREATE_FAILED = 25,
    SOUNDMATCH_FAILED = 26,
    SOUNDCAPS_FAILED = 27,
    SOUNDBUFLEN_FAILED = 28,
    SOUNDLOST_FAIL = 29,
    SOUNDINVALID_FAIL = 30,
    SOUNDPARAM_FAIL = 31,
    SOUNDPRIORITY_FAIL = 32,  // shown to the user as SOUNDPARAM_FAIL, like 31
    IMAGEUSE_FAILED = 33,
};

// The box text for a status: title line and explanation.
const char* StatusTitle(int code);
const char* StatusText(int code);
