// Pictures of the Meta Objects: recording a view, taking the clipboard's picture, reading metafile
// files and playing them into the rectangle of an object. Only the Meta Objects use it.
#pragma once

#include <memory>
#include <string>

#include "display/meta_objects.h"
#include "platform/dc.h"
#include "platform/metafile.h"

// A standard picture: the drawing's area (width x height) laid onto `rect`, the picture's own
// window taking over where it sets one. dc is as before afterwards.
void play_standard_picture(DC& dc, metafile_picture& picture, int width, int height, const dc_rect& rect);

// The file a Meta Object names: "%KavoRoot%" at its start becomes the program folder; a name
// without a folder that is not found is looked for in File A's folder.
std::string Meta_file_path(const char* name);
// Whether the name begins with "%KavoRoot%" (any case).
bool names_program_folder(const char* name);
// Plays a metafile file: an enhanced one over `enhanced`, a standard or placeable one as a
// standard picture of the drawing's size over `standard`. False, with nothing drawn and nothing
// said, when the file cannot be read or is no sound metafile.
bool play_Meta_file(DC& dc, const char* name, int width, int height, const dc_rect& standard,
                    const dc_rect& enhanced);
// A standard (or placeable) metafile file as a picture in memory; null when the file is none.
std::shared_ptr<metafile_picture> read_standard_Meta_file(const char* name);
