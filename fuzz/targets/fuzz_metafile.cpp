// Standard, placeable and enhanced metafiles: decoded, then played onto a recording DC, and onto
// one that answers as a page (where dense lines are drawn as pixels).
#include "platform/dc_recording.h"
#include "platform/metafile.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    metafile_picture picture;
    if (!decode_metafile(data, size, &picture)) return 0;
    recording_dc dc;
    play_metafile(picture, dc, dc_rect{0, 0, 640, 480});
    recording_dc page(device_caps{DT_RASPRINTER, 640, 480, 27, 20, 600, 600, 24});
    play_metafile(picture, page, dc_rect{0, 0, 640, 480});
    return 0;
}
