// The interface through which progress actions drive a node's percentage (progress timers implement it).
#pragma once

namespace engine {

class ProgressTarget {
public:
    virtual float getPercentage() const = 0;
    virtual void setPercentage(float percentage) = 0;

protected:
    ~ProgressTarget() = default;
};

}  // namespace engine
