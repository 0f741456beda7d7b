// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include <atomic>
#include <cstdint>
#include <vector>

namespace keldo {

// Polygon colours drawn by work that runs out of the sequence's order (on several threads):
// while a Recording is alive on a thread, NextPolygonColour() answers stand-ins there instead
// of drawing, and notes each in the recording's list. Once the work is done, Draw takes the
// real colours from the sequence for the lists in the order the work would have drawn them
// one after another, and Resolve turns each stand-in into its colour. Stand-ins are negative,
// so no real colour is ever taken for one.
class DeferredColours {
public:
    class Recording {
    public:
        Recording(DeferredColours& set, std::vector<uint32_t>& drawn);
        ~Recording();
        // Notes the stand-ins drawn from now on in another list.
        void Switch(std::vector<uint32_t>& drawn);
        Recording(const Recording&) = delete;
        Recording& operator=(const Recording&) = delete;

    private:
        DeferredColours* savedSet_;
        std::vector<uint32_t>* savedDrawn_;
    };

    // The colours of the stand-ins of drawn, in its order, from the sequence.
    void Draw(const std::vector<uint32_t>& drawn);
    // A stand-in's colour (drawn already); any other colour as it is.
    int Resolve(int colour) const {
        return colour < 0 ? real_[static_cast<size_t>(-(static_cast<int64_t>(colour) + 1))] : colour;
    }

    // The stand-in for this thread's next colour, when a recording is alive here.
    static bool RecordingHere();
    static int NextStandIn();

private:
    std::atomic<uint32_t> next_{0};
    std::vector<int> real_;
};

} // namespace keldo
