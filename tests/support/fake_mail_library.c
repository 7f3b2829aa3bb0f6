/* Stands in for the mail library: SendDoc records its arguments in the file named by
   KAVO_FAKE_MAIL_LOG (when set) and reports the document sent (0). */
#include <stdio.h>
#include <stdlib.h>

int SendDoc(void* window, const char* separator, const char* path, const char* name) {
    const char* log = getenv("KAVO_FAKE_MAIL_LOG");
    FILE* f = log ? fopen(log, "w") : NULL;
    (void)window;
    if (f) {
        fprintf(f, "%s|%s|%s", separator, path, name);
        fclose(f);
    }
    return 0;
}
