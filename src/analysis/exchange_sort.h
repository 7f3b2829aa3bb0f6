// Ordering the analysis lists in place: singly linked records whose contents move while each
// record keeps its place and its own next link, so pointers held into the list stay valid.
#pragma once

// Whenever `out_of_order(*a, *a->next)`, the two records exchange their contents and the walk
// restarts at the head; records in order keep it (stable), and an ordered list costs one walk.
// `scratch` is one record of room for the exchange.
template <class Record, class OutOfOrder>
void exchange_sort(Record* head, Record* scratch, OutOfOrder out_of_order) {
    for (Record* a = head; a && a->next;) {
        Record* b = a->next;
        if (out_of_order(*a, *b)) {
            Record* a_next = a->next;
            Record* b_next = b->next;
            *scratch = *a;
            *a = *b;
            *b = *scratch;
            a->next = a_next;
            b->next = b_next;
            a = head;
        } else {
            a = b;
        }
    }
}
