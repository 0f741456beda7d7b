#include "views/EntityDraw.h"

#include "entities/Entity.h"
#include "views/RenderContext.h"

namespace keldo {

void DrawEntity(CRenderContext& view, const CEntity& entity, Colour colour) {
    if (entity.eStyle != ENTITY_POINT || !entity.IsVisible())
        return;
    const Point p = view.ProjectPoint(entity.dragOrigin);
    if (!view.dc->PtVisible(p.x, p.y))
        return;
    const int e = view.ProjectPoint(entity.dragOrigin + Vector3{8, 8, 8}).x - p.x;
    const Pen old = view.dc->SelectPen({colour, 2});
    view.dc->MoveTo(p.x - e, p.y - e);
    view.dc->LineTo(p.x + e, p.y + e);
    view.dc->MoveTo(p.x - e, p.y + e);
    view.dc->LineTo(p.x + e, p.y - e);
    view.dc->RestorePen(old);
}

} // namespace keldo
