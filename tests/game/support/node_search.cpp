/*
 * Filters the sprites that findAll collects below root, root itself excluded, by an exact match of
 * their current frame name.
 */
#include "game/support/node_search.h"

#include "engine/sprite.h"

namespace testsupport {

std::vector<engine::Node*> NodeSearch::showing(engine::Node* root, const std::string& image)
{
    std::vector<engine::Node*> found;
    for (engine::Sprite* sprite : findAll<engine::Sprite>(root)) {
        if (sprite->getFrameName() == image) {
            found.push_back(sprite);
        }
    }
    return found;
}

}  // namespace testsupport
