// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

// Test doubles of the platform layer: a DeviceContext that records what it was given,
// Prompts answered from a script, and an InputState whose keys and buttons a test sets.

#include "platform/DeviceContext.h"
#include "platform/InputState.h"
#include "platform/Prompts.h"

#include <deque>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace keldo::test {

// Replaces the screen, the dialogs and the input devices, so code written against the platform
// interfaces runs in a test without a window. The device context draws nothing: drawing calls
// append to lists, which the test reads afterwards. Prompts work the other way round, with answers
// queued by the test beforehand and taken one per question. The input state is a set of plain
// fields, and ScopedInput makes it the one the process uses.
class RecordingDeviceContext : public DeviceContext {
public:
    struct Line {
        Point from, to;
        Pen pen;
        Point origin; // viewport origin in force
    };
    // Serves filled rectangles and frames alike; the list an entry is in tells which it was.
    struct Fill {
        Rect rect;
        Colour colour;
    };
    // Holds its own copies of the pixels and the table, so the caller's buffers may go away after
    // the call.
    struct Image {
        std::vector<uint8_t> pixels;
        int width = 0, height = 0, x = 0, y = 0;
        std::vector<PaletteEntry> table;
    };
    struct Label {
        Point at; // logical position
        std::string text;
        Colour colour;
        Point origin;
    };
    struct DragFrame {
        Rect current;
        // Empty if the call passed a null pointer, that is, no earlier frame to erase.
        std::optional<Rect> previous;
        int edge;
    };

    // A test may change this; PtVisible and ClientSize follow it at once.
    Size client{400, 300};
    Pen pen;
    Point position;
    Point origin;
    std::vector<Line> lines;
    std::vector<Fill> fills;
    std::vector<Fill> frames;
    std::vector<Image> images;
    std::vector<Label> labels;
    std::vector<DragFrame> dragFrames;
    // In the order of the calls, with repeats, so a test can check the sequence and not just the
    // last pen.
    std::vector<Pen> pensSelected;

    Pen SelectPen(const Pen& p) override {
        Pen old = pen;
        pen = p;
        pensSelected.push_back(p);
        return old;
    }
    void MoveTo(int x, int y) override { position = {x, y}; }
    void LineTo(int x, int y) override {
        // Points stay logical, with the origin beside them: from (0, -15) with the origin (20, 15)
        // means the pixel (20, 0). The position then moves to the end, so that consecutive LineTo
        // calls join up.
        lines.push_back({position, {x, y}, pen, origin});
        position = {x, y};
    }
    void FillRect(const Rect& r, Colour c) override { fills.push_back({r, c}); }
    void FrameRect(const Rect& r, Colour c) override { frames.push_back({r, c}); }
    // Labels take 6 x 10 pixels a character.
    void DrawLabel(int x, int y, std::string_view text, Colour c) override {
        labels.push_back({{x, y}, std::string(text), c, origin});
    }
    // The text 88 measures 12 x 10.
    Size LabelSize(std::string_view text) const override { return {6 * static_cast<int>(text.size()), 10}; }
    void DrawDragRect(const Rect& current, const Rect* previous, int edge) override {
        // The rectangle is copied, since the pointer need not stay valid after the call.
        dragFrames.push_back({current, previous ? std::optional<Rect>(*previous) : std::nullopt, edge});
    }
    Point SetViewportOrigin(const Point& o) override {
        Point old = origin;
        origin = o;
        return old;
    }
    bool PtVisible(int x, int y) const override {
        // The origin is added first, then the limits are half-open: at a width of 400 and no
        // shift, x = 399 is visible and 400 is not.
        const int px = x + origin.x, py = y + origin.y;
        return px >= 0 && py >= 0 && px < client.width && py < client.height;
    }
    Size ClientSize() const override { return client; }
    void CopyIndexedImage(const uint8_t* pixels, int width, int height, const PaletteEntry* table, int x,
                          int y) override {
        Image img;
        // Widening both factors before the product keeps it from overflowing int.
        img.pixels.assign(pixels, pixels + static_cast<size_t>(width) * static_cast<size_t>(height));
        img.width = width;
        img.height = height;
        img.x = x;
        img.y = y;
        // The caller has to supply 256 entries, however few of them the pixels use.
        img.table.assign(table, table + 256);
        images.push_back(std::move(img));
    }
};

// Answers prompts from queues a test fills; records every message shown.
class ScriptedPrompts : public Prompts {
public:
    std::vector<std::string> messages;
    std::vector<std::string> details; // of each message that had some, in order
    // An entry without a value plays a dialog that was cancelled.
    std::deque<std::optional<std::string>> openFiles;
    std::deque<std::optional<std::string>> saveFiles;
    std::deque<std::optional<Colour>> colours;
    // Open and save dialogs share this list in the order of the calls.
    std::vector<FileDialogOptions> fileDialogs;

    void MessageBox(const std::string& text) override { messages.push_back(text); }
    void MessageWithDetails(const std::string& text, const std::string& more) override {
        messages.push_back(text);
        details.push_back(more);
    }
    std::optional<std::string> OpenFile(const FileDialogOptions& o) override {
        fileDialogs.push_back(o);
        return Pop(openFiles);
    }
    std::optional<std::string> SaveFile(const FileDialogOptions& o) override {
        fileDialogs.push_back(o);
        return Pop(saveFiles);
    }
    std::optional<Colour> ChooseColour(Colour) override { return Pop(colours); }

private:
    // An empty queue answers like a cancelled dialog, so a test needs to queue only the answers
    // that matter to it.
    template <class T> static std::optional<T> Pop(std::deque<std::optional<T>>& q) {
        if (q.empty())
            return std::nullopt;
        auto v = q.front();
        q.pop_front();
        return v;
    }
};

class FakeInputState : public InputState {
public:
    bool shift = false, left = false, right = false;
    bool captured = false;
    // Counted apart, so a test can check that each hiding was matched by a showing.
    int hideCount = 0, showCount = 0;
    Point cursor;
    std::vector<Point> cursorMoves;

    bool IsShiftDown() const override { return shift; }
    bool IsLeftButtonDown() const override { return left; }
    bool IsRightButtonDown() const override { return right; }
    void CaptureMouse() override { captured = true; }
    void ReleaseMouse() override { captured = false; }
    bool HasCapture() const override { return captured; }
    void HideCursor() override { ++hideCount; }
    void ShowCursor() override { ++showCount; }
    Point CursorPos() const override { return cursor; }
    void SetCursorPos(const Point& p) override {
        cursor = p;
        // Only moves made by the code under test come here; a test that sets cursor directly
        // leaves no entry.
        cursorMoves.push_back(p);
    }
};

// Installs an input state as the process-wide one for the scope of a test.
class ScopedInput {
public:
    // Passes on the address, so the input state has to outlive this object.
    explicit ScopedInput(InputState& input) { SetCurrentInput(&input); }
    // Clears the current input and does not bring back an earlier one, so these scopes are not for
    // nesting.
    ~ScopedInput() { SetCurrentInput(nullptr); }
    // A copy would clear the input a second time when it ends, perhaps while the other is still in
    // use.
    ScopedInput(const ScopedInput&) = delete;
    ScopedInput& operator=(const ScopedInput&) = delete;
};

} // namespace keldo::test
