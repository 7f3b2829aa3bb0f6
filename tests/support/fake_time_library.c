/* Stands in for the time-setting library: enter_NetTime reports the clock set (1). */
int enter_NetTime(void* window, void* instance) {
    (void)window;
    (void)instance;
    return 1;
}
