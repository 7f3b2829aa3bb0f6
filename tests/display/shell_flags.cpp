// The flags that the shell stands in for their owners (printing, modes of analysis and
// simulation): here the display tests set them through the view stand-ins' record.
#include "display/standins_views.h"
#include "display/view_hooks.h"

int is_printing() {
    return view_standins().printing;
}
int is_DR_active() {
    return view_standins().DR;
}
int is_QEL_active() {
    return view_standins().QEL;
}
int is_image_display() {
    return view_standins().image;
}
int is_RE_active() {
    return view_standins().RE;
}
int is_BU_active() {
    return view_standins().BU;
}
int is_FB_active() {
    return view_standins().FB;
}
int is_DP_active() {
    return view_standins().DP;
}
int get_LF_state() {
    return view_standins().LF_state;
}
int is_NS_active() {
    return view_standins().NS;
}
int get_PP_draw_flag() {
    return view_standins().PP_draw;
}
void set_PP_draw_flag(int flag) {
    view_standins().PP_draw = flag;
}
