// Drawing contexts over Qt images, for the Qt half of the platform (the window's backing image,
// clipboard copies, tests that look at pixels).
#pragma once

#include <QImage>
#include <functional>
#include <memory>

#include "platform/dc.h"

// A DC that draws on `image` (which must outlive it). 32-bit images are drawn on as they are;
// others are converted to RGB32 first. `changed`, when given, is called as the DC goes away if
// anything was drawn; `ready`, when given, before every drawing on or reading of the pixels, with
// the rows [top, bottom) the call may touch (the window's image fills those then). The resolution
// comes from the image's dots per metre (96 per inch unless set).
std::unique_ptr<DC> create_image_dc(QImage* image, std::function<void()> changed = {},
                                    std::function<void(int top, int bottom)> ready = {});

// The image a DC draws on, or null when the DC does not draw on an image.
const QImage* dc_image(const DC& dc);
