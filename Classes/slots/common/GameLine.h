// GameLine: the payline view, which draws chosen paylines over the reels as thick coloured segments.
#pragma once

#include "slots/common/MachineView.h"
#include "slots/common/PaylineGeometry.h"
#include "slots/common/ViewTables.h"

#include "engine/color.h"
#include "engine/draw_node.h"
#include "engine/log.h"
#include "engine/node.h"

#include <cstddef>
#include <string>
#include <vector>

namespace vornhalt::slots {

template <MachineView V>
class GameLine : public engine::Node {
public:
    static GameLine* create() { return engine::createWithInit<GameLine>(); }

    // One coloured polyline per payline, index = line id. Every view draws new colours: three draws per line.
    static GameLine* create(std::vector<LineData> paylines)
    {
        GameLine* view = create();
        if (view == nullptr) {
            return nullptr;
        }
        for (std::size_t k = 0; k < paylines.size(); ++k) {
            const engine::Color4B colour = drawLineColor();
            ViewTables<V>::lineColors.emplace(static_cast<int>(k), engine::Color3B(colour.r, colour.g, colour.b));
            view->addLine(colour, paylines[k], kNoOffsets);
        }
        return view;
    }

    bool init() override
    {
        Node::init();
        drawNode = engine::DrawNode::create();
        addChild(drawNode);
        return true;
    }

    void addLine(const engine::Color4B& colour, const LineData& line, const std::string& offsets, bool raise = false)
    {
        lines.push_back(linePointOf(colour, line, offsets, raise));
    }

    // Adds a line to the shown ones and draws them all again, in the order they were added.
    void addShowLine(int id)
    {
        showLines.push_back(id);
        drawNode->clear();
        for (const int shown : showLines) {
            drawLine(shown);
        }
    }

    // Draws one line on top of what is drawn.
    void drawLine(int id)
    {
        if (id < 0 || static_cast<std::size_t>(id) >= lines.size()) {
            engine::log(">> no payline %d to draw", id);
            return;
        }
        const LinePoint& line = lines[static_cast<std::size_t>(id)];
        const engine::Color4F colour(line.color);
        for (std::size_t i = 1; i < line.points.size(); ++i) {
            drawNode->drawSegment(line.points[i - 1], line.points[i], V::paylineRadius, colour);
        }
    }

    engine::DrawNode* drawNode = nullptr;
    std::vector<LinePoint> lines;
    std::vector<int> showLines;

private:
    static constexpr const char* kNoOffsets = "0,0,0,0,0";
};

}  // namespace vornhalt::slots
