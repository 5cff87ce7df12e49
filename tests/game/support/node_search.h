// Searches of a scene graph for the stages of the game tests: nodes of a type, and the sprites showing an image.
#pragma once

#include "engine/node.h"

#include <string>
#include <vector>

namespace testsupport {

class NodeSearch {
protected:
    // The first node of type T below root, depth first; null when none.
    template <class T>
    static T* find(engine::Node* root)
    {
        const std::vector<T*> all = findAll<T>(root);
        return all.empty() ? nullptr : all.front();
    }
    template <class T>
    static std::vector<T*> findAll(engine::Node* root)
    {
        std::vector<T*> found;
        collect(root, found);
        return found;
    }
    // The sprites below root that show the image file.
    static std::vector<engine::Node*> showing(engine::Node* root, const std::string& image);

private:
    template <class T>
    static void collect(engine::Node* root, std::vector<T*>& found)
    {
        for (engine::Node* child : root->getChildren()) {
            if (auto* match = dynamic_cast<T*>(child)) {
                found.push_back(match);
            }
            collect(child, found);
        }
    }
};

}  // namespace testsupport
