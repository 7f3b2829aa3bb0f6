// What an entry of a subsystem that is not built yet answers. Each such entry stands in its
// owner's one pending file (src/<owner>/pending.cpp, compiled into the owner's library) and calls
// not_available_yet: the status bar says "<feature> is not available yet" at once, the running
// command is marked so that the key road, a link or a macro reports "<word> is not available yet"
// and stops, and the entry returns failure. When the owner lands, it deletes its entries.
#pragma once

// Marks the running command as unavailable, shows "<feature> is not available yet" in the status
// bar and returns 0, the failure value callers test.
int not_available_yet(const char* feature);

// The feature named by the last not_available_yet since the mark was cleared, else null.
const char* unavailable_feature();
// The interpreter clears the mark before each command.
void clear_unavailable_mark();

// ---- Entries of the data model that other parts call before it builds them ---------------------------
// Each says "<feature> is not available yet" (not_available_yet) and fails. The module that builds
// an entry deletes it here.
