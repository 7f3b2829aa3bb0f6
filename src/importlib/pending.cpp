// See pending.h and library_detect.h.
#include "importlib/pending.h"

#include <cstdio>

#include "data/pending.h"
#include "import/import_formats.h"
#include "importlib/library_detect.h"

namespace {

int not_available(detect_context& context, const char* feature) {
    if (context.message)
        std::snprintf(context.message, IMPORT_MESSAGE_SIZE, "%s is not available yet in the import library.",
                      feature);
    return not_available_yet(feature);
}

}  // namespace

// The path and name stages recognise nothing yet: the content stage says so.
int library_detect_by_path(detect_context&) {
    return 1;
}

int library_detect_by_names(detect_context&) {
    return 1;
}

int library_detect_by_content(detect_context& context) {
    return not_available(context, "Format detection");
}

int library_native_copy(detect_context& context, std::FILE*, char*, bool) {
    return not_available(context, "Conversion of native files");
}
