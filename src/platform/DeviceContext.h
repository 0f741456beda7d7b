// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include "platform/Colour.h"
#include "platform/Geometry2D.h"

#include <cstdint>
#include <string_view>

namespace keldo {

struct Pen {
    Colour colour = 0;
    int width = 1;
    bool dashed = false;
    bool operator==(const Pen&) const = default;
};

// The drawing target of a view: solid and dashed pens, lines, rectangles, small labels, the
// drag frame of the selection box, the viewport origin and the copy of an 8-bit image through
// its colour table.
class DeviceContext {
public:
    virtual ~DeviceContext() = default;

    // Selects a solid pen and answers the one it replaces, for RestorePen.
    virtual Pen SelectPen(const Pen& pen) = 0;
    void RestorePen(const Pen& previous) { SelectPen(previous); }
    virtual void MoveTo(int x, int y) = 0;
    // A line from the current position to (x, y) with the selected pen; (x, y) becomes current.
    virtual void LineTo(int x, int y) = 0;
    virtual void FillRect(const Rect& r, Colour colour) = 0;
    // A one-pixel frame along the inside of r.
    virtual void FrameRect(const Rect& r, Colour colour) = 0;
    // A one-line label in the small label font, its top-left pixel at (x, y) in logical
    // coordinates, and the size such a label takes.
    virtual void DrawLabel(int x, int y, std::string_view text, Colour colour) = 0;
    virtual Size LabelSize(std::string_view text) const = 0;
    // The selection box's frame, edge pixels thick: erases the frame of previous (when given)
    // and draws the frame of current.
    virtual void DrawDragRect(const Rect& current, const Rect* previous, int edge) = 0;
    // Moves the logical origin to the pixel origin; answers the previous origin.
    virtual Point SetViewportOrigin(const Point& origin) = 0;
    // Whether the logical point lies in the drawable area.
    virtual bool PtVisible(int x, int y) const = 0;
    virtual Size ClientSize() const = 0;
    // Copies width x height palette indices (rows top first, width bytes apart) 1:1 with the
    // top-left pixel at (x, y), through the 256-entry colour table.
    virtual void CopyIndexedImage(const uint8_t* pixels, int width, int height, const PaletteEntry* table,
                                  int x, int y) = 0;
};

} // namespace keldo
