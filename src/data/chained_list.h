// Lists whose records are chained through their own `next` pointer (buffers, molecules, tables,
// fitted lines).
#pragma once

// Puts `record` at the end of the list that starts at `head` (null for an empty list).
template <typename T>
void append_to_list(T*& head, T* record) {
    T** end = &head;
    while (*end) end = &(*end)->next;
    *end = record;
}
