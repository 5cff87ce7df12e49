// DataCenter's registry of host-message observer nodes.
#include "DataCenter.h"

#include "bridge/NDKInfoObserverNode.h"

#include <utility>
#include <vector>

void DataCenter::addNON(NDKInfoObserverNode* node)
{
    if (node != nullptr) {
        nons[node->getKey()] = node;
    }
}

void DataCenter::removeNON(const std::string& key)
{
    nons.erase(key);
}

void DataCenter::notifyNONs(const Json::Value& name, const Json::Value& params)
{
    // Walked over a copy, and each node is asked only while it is still registered, so that a callback
    // that takes a node off the stage cannot break the walk or reach a node that has left.
    const std::vector<std::pair<std::string, NDKInfoObserverNode*>> registered(nons.begin(), nons.end());
    for (const auto& [key, node] : registered) {
        const auto current = nons.find(key);
        if (node == nullptr || current == nons.end() || current->second != node) {
            continue;
        }
        node->onMessage(Json::Value(name), Json::Value(params));
    }
}
