/*
 * Turns the flat command list of a Graphics into an ordered list of draw items. update() makes one
 * pass over the commands, tracking the fill, line style and pen in force, and copies that state
 * into each vector run it opens, so a run can be drawn without replaying what came before it.
 * Single filled rectangles and the tile, triangle and quad commands end the open run and get items
 * of their own. A last pass removes runs that paint nothing.
 */
#include "kit/GraphicsPlan.h"

#include "kit/Graphics.h"
#include "kit/TextureRelease.h"

#include <cmath>

namespace kit::detail
{
GraphicsPlan::~GraphicsPlan()
{
    for (const VectorCache& c : caches)
        releaseTexture(c.texture, c.textureContext);
}

void GraphicsPlan::update(const Graphics& g)
{
    if (builtVersion == g._version)
        return;
    builtVersion = g._version;
    items.clear();
    using Op = Graphics::Op;
    const auto& cmds = g._commands;
    const auto n = static_cast<std::uint32_t>(cmds.size());
    int fill = -1, line = -1;
    bool lineOn = false;
    double penX = 0, penY = 0;
    PlanItem* run = nullptr; // the open vector run
    // run points into items, so a push_back could leave it dangling; each push below happens after
    // closeRun() or while run is null.
    const auto closeRun = [&] { run = nullptr; };
    for (std::uint32_t i = 0; i < n; ++i)
    {
        const auto& c = cmds[i];
        // A solid fill holding exactly one rectangle and no stroke draws as one quad.
        if (c.op == Op::BeginFill && !lineOn && i + 1 < n && cmds[i + 1].op == Op::Rect &&
            (i + 2 == n || cmds[i + 2].op == Op::EndFill || cmds[i + 2].op == Op::BeginFill ||
             cmds[i + 2].op == Op::BeginBitmapFill || cmds[i + 2].op == Op::Tiles || cmds[i + 2].op == Op::Triangles ||
             cmds[i + 2].op == Op::Quads))
        {
            // With a second Rect next, both would belong to one even-odd fill and could cut holes
            // in each other, so that case goes to a vector run.
            closeRun();
            const auto& r = cmds[i + 1];
            PlanItem item;
            item.kind = PlanItem::Kind::SolidRect;
            item.begin = i;
            item.end = i + 2;
            // A negative size covers the same area from the other corner.
            item.x = r.v[2] < 0 ? r.v[0] + r.v[2] : r.v[0];
            item.y = r.v[3] < 0 ? r.v[1] + r.v[3] : r.v[1];
            item.width = std::abs(r.v[2]);
            item.height = std::abs(r.v[3]);
            item.rgb = c.rgb;
            item.alpha = c.v[0];
            items.push_back(item);
            // The fill stays in force after its rectangle: in BeginFill, Rect, Tiles, LineTo the
            // run opened at LineTo gets this index as fillCommand.
            fill = static_cast<int>(i);
            Graphics::movePen(r, penX, penY);
            ++i; // the rectangle is consumed
            continue;
        }
        switch (c.op)
        {
        case Op::Tiles:
        case Op::Triangles:
        case Op::Quads:
        {
            closeRun();
            PlanItem item;
            item.kind = c.op == Op::Tiles       ? PlanItem::Kind::Tiles
                        : c.op == Op::Triangles ? PlanItem::Kind::Triangles
                                                : PlanItem::Kind::Quads;
            item.begin = i;
            item.end = i + 1;
            items.push_back(item);
            continue;
        }
        default:
            break;
        }
        if (!run)
        {
            // The state is captured before this command takes effect, so a run that opens with
            // BeginFill still carries the previous fill.
            PlanItem item;
            item.kind = PlanItem::Kind::Vector;
            item.begin = i;
            item.end = i;
            item.fillCommand = fill;
            item.lineCommand = line;
            item.penX = penX;
            item.penY = penY;
            items.push_back(item);
            run = &items.back();
        }
        run->end = i + 1;
        switch (c.op)
        {
        case Op::BeginFill:
        case Op::BeginBitmapFill:
            fill = static_cast<int>(i);
            break;
        case Op::EndFill:
            fill = -1;
            break;
        case Op::LineStyle:
            line = static_cast<int>(i);
            // A NaN thickness switches the line off, though line still points at this command.
            lineOn = !std::isnan(c.v[0]);
            break;
        default:
            break;
        }
        Graphics::movePen(c, penX, penY);
    }
    // Vector runs that draw nothing (only state changes) are dropped.
    std::erase_if(items,
                  [&](const PlanItem& it)
                  {
                      // In BeginFill, Rect, EndFill the EndFill opens a run of its own, which goes
                      // here; later runs carry their own fill, line and pen, so they lose nothing.
                      if (it.kind != PlanItem::Kind::Vector)
                          return false;
                      for (std::uint32_t k = it.begin; k < it.end; ++k)
                      {
                          const Op op = cmds[k].op;
                          if (op == Op::LineTo || op == Op::CurveTo || op == Op::Rect || op == Op::RoundRect ||
                              op == Op::Ellipse)
                              return false;
                      }
                      return true;
                  });
}
} // namespace kit::detail
