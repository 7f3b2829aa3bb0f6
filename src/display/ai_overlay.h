// The overlay of automatic integration: the segments its last run marked as signal, inverted
// from the top of the drawing to four lines above its foot.
#pragma once

class DC;

// Nothing when no run has made a segment table.
void draw_AI_segments(DC& dc);
