/* A shared library with none of the entries the program looks for: it stands in for a library of
   the right name that is not the one the program needs. */
int kavo_empty_library_marker(void) {
    return 0;
}
