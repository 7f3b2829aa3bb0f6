/*
 * Holds one process-wide mark and feature name: not_available_yet sets both, unavailable_feature
 * reads them, and clear_unavailable_mark resets them.
 */
#include "data/pending.h"

#include <cstdio>
#include <string>

#include "data/services.h"

namespace {
bool marked = false;
std::string& feature_name() {  // made when first used: a start-up writes nothing here
    static std::string name;
    return name;
}
}  // namespace

int not_available_yet(const char* feature) {
    marked = true;
    feature_name() = feature ? feature : "";
    char text[160];
    std::snprintf(text, sizeof text, "%s is not available yet", feature_name().c_str());
    to_status_bar(0, text);
    return 0;
}

const char* unavailable_feature() {
    // The pointer leads into the shared string, so read it before the next mark or clear.
    return marked ? feature_name().c_str() : nullptr;
}

void clear_unavailable_mark() {
    marked = false;
    feature_name().clear();
}
