// SPDX-License-Identifier: GPL-2.0-or-later
#include "support/RoomGrid.h"

#include "brushes/PrimitiveValues.h"

namespace keldo::bench {

// Builds a benchmark level out of generated boxes. MakeBox makes one brush, and the RoomGrid
// constructor chains them with all rooms before all doors, so each subtraction follows the rooms
// it cuts.
std::unique_ptr<CKeldoBrush> MakeBox(const Vector3& centre, const Vector3& size, int operation, bool hollow,
                                     double yaw) {
    auto b = std::make_unique<CKeldoBrush>();
    BoxValues v;
    v.topX = v.bottomX = size.x;
    v.topZ = v.bottomZ = size.z;
    v.height = size.y;
    v.hollow = hollow;
    v.wallThickness = 16;
    GenerateBox(v, *b);
    b->operation = operation;
    b->position[0] = b->livePosition[0] = centre;
    b->placement.Translate(centre.x, centre.y, centre.z);
    b->rotation[0].x = b->liveRotation[0].x = yaw;
    return b;
}

RoomGrid::RoomGrid(int n) {
    // The pitch is the room's 256 less one 16-unit wall: room 0 spans -128 to 128 and room 1
    // starts at 112.
    constexpr double kPitch = 240, kTurn = 1024; // 45 degrees in angle units
    auto append = [this](std::unique_ptr<CKeldoBrush> b) {
        b->id = static_cast<int>(brushes.size()) + 1;
        if (!brushes.empty()) {
            // The raw links stay valid when the vector grows, since only the unique_ptrs move, not
            // the brushes.
            brushes.back()->next = b.get();
            b->prev = brushes.back().get();
        }
        brushes.push_back(std::move(b));
    };
    int room = 0;
    for (int z = 0; z < n; ++z)
        for (int x = 0; x < n; ++x, ++room)
            append(MakeBox({x * kPitch, 0, z * kPitch}, {256, 128, 256}, BRUSH_ADD, true,
                           room % 7 == 0 ? kTurn : 0));
    // Doors: 64 wide, 96 high from the floor, 32 deep through the 16-unit shared wall.
    for (int z = 0; z < n; ++z)
        for (int x = 0; x + 1 < n; ++x)
            append(MakeBox({x * kPitch + kPitch / 2, 0, z * kPitch}, {32, 96, 64}, BRUSH_SUBTRACT, false, 0));
    // Doors between rows. For n = 2 there are 4 rooms and 2 + 2 doors, 8 brushes.
    for (int z = 0; z + 1 < n; ++z)
        for (int x = 0; x < n; ++x)
            append(MakeBox({x * kPitch, 0, z * kPitch + kPitch / 2}, {64, 96, 32}, BRUSH_SUBTRACT, false, 0));
}

} // namespace keldo::bench
