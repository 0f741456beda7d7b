// SPDX-License-Identifier: GPL-2.0-or-later
#include "geometry/DeferredColours.h"

#include "geometry/PolygonColour.h"

namespace keldo {

namespace {
thread_local DeferredColours* recordingSet = nullptr;
thread_local std::vector<uint32_t>* recordingList = nullptr;
} // namespace

DeferredColours::Recording::Recording(DeferredColours& set, std::vector<uint32_t>& drawn)
    : savedSet_(recordingSet), savedDrawn_(recordingList) {
    recordingSet = &set;
    recordingList = &drawn;
}

DeferredColours::Recording::~Recording() {
    recordingSet = savedSet_;
    recordingList = savedDrawn_;
}

void DeferredColours::Recording::Switch(std::vector<uint32_t>& drawn) {
    recordingList = &drawn;
}

bool DeferredColours::RecordingHere() {
    return recordingSet != nullptr;
}

int DeferredColours::NextStandIn() {
    const uint32_t number = recordingSet->next_.fetch_add(1, std::memory_order_relaxed);
    recordingList->push_back(number);
    // Number 0 gives -1 and 5 gives -6; the extra 1 keeps number 0 from becoming colour 0, which
    // Resolve would pass through as real.
    return -static_cast<int>(number) - 1;
}

void DeferredColours::Draw(const std::vector<uint32_t>& drawn) {
    // Sized by the shared counter, not by this list, whose numbers may have gaps taken by other
    // lists.
    if (real_.size() < next_.load(std::memory_order_relaxed))
        real_.resize(next_.load(std::memory_order_relaxed), 0);
    for (uint32_t number : drawn)
        real_[number] = NextPolygonColour();
}

} // namespace keldo
