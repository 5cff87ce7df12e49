// CCLayerPara: a full-screen horizontal scroller; the player drags a wide strip of items while a background
// follows more slowly. Its delegate supplies the background and the items.
#pragma once

#include "utils/comp/CCLayerParaDelegate.h"

#include "engine/geometry.h"
#include "engine/layer.h"
#include "engine/parallax_node.h"
#include "engine/ref.h"
#include "engine/table_view.h"

class CCLayerPara : public engine::Layer, public engine::TableViewDataSource, public engine::TableViewDelegate {
public:
    // Null, with the failure reported, when delegate is null. The delegate adds its background and items
    // before this returns.
    static CCLayerPara* create(const engine::Size& bgSize, const engine::Size& selsSize,
                               CCLayerParaDelegate* delegate);

    void setDelegate(CCLayerParaDelegate* value) { delegate = value; }
    void setBgSize(const engine::Size& size) { bgSize = size; }
    void setSelsSize(const engine::Size& size) { selsSize = size; }

    bool init() override;
    // The item layer follows the scrolled content, frame by frame.
    void update(float dt) override;

    // The strip is one cell as large as the items.
    std::size_t numberOfCellsInTableView(engine::TableView* table) override;
    engine::Size tableCellSizeForIndex(engine::TableView* table, std::size_t index) override;
    engine::TableViewCell* tableCellAtIndex(engine::TableView* table, std::size_t index) override;
    // Touches, scrolls and zooms need nothing from the scroller.
    void tableCellTouched(engine::TableView* table, engine::TableViewCell* cell) override;
    void scrollViewDidScroll(engine::ScrollView* view) override;
    void scrollViewDidZoom(engine::ScrollView* view) override;

    float getBgFactor() const { return bgFactor; }
    float getSelsFactor() const { return selsFactor; }
    engine::ParallaxNode* getParallaxNode() const { return parallaxNode.get(); }
    engine::Layer* getSelsLayer() const { return selsLayer; }
    engine::TableView* getTableView() const { return tableView; }

private:
    // The background's ratio: it moves its own extra width while the strip moves its width and the screen's.
    void _calFactors();

    CCLayerParaDelegate* delegate = nullptr;
    // Held here as well as by the strip's cell: the cell is made only when the table view first asks.
    engine::Retained<engine::ParallaxNode> parallaxNode;
    engine::Layer* trackLayer = nullptr;
    engine::Layer* selsLayer = nullptr;
    engine::Size bgSize;
    engine::Size selsSize;
    float bgFactor = 0.0f;
    float selsFactor = 1.0f;
    engine::TableView* tableView = nullptr;
};
