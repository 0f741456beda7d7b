#pragma once

namespace keldo {

class CKELDODoc;
class DeviceContext;
struct ViewState;

// The draw of an editing view: the camera set up, the world or the outlines by view type, then
// the entity markers and the current brush when the level shows them, and its leak path.
void DrawView(ViewState& view, CKELDODoc& doc, DeviceContext& dc);

} // namespace keldo
